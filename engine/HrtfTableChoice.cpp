#include "HrtfTableChoice.h"

#include "ApproximatelyEqual.h"
#include "DiagnosticLog.h"
#include "hrtf/Hrtf.h"

#include <cmath>

void HrtfTableChoice::prepare (double sampleRate)
{
    float chosen = 44100.0f;
    float bestDistance = 200000.0f;

    for (const float rate : Hrtf::sampleRates)
    {
        const double distance = std::abs (static_cast<double> (rate) - sampleRate);
        if (distance < bestDistance)
        {
            chosen = rate;
            bestDistance = static_cast<float> (distance);
        }
    }

    tableRate = chosen;
    size = Hrtf::tapCount (chosen);

    if (orvo::approximatelyEqual (bestDistance, 0.0f))
    {
        orvo::logLine ("Sample rate : ", chosen, " Hz");
        orvo::logLine ("HRTF size : ", size.load());
    }
    else
    {
        orvo::logLine ("Warning : sample rate of ", sampleRate, " Hz not in possible sample rates, using HRTF at ", chosen, " Hz.");
    }
}
