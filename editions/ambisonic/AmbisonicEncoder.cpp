/*
 * Precomputes the encoder's table of low-passed impulses, one per reflection count, so that adding
 * an image only scales and adds a finished kernel.
 */
#include "AmbisonicEncoder.h"

void AmbisonicEncoder::prepare (const IrParameters& request, const Kernel&, int maxReflections)
{
    float impulse[kernelLength] {};
    impulse[impulseIndex] = 1.0f;

    const int sampleRate = static_cast<int> (request.sampleRate);
    // Counts run from 0 to maxReflections inclusive: 10 reflections need 11 * 128 = 1408 floats,
    // and count n starts at n * 128.
    dampedKernels.resize (static_cast<size_t> ((maxReflections + 1) * kernelLength));
    for (int n = 0; n <= maxReflections; ++n)
        KernelMath::applyOnePole (impulse, dampedKernels.data() + n * kernelLength, kernelLength,
                                  KernelMath::hfDampingPole (sampleRate, request.hfDamping, n));
}
