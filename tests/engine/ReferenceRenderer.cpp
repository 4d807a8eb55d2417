#include "ReferenceRenderer.h"

#include "engine/ImageSource.h"
#include "engine/IrBoxCalculator.h"
#include "engine/KernelMath.h"
#include "engine/hrtf/Hrtf.h"

#include <cmath>
#include <vector>

namespace
{
Hrtf::Responses responsesFor (float rate)
{
    for (int i = 0; i < Hrtf::numSampleRates; ++i)
        if (rate == Hrtf::sampleRates[i])
            return Hrtf::responsesAt (i);
    return Hrtf::responsesAt (0);
}

void addDamped (std::vector<float> kernel, float pole, float gain, float* destination)
{
    std::vector<float> damped (kernel.size());
    float previous = 0.0f;
    for (size_t i = 0; i < kernel.size(); ++i)
    {
        previous = (i == 0) ? (1.0f - pole) * kernel[0] : pole * previous + (1.0f - pole) * kernel[i];
        damped[i] = previous;
    }
    for (size_t i = 0; i < damped.size(); ++i)
        destination[i] += gain * damped[i];
}
} // namespace

juce::AudioBuffer<float> renderReference (const RenderJob& job)
{
    juce::AudioBuffer<float> out (2, job.length);
    out.clear();
    juce::Random random (job.seed);
    const auto& p = job.request;
    const int m = job.order;

    for (int a = job.xStart; a < job.xEnd; ++a)
        for (int e = 1 - m; e <= m - 1; ++e)
            for (int g = 1 - m; g <= m - 1; ++g)
            {
                if (a == 0 && e == 0 && g == 0 && ! job.includeDirect)
                    continue;

                const float dx = ImageSource::coordinate (a, p.sourceX, p.roomSizeX) - p.listenerX;
                const float dy = ImageSource::coordinate (e, p.sourceY, p.roomSizeY) - p.listenerY;
                const float dz = ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ) - p.listenerZ;
                const float r = std::sqrt (dx * dx + dy * dy + dz * dz);
                const int delay = ImageSource::delaySamples (r, random.nextFloat(), p.sampleRate);
                const int n = std::abs (a) + std::abs (e) + std::abs (g);
                const float k = ImageSource::overDistance (ImageSource::keptAmplitude (1.0f - p.damping, n), r);
                const float theta = ImageSource::azimuth (dx, dy, p.listenerOrientation);
                const float phi = ImageSource::elevation (dx, dy, dz);
                const float pole = KernelMath::hfDampingPole (static_cast<int> (p.sampleRate), p.hfDamping, n);
                const auto gains = ImageSource::microphoneGains (p.reverbType, k, theta, phi, p.stereoWidth);

                if (p.reverbType == ImageSource::binaural)
                {
                    const int row = findNearestIndex (Hrtf::elevations, 14, phi, false);
                    const int slot = findNearestIndex (Hrtf::azimuths[row], 72, theta, true);
                    const auto tables = responsesFor (job.hrtfSampleRate);
                    for (int channel = 0; channel < 2; ++channel)
                    {
                        const float* table = channel == 0 ? tables.left : tables.right;
                        const float* response = table + (row * 72 + slot) * tables.taps;
                        addDamped (std::vector<float> (response, response + job.hrtfSize), pole, gains.left,
                                   out.getWritePointer (channel) + delay);
                    }
                }
                else
                {
                    std::vector<float> neutral (static_cast<size_t> (job.hrtfSize), 0.0f);
                    neutral[10] = 1.0f;
                    addDamped (neutral, pole, gains.left, out.getWritePointer (0) + delay);
                    addDamped (neutral, pole, gains.right, out.getWritePointer (1) + delay);
                }
            }

    return out;
}

juce::AudioBuffer<float> renderWithCalculator (const RenderJob& job)
{
    juce::AudioBuffer<float> out;
    std::atomic<bool> busy { true };
    std::atomic<bool> finished { false };
    IrBoxCalculator calculator;
    calculator.setParameters (job.request);
    calculator.setLattice (job.order, job.xStart, job.xEnd);
    calculator.setIrLength (job.length);
    calculator.setIncludeDirect (job.includeDirect);
    calculator.setHrtf (job.hrtfSize, job.hrtfSampleRate);
    calculator.setIrBuffer (&out);
    calculator.setBusyFlag (&busy);
    calculator.setFinishedFlag (&finished);
    calculator.setRandomSeed (job.seed);
    calculator.run();
    return out;
}
