/*
 * Builds room impulse responses by summing mirror images of a source one at a time, and runs the
 * engine's calculators over the same job for comparison. Each rendered image gets an offset,
 * distance, delay, gain and direction, and addDamped then mixes a low-passed kernel into the
 * output at that delay. The delay has a random part drawn from a generator seeded by the job, so
 * the loop nesting and the single draw per rendered image are part of the result. runCalculator
 * passes on the same lattice, length and seed and gathers the stereo buffers into one.
 */
#include "ReferenceRenderer.h"

#include "editions/ambisonic/AmbisonicIrBoxCalculator.h"
#include "editions/stereo2d/IrBoxCalculator2D.h"
#include "engine/ImageSource.h"
#include "engine/IrBoxCalculator.h"
#include "engine/KernelMath.h"
#include "engine/hrtf/Hrtf.h"

#include <cmath>
#include <vector>

namespace
{
// Rates are compared exactly, so only a value equal to a table entry selects its own set; other
// rates get the set at index 0.
Hrtf::Responses responsesFor (float rate)
{
    for (int i = 0; i < Hrtf::numSampleRates; ++i)
        if (rate == Hrtf::sampleRates[i])
            return Hrtf::responsesAt (i);
    return Hrtf::responsesAt (0);
}

// Runs a one-pole low-pass over the kernel, then scales the result and adds it to what the
// destination already holds. A unit impulse with pole 0.5 turns into 0.5, 0.25, 0.125 and so on,
// cut off at the kernel's end. The caller must leave kernel.size() writable samples at the
// destination.
void addDamped (std::vector<float> kernel, float pole, float gain, float* destination)
{
    std::vector<float> damped (kernel.size());
    float previous = 0.0f;
    for (size_t i = 0; i < kernel.size(); ++i)
    {
        // The filter starts from rest for each image, so no tail of one image carries over into
        // the next.
        previous = (i == 0) ? (1.0f - pole) * kernel[0] : pole * previous + (1.0f - pole) * kernel[i];
        damped[i] = previous;
    }
    for (size_t i = 0; i < damped.size(); ++i)
        destination[i] += gain * damped[i];
}

/** One image picked up by a microphone model or the head-related responses, at its direction. */
template <typename Job>
void addMicrophoneImage (const Job& job, juce::AudioBuffer<float>& out, int delay, int n, ImageSource::ChannelGains gains,
                         float theta, float phi)
{
    const auto& p = job.request;
    // The pole depends on the reflection count n, so it belongs to the image and cannot be worked
    // out once per job.
    const float pole = KernelMath::hfDampingPole (static_cast<int> (p.sampleRate), p.hfDamping, n);

    if (p.reverbType == ImageSource::binaural)
    {
        // The elevation row has to be found first, because each row has its own list of azimuths.
        const int row = findNearestIndex (Hrtf::elevations, 14, phi, false);
        const int slot = findNearestIndex (Hrtf::azimuths[row], 72, theta, true);
        const auto tables = responsesFor (job.hrtfSampleRate);
        for (int channel = 0; channel < 2; ++channel)
        {
            const float* table = channel == 0 ? tables.left : tables.right;
            // The table is flat, with 72 slots to a row and taps samples to a slot: row 4, slot 68
            // is response 4 * 72 + 68 = 356.
            const float* response = table + (row * 72 + slot) * tables.taps;
            // Both ears take gains.left, since what tells them apart is in the two tables.
            // hrtfSize must not exceed taps, or the copy would run on into the next slot.
            addDamped (std::vector<float> (response, response + job.hrtfSize), pole, gains.left,
                       out.getWritePointer (channel) + delay);
        }
    }
    else
    {
        // A unit impulse at index 10 takes the place of a measured response, so hrtfSize must be
        // greater than 10 and the sound sets in ten samples after the delay.
        std::vector<float> neutral (static_cast<size_t> (job.hrtfSize), 0.0f);
        neutral[10] = 1.0f;
        addDamped (neutral, pole, gains.left, out.getWritePointer (0) + delay);
        addDamped (neutral, pole, gains.right, out.getWritePointer (1) + delay);
    }
}

/** The microphone models' gains in the horizontal plane, written out as the 2D editions define
    them rather than through the 3D formulas at elevation 0. */
ImageSource::ChannelGains planarGains (int reverbType, float k, float theta, float width)
{
    using ImageSource::fastCos;
    using ImageSource::fastSin;

    switch (reverbType)
    {
        case ImageSource::xy:
        {
            // Two cardioids turned 45 degrees times the width to either side. At width 1 an image
            // at 90 degrees gives the left 0.5 * (1 + cos 135) = 0.146 k and the right 0.5 * (1 +
            // cos 45) = 0.854 k.
            const float half = 45.0f * width;
            return { static_cast<float> (0.5 * k * (1.0 + fastCos (theta + half))),
                     static_cast<float> (0.5 * k * (1.0 + fastCos (theta - half))) };
        }
        case ImageSource::msCardio:
        {
            // The side signal is subtracted on the left and added on the right. At 90 degrees and
            // width 0.3 the mid is 0.5, which makes 0.2 k and 0.8 k.
            const double mid = 0.5 * (1.0 + fastCos (theta));
            const double side = fastSin (theta);
            return { static_cast<float> (k * (mid - width * side)), static_cast<float> (k * (mid + width * side)) };
        }
        // The mid signal is 1 from all directions, so only the side term varies: at 90 degrees and
        // width 1 the left cancels to 0 and the right doubles to 2 k.
        case ImageSource::msOmni:
            return { k * (1.0f - width * fastSin (theta)), k * (1.0f + width * fastSin (theta)) };
        case ImageSource::binaural:
            return { k * 0.707107f, k * 0.707107f };
        default:
            return {};
    }
}

/** An image's gain: its amplitude over its distance, or over the head radius when it is closer. */
float imageGain (float kept, float distance)
{
    // Both branches meet at the head radius, so the gain has no jump there and stays finite down
    // to distance 0.
    return distance < ImageSource::headRadius ? kept / ImageSource::headRadius : kept / distance;
}

/** An image on the listener's position (closer than a millimetre) has no direction. */
bool onTheListener (float distance)
{
    return distance < 0.001f;
}

/** Runs a calculator of the given type over a job and returns its buffers' channels in order. */
template <typename Calculator, typename Job, size_t numPairs>
juce::AudioBuffer<float> runCalculator (const Job& job, Calculator& calculator)
{
    // The calculator is given pointers to these buffers and to the two flags, so they must all
    // outlive run().
    std::array<juce::AudioBuffer<float>, numPairs> buffers;
    std::atomic<bool> busy { true };
    std::atomic<bool> finished { false };
    calculator.setParameters (job.request);
    calculator.setLattice (job.order, job.xStart, job.xEnd);
    calculator.setIrLength (job.length);
    calculator.setIncludeDirect (job.includeDirect);
    // Spreads the array into separate pointer arguments: one buffer for the stereo calculators,
    // two for the ambisonic one.
    std::apply ([&] (auto&... buffer) { calculator.setIrBuffer (&buffer...); }, buffers);
    calculator.setBusyFlag (&busy);
    calculator.setFinishedFlag (&finished);
    calculator.setRandomSeed (job.seed);
    calculator.run();

    // Pair p fills channels 2p and 2p + 1, so with two pairs the second buffer's left channel
    // becomes channel 2. Each buffer must hold at least job.length samples after the run.
    juce::AudioBuffer<float> out (static_cast<int> (2 * numPairs), job.length);
    for (size_t pair = 0; pair < numPairs; ++pair)
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom (static_cast<int> (2 * pair) + channel, 0, buffers[pair], channel, 0, job.length);
    return out;
}
} // namespace

