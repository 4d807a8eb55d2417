/*
 * Adds one scaled copy of a fixed kernel per image source of a box room, at the delay its distance
 * gives. The constructor sizes the buffers and shapes the kernel; render then starts a thread per
 * worker and waits for them all. Each renderSlice writes only its own worker's buffer, so the
 * threads need no lock, and the buffers are left unsummed.
 */
#include "ReferenceKernel.h"

#include "engine/ImageSource.h"
#include "engine/KernelMath.h"
#include "engine/LatticePlan.h"

#include <algorithm>
#include <cmath>
#include <thread>

// The length needs the order and the buffers need the length, so the class must declare them in
// that sequence. The taps must not exceed maxKernelSize, the size of the impulse below.
ReferenceKernel::ReferenceKernel (const IrParameters& r, int workers, int channels, int taps)
    : request (r),
      order (LatticePlan::reflectionOrder (r.damping)),
      numWorkers (workers),
      numChannels (channels),
      kernelSize (taps),
      length (LatticePlan::responseLength (LatticePlan::roomDiagonal (r), order + 1, r.sampleRate, taps)),
      buffers (static_cast<size_t> (workers), std::vector<float> (static_cast<size_t> (channels * length)))
{
    jassert (numChannels == 2 || numChannels == 4);

    // A slow decay keeps every tap far from the subnormal range, whose arithmetic is slow.
    float impulse[maxKernelSize] {};
    impulse[0] = 1.0f;
    KernelMath::applyOnePole (impulse, kernel, kernelSize, 0.9f);
}

void ReferenceKernel::render()
{
    std::vector<std::thread> threads;
    for (int worker = 0; worker < numWorkers; ++worker)
        threads.emplace_back ([this, worker] { renderSlice (worker); });
    for (auto& thread : threads)
        thread.join();
}

void ReferenceKernel::renderSlice (int worker)
{
    auto& buffer = buffers[static_cast<size_t> (worker)];
    // Without this, a repeated render would add to the previous one's result.
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    // The channels lie one after another, each `length` samples long. With two channels the last
    // two pointers repeat the first and stay unused.
    float* const channels[4] { buffer.data(), buffer.data() + length, buffer.data() + (numChannels == 4 ? 2 * length : 0),
                               buffer.data() + (numChannels == 4 ? 3 * length : 0) };

    const auto& p = request;
    const auto slice = LatticePlan::slice (worker, numWorkers, order);
    // Seeded by worker, so every render draws the same numbers and repeats the same work.
    juce::Random random (worker);

    for (int a = slice.start; a < slice.end; ++a)
    {
        const float dx = ImageSource::coordinate (a, p.sourceX, p.roomSizeX) - p.listenerX;

        // An order of 3 runs from -2 to 2, five values here and five in the loop inside.
        for (int e = 1 - order; e <= order - 1; ++e)
        {
            const float dy = ImageSource::coordinate (e, p.sourceY, p.roomSizeY) - p.listenerY;

            for (int g = 1 - order; g <= order - 1; ++g)
            {
                const float dz = ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ) - p.listenerZ;
                const float distance = std::sqrt (dx * dx + dy * dy + dz * dz);
                const int delay = ImageSource::delaySamples (distance, random.nextFloat(), p.sampleRate);
                // A kernel that would not fit whole is skipped, which keeps writes inside the
                // channel: with 279 taps and a length of 1000, the last delay used is 721.
                if (delay < 0 || delay + kernelSize > length)
                    continue;

                const float gain = ImageSource::overDistance (1.0f, distance);
                if (numChannels == 4)
                {
                    float* const destinations[4] { channels[0] + delay, channels[1] + delay, channels[2] + delay, channels[3] + delay };
                    const float gains[4] { gain, 0.6f * gain, 0.3f * gain, 0.4f * gain };
                    KernelMath::addScaledToFour (kernel, kernelSize, destinations, gains);
                }
                else
                {
                    KernelMath::addScaled (channels[0] + delay, kernel, 0.6f * gain, kernelSize);
                    KernelMath::addScaled (channels[1] + delay, kernel, 0.4f * gain, kernelSize);
                }
            }
        }
    }
}
