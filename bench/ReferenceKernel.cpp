#include "ReferenceKernel.h"

#include "engine/ImageSource.h"
#include "engine/KernelMath.h"
#include "engine/LatticePlan.h"

#include <algorithm>
#include <cmath>
#include <thread>

ReferenceKernel::ReferenceKernel (const IrParameters& r, int workers)
    : request (r),
      order (LatticePlan::reflectionOrder (r.damping)),
      numWorkers (workers),
      length (LatticePlan::responseLength (LatticePlan::roomDiagonal (r), order + 1, r.sampleRate, kernelSize)),
      buffers (static_cast<size_t> (workers), std::vector<float> (2 * static_cast<size_t> (length)))
{
    // A slow decay keeps every tap far from the subnormal range, whose arithmetic is slow.
    float impulse[kernelSize] {};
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
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    float* left = buffer.data();
    float* right = left + length;

    const auto& p = request;
    const auto slice = LatticePlan::slice (worker, numWorkers, order);
    juce::Random random (worker);

    for (int a = slice.start; a < slice.end; ++a)
    {
        const float dx = ImageSource::coordinate (a, p.sourceX, p.roomSizeX) - p.listenerX;

        for (int e = 1 - order; e <= order - 1; ++e)
        {
            const float dy = ImageSource::coordinate (e, p.sourceY, p.roomSizeY) - p.listenerY;

            for (int g = 1 - order; g <= order - 1; ++g)
            {
                const float dz = ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ) - p.listenerZ;
                const float distance = std::sqrt (dx * dx + dy * dy + dz * dz);
                const int delay = ImageSource::delaySamples (distance, random.nextFloat(), p.sampleRate);
                if (delay < 0 || delay + kernelSize > length)
                    continue;

                const float gain = ImageSource::overDistance (1.0f, distance);
                KernelMath::addScaled (left + delay, kernel, 0.6f * gain, kernelSize);
                KernelMath::addScaled (right + delay, kernel, 0.4f * gain, kernelSize);
            }
        }
    }
}