juce::AudioBuffer<float> renderReference (const RenderJob& job)
{
    juce::AudioBuffer<float> out (2, job.length);
    out.clear();
    juce::Random random (job.seed);
    const auto& p = job.request;
    const int m = job.order;

    // The x range excludes its end, while y and z run symmetrically from 1 - m to m - 1: order 5
    // gives -4 to 4, nine positions per axis.
    for (int a = job.xStart; a < job.xEnd; ++a)
        for (int e = 1 - m; e <= m - 1; ++e)
            for (int g = 1 - m; g <= m - 1; ++g)
            {
                // The skip comes before the random draw. A direct sound left out uses up no
                // number, and drawing one for it would shift the jitter of all images after it.
                if (a == 0 && e == 0 && g == 0 && ! job.includeDirect)
                    continue;

                const float dx = ImageSource::coordinate (a, p.sourceX, p.roomSizeX) - p.listenerX;
                const float dy = ImageSource::coordinate (e, p.sourceY, p.roomSizeY) - p.listenerY;
                const float dz = ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ) - p.listenerZ;
                const float r = std::sqrt (dx * dx + dy * dy + dz * dz);
                const int delay = ImageSource::delaySamples (r, random.nextFloat(), p.sampleRate);
                // The index magnitudes add up to the number of wall reflections, which drives both
                // the amplitude kept and the high-frequency damping.
                const int n = std::abs (a) + std::abs (e) + std::abs (g);
                const float k = imageGain (ImageSource::keptAmplitude (1.0f - p.damping, n), r);
                // Straight ahead of the head, level with it, when the image is on the listener.
                const bool centred = onTheListener (r);
                const float theta = centred ? 0.0f : ImageSource::azimuth (dx, dy, p.listenerOrientation);
                const float phi = centred ? 0.0f : ImageSource::elevation (dx, dy, dz);
                const auto gains = ImageSource::microphoneGains (p.reverbType, k, theta, phi, p.stereoWidth);
                addMicrophoneImage (job, out, delay, n, gains, theta, phi);
            }

    return out;
}

