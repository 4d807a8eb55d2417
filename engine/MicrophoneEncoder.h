#pragma once

#include "HrtfTableChoice.h"
#include "ImageSource.h"
#include "KernelMath.h"
#include "hrtf/Hrtf.h"

#include <algorithm>
#include <cmath>
#include <vector>

/** Index of the value nearest to x (ties to the lower index). With wrap, a negative x is first
    brought to 0 or more by whole turns of 360. */
int findNearestIndex (const float* values, int count, float x, bool wrap) noexcept;

/** Picks every image up with the request's microphone model into one two-channel buffer: the
    crossed cardioids, the two mid-side pairs, or the head-related responses of its direction.
    Everything that depends on the reflection count alone is prepared once per run. */
class MicrophoneEncoder
{
public:
    static constexpr int numPairs = 1;
    static constexpr bool usesHrtf = true;
    static constexpr int maxKernelSize = 279;
    /** How the hand-over threads' lines name the channel pairs; the only pair goes unnamed. */
    static constexpr const char* pairNames[numPairs] { "" };

    using Kernel = HrtfKernel;
    using KernelSource = HrtfTableChoice;

    static int kernelSize (const Kernel& kernel) noexcept { return kernel.size; }

    /** The images' random delay spread, and the response length's margin for it. */
    template <typename Request>
    static float delaySpreadSeconds (const Request&) noexcept
    {
        return ImageSource::maxJitterSeconds;
    }

    template <typename Request>
    static double lengthSpreadSeconds (const Request&) noexcept
    {
        return 0.001;
    }

    template <typename Request>
    void prepare (const Request& request, const Kernel& kernel, int maxReflections)
    {
        reverbType = request.reverbType;
        width = request.stereoWidth;
        orientation = request.listenerOrientation;
        prepareKernels (kernel, request.hfDamping, static_cast<int> (request.sampleRate), maxReflections);
    }

    /** The images of one lattice row share their azimuth and what the models derive from it. */
    struct Row : ImageSource::RowOffset
    {
        float theta = 0.0f;
        ImageSource::AzimuthFactors factors;
        int slots[Hrtf::numElevations]; ///< Binaural: azimuth slot per elevation row, -1 until looked up
    };

    void startRow (Row& row) const noexcept
    {
        row.theta = ImageSource::azimuth (row.dx, row.dy, orientation);
        row.factors = ImageSource::azimuthFactors (reverbType, row.theta, width);
        std::fill (std::begin (row.slots), std::end (row.slots), -1);
    }

    /** Adds the image of gain k after `reflections` wall hits, dz above the listener, into the
        two channels from sample `delay` on. */
    void addImage (int reflections, Row& row, float dz, float k, int delay, float* const* channels) const noexcept
    {
        addImageAt (reflections, row, std::atan2 (dz, row.horizontal) * ImageSource::degreesPerRadian, k, delay, channels);
    }

    /** Adds an image on the listener's position: it has no direction, so it is heard straight
        ahead of the head, level with it, whichever way the head is turned. */
    void addCentredImage (int reflections, float k, int delay, float* const* channels) const noexcept
    {
        Row ahead;
        ahead.theta = 0.0f;
        ahead.factors = ImageSource::azimuthFactors (reverbType, ahead.theta, width);
        std::fill (std::begin (ahead.slots), std::end (ahead.slots), -1);
        addImageAt (reflections, ahead, 0.0f, k, delay, channels);
    }

private:
    /** Adds the image at the row's azimuth and elevation phi. */
    void addImageAt (int reflections, Row& row, float phi, float k, int delay, float* const* channels) const noexcept
    {
        const auto gains = ImageSource::microphoneGains (reverbType, row.factors, k, phi, width);
        float* left = channels[0] + delay;
        float* right = channels[1] + delay;

        if (reverbType == ImageSource::binaural)
        {
            const int elevationRow = findNearestIndex (Hrtf::elevations, Hrtf::numElevations, phi, false);
            int& slot = row.slots[elevationRow];
            if (slot < 0)
                slot = findNearestIndex (Hrtf::azimuths[elevationRow], Hrtf::numAzimuthSlots, row.theta, true);
            const int offset = (elevationRow * Hrtf::numAzimuthSlots + slot) * responseStride;

            KernelMath::lowPassAndAddPair (dampingFilters[static_cast<size_t> (reflections)], leftResponses + offset,
                                           rightResponses + offset, kernelLength, gains.left, left, right);
            return;
        }

        if (reverbType < ImageSource::xy || reverbType > ImageSource::msOmni)
            return;

        // The damped neutral kernel is zero before its impulse.
        const float* kernel = dampedKernels.data() + reflections * kernelLength + neutralImpulseIndex;
        const int length = kernelLength - neutralImpulseIndex;
        KernelMath::addScaled (left + neutralImpulseIndex, kernel, gains.left, length);
        KernelMath::addScaled (right + neutralImpulseIndex, kernel, gains.right, length);
    }

    // The microphone models' kernel: a unit impulse 10 samples late.
    static constexpr int neutralImpulseIndex = 10;

    void prepareKernels (const Kernel& kernel, float hfDamping, int sampleRate, int maxReflections);

    int reverbType = 0;
    float width = 0.0f;
    float orientation = 0.0f;
    int kernelLength = 128;

    // Per-run tables indexed by reflection count, so that nothing per image depends on it.
    std::vector<float> dampedKernels;
    std::vector<KernelMath::OnePoleBlock> dampingFilters;
    const float* leftResponses = nullptr;
    const float* rightResponses = nullptr;
    int responseStride = 0;
};
