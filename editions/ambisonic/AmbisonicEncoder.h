#pragma once

#include "AmbisonicRequest.h"
#include "engine/ImageSource.h"
#include "engine/KernelMath.h"

#include <cmath>
#include <vector>

/** Encodes every image by its direction into first-order Ambisonics (ACN order, SN3D, W with
    gain 1), written into two two-channel buffers: WY (W, Y) and ZX (Z, X). The head orientation
    is not applied here: the engine turns the rendered sound field on every block instead. */
class AmbisonicEncoder
{
public:
    static constexpr int numPairs = 2;
    static constexpr bool usesHrtf = false;
    /** How the hand-over threads' lines name the channel pairs. */
    static constexpr const char* pairNames[numPairs] { "WY", "ZX" };

    /** Every image contributes the same kernel at every sample rate: 128 samples with a unit
        impulse at index 2, low-passed by its reflection count. */
    static constexpr int kernelLength = 128;
    static constexpr int impulseIndex = 2;

    struct Kernel
    {
    };

    /** Nothing to choose when the engine is prepared. */
    struct KernelSource
    {
        void prepare (double) {}
        Kernel current() const { return {}; }
        static Kernel kernelFor (double) noexcept { return {}; }
    };

    static int kernelSize (const Kernel&) noexcept { return kernelLength; }
    static float delaySpreadSeconds (const IrParameters& request) noexcept { return diffusionOf (request); }
    static double lengthSpreadSeconds (const IrParameters& request) noexcept { return diffusionOf (request); }

    void prepare (const IrParameters& request, const Kernel&, int maxReflections);

    /** The images of one lattice row share their azimuth. */
    struct Row : ImageSource::RowOffset
    {
        float sinA = 0.0f;
        float cosA = 0.0f;
    };

    void startRow (Row& row) const noexcept
    {
        // A turns counter-clockwise from the front seen from above: the microphone models'
        // azimuth mirrored, without the head orientation. It is folded like theirs.
        const float a = -ImageSource::azimuth (row.dx, row.dy, 0.0f);
        row.sinA = ImageSource::fastSin (a);
        row.cosA = ImageSource::fastCos (a);
    }

    /** Adds the image of gain k after `reflections` wall hits, dz above the listener, into W, Y,
        Z and X from sample `delay` on. */
    void addImage (int reflections, const Row& row, float dz, float k, int delay, float* const* channels) const noexcept
    {
        // The elevation lies within -90 to 90 degrees, where the fast approximations need no folding.
        const float e = std::atan2 (dz, row.horizontal) * ImageSource::degreesPerRadian * ImageSource::radiansPerDegree;
        const float cosE = juce::dsp::FastMathApproximations::cos (e);
        const float gains[4] { k, k * row.sinA * cosE, k * juce::dsp::FastMathApproximations::sin (e), k * row.cosA * cosE };

        // All 128 taps, the zeros before the impulse too: whole vectors, no remainder.
        float* const destinations[4] { channels[0] + delay, channels[1] + delay, channels[2] + delay, channels[3] + delay };
        KernelMath::addScaledToFour (dampedKernels.data() + reflections * kernelLength, kernelLength, destinations, gains);
    }

    /** Adds an image on the listener's position: it has no direction, so it goes into W alone. */
    void addCentredImage (int reflections, float k, int delay, float* const* channels) const noexcept
    {
        KernelMath::addScaled (channels[0] + delay, dampedKernels.data() + reflections * kernelLength, k, kernelLength);
    }

private:
    /** One damped kernel per reflection count, shared by all four channels. */
    std::vector<float> dampedKernels;
};