juce::AudioBuffer<float> renderReference (const RenderJob2D& job)
{
    juce::AudioBuffer<float> out (2, job.length);
    out.clear();
    juce::Random random (job.seed);
    const auto& p = job.request;
    const int m = job.order;

    for (int a = job.xStart; a < job.xEnd; ++a)
        for (int b = 1 - m; b <= m - 1; ++b)
        {
            if (a == 0 && b == 0 && ! job.includeDirect)
                continue;

            const float dx = ImageSource::coordinate (a, p.sourceX, p.roomSizeX) - p.listenerX;
            const float dy = ImageSource::coordinate (b, p.sourceY, p.roomSizeY) - p.listenerY;
            // The distance leaves out height, as source and images share the listener's plane; the
            // elevation handed on below is therefore 0.
            const float r = std::sqrt (dx * dx + dy * dy);
            const int delay = ImageSource::delaySamples (r, random.nextFloat(), p.sampleRate);
            const int n = std::abs (a) + std::abs (b);
            const float k = imageGain (ImageSource::keptAmplitude (1.0f - p.damping, n), r);
            const float theta = onTheListener (r) ? 0.0f : ImageSource::azimuth (dx, dy, p.listenerOrientation);
            addMicrophoneImage (job, out, delay, n, planarGains (p.reverbType, k, theta, p.stereoWidth), theta, 0.0f);
        }

    return out;
}

juce::AudioBuffer<float> renderAmbisonicReference (const RenderJob& job)
{
    juce::AudioBuffer<float> out (4, job.length);
    out.clear();
    juce::Random random (job.seed);
    const auto& p = job.request;
    const int m = job.order;

    // The ambisonic kernel has a fixed 128 samples with its impulse at index 2, regardless of the
    // job's hrtfSize.
    std::vector<float> kernel (128, 0.0f);
    kernel[2] = 1.0f;

    for (int a = job.xStart; a < job.xEnd; ++a)
        for (int e = 1 - m; e <= m - 1; ++e)
            for (int g = 1 - m; g <= m - 1; ++g)
            {
                if (a == 0 && e == 0 && g == 0 && ! job.includeDirect)
                    continue;

                const float imageX = ImageSource::coordinate (a, p.sourceX, p.roomSizeX);
                const float imageY = ImageSource::coordinate (e, p.sourceY, p.roomSizeY);
                const float dx = imageX - p.listenerX;
                const float dy = imageY - p.listenerY;
                const float dz = ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ) - p.listenerZ;
                const float r = std::sqrt (dx * dx + dy * dy + dz * dz);
                const int delay = ImageSource::delaySamples (r, random.nextFloat(), p.sampleRate, diffusionOf (p));
                const int n = std::abs (a) + std::abs (e) + std::abs (g);
                const float k = imageGain (ImageSource::keptAmplitude (1.0f - p.damping, n), r);

                const float elevation = std::atan2 (dz, std::sqrt (dx * dx + dy * dy)) * 57.29578f;
                // Measured in room axes without the listener's orientation, and positive to the
                // left: an image towards +y gives 90 - 90 = 0, one towards -x gives 90 - 0 = 90.
                // Values reach up to 270, not just 180.
                const float azimuth = 90.0f - std::atan2 (imageY - p.listenerY, p.listenerX - imageX) * 57.29578f;
                const float cosE = ImageSource::fastCos (elevation);
                const float pole = KernelMath::hfDampingPole (static_cast<int> (p.sampleRate), p.hfDamping, n);

                // An image on the listener has no direction: W alone.
                const float direction = onTheListener (r) ? 0.0f : 1.0f;
                // In the order W, Y, Z, X. A level image directly to the left gives k, k, 0, 0.
                const float gains[4] { k, direction * k * ImageSource::fastSin (azimuth) * cosE,
                                       direction * k * ImageSource::fastSin (elevation), direction * k * ImageSource::fastCos (azimuth) * cosE };
                for (int channel = 0; channel < 4; ++channel)
                    addDamped (kernel, pole, gains[channel], out.getWritePointer (channel) + delay);
            }

    return out;
}

juce::AudioBuffer<float> renderWithCalculator (const RenderJob& job)
{
    IrBoxCalculator calculator;
    calculator.setHrtf (job.hrtfSize, job.hrtfSampleRate);
    return runCalculator<IrBoxCalculator, RenderJob, 1> (job, calculator);
}

juce::AudioBuffer<float> renderWithCalculator (const RenderJob2D& job)
{
    IrBoxCalculator2D calculator;
    calculator.setHrtf (job.hrtfSize, job.hrtfSampleRate);
    return runCalculator<IrBoxCalculator2D, RenderJob2D, 1> (job, calculator);
}

juce::AudioBuffer<float> renderWithAmbisonicCalculator (const RenderJob& job)
{
    AmbisonicIrBoxCalculator calculator;
    // This calculator gets no response settings; its two buffers make up the four channels.
    return runCalculator<AmbisonicIrBoxCalculator, RenderJob, 2> (job, calculator);
}
