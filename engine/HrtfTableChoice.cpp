/*
 * Picks the table rate nearest to the host's by a linear search, takes the kernel length from that
 * rate, and stores both for later readers, logging whether the match was exact.
 */
#include "HrtfTableChoice.h"

#include "ApproximatelyEqual.h"
#include "DiagnosticLog.h"
#include "hrtf/Hrtf.h"

#include <cmath>

namespace
{
struct NearestTable
{
    float rate = 44100.0f;
    // The search's starting bound: if every table were 200000 Hz or more away, the 44100 default
    // would stand.
    float distance = 200000.0f;
};

NearestTable nearestTable (double sampleRate) noexcept
{
    NearestTable nearest;
    for (const float rate : Hrtf::sampleRates)
    {
        const double distance = std::abs (static_cast<double> (rate) - sampleRate);
        // Strictly less, so of two equally near rates the one listed first in Hrtf::sampleRates
        // wins.
        if (distance < nearest.distance)
            nearest = { rate, static_cast<float> (distance) };
    }
    return nearest;
}
} // namespace

HrtfKernel HrtfTableChoice::kernelFor (double sampleRate) noexcept
{
    const float rate = nearestTable (sampleRate).rate;
    return { Hrtf::tapCount (rate), rate };
}

void HrtfTableChoice::prepare (double sampleRate)
{
    const auto nearest = nearestTable (sampleRate);
    const auto kernel = kernelFor (sampleRate);
    tableRate = kernel.tableRate;
    size = kernel.size;

    if (orvo::approximatelyEqual (nearest.distance, 0.0f))
    {
        orvo::logLine ("Sample rate : ", kernel.tableRate, " Hz");
        orvo::logLine ("HRTF size : ", kernel.size);
    }
    else
    {
        orvo::logLine ("Warning : sample rate of ", sampleRate, " Hz not in possible sample rates, using HRTF at ", kernel.tableRate, " Hz.");
    }
}
