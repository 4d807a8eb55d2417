/*
 * Looks up table directions and prepares the encoder's per-run tables. By reverb type,
 * prepareKernels fills either one-pole filter blocks for the binaural responses or already damped
 * impulses for the microphone models. addImageAt indexes them by reflection count, so they must be
 * ready before images are added.
 */
#include "MicrophoneEncoder.h"

#include "ApproximatelyEqual.h"

namespace
{
/** The table pair of the calculator's HRTF rate; any other rate reads the 44100 Hz pair. */
Hrtf::Responses responseTablesFor (float rate)
{
    // Starts at 1 because index 0 is the fallback below.
    for (int i = 1; i < Hrtf::numSampleRates; ++i)
        if (orvo::approximatelyEqual (rate, Hrtf::sampleRates[i]))
            return Hrtf::responsesAt (i);
    return Hrtf::responsesAt (0);
}
} // namespace

int findNearestIndex (const float* values, int count, float x, bool wrap) noexcept
{
    // A negative azimuth such as -30 is compared as 330.
    if (wrap)
        while (x < 0.0f)
            x += 360.0f;

    float best = 1e9f;
    int index = 0;

    for (int i = 0; i < count; ++i)
    {
        const float distance = std::abs (values[i] - x);
        if (distance < best)
        {
            best = distance;
            index = i;
        }
    }

    return index;
}

void MicrophoneEncoder::prepareKernels (const Kernel& kernel, float hfDamping, int sampleRate, int maxReflections)
{
    // Reflection counts run from 0 to maxReflections, both included.
    const int count = maxReflections + 1;
    kernelLength = kernel.size;

    if (reverbType == ImageSource::binaural)
    {
        const auto responses = responseTablesFor (kernel.tableRate);
        jassert (kernelLength <= responses.taps);
        leftResponses = responses.left;
        rightResponses = responses.right;
        responseStride = responses.taps;

        // The responses vary with direction, so only the filters are prepared here and the damping
        // is applied per image.
        dampingFilters.resize (static_cast<size_t> (count));
        for (int n = 0; n < count; ++n)
            dampingFilters[static_cast<size_t> (n)] =
                KernelMath::makeOnePoleBlock (KernelMath::hfDampingPole (sampleRate, hfDamping, n));
        return;
    }

    float neutral[maxKernelSize] {};
    neutral[neutralImpulseIndex] = 1.0f;

    // Row n starts at n * kernelLength, the offset addImageAt reads from.
    dampedKernels.resize (static_cast<size_t> (count * kernelLength));
    for (int n = 0; n < count; ++n)
        KernelMath::applyOnePole (neutral, dampedKernels.data() + n * kernelLength, kernelLength,
                                  KernelMath::hfDampingPole (sampleRate, hfDamping, n));
}
