/*
 * Compares the engine's calculators with the plain reference renderers for the 3D, floor-plan and
 * ambisonic editions. Each test fills a job from its scenario, derives lattice order and response
 * length through LatticePlan, renders the job both ways and compares sample by sample. Because
 * both sides start from the job's seed, their jitter agrees only if they visit the images in the
 * same order with one draw each. Tolerances scale with the reference's peak, and a silent
 * reference counts as a failure.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"
#include "engine/LatticePlan.h"
#include "ReferenceRenderer.h"
#include "RoomRequest.h"

#include <gtest/gtest.h>

namespace
{
struct Scenario
{
    int reverbType;
    double sampleRate;
    int hrtfSize;
    float orientation;
    float width;
};

// Builds a readable test name such as XY_48000_Hz_head_ followed by the orientation. reverbType
// indexes the list directly and must lie between 0 and 3.
std::string caseNamePart (const Scenario& s)
{
    const char* const models[] = { "XY", "MSCardio", "MSOmni", "Binaural" };
    return std::string (models[s.reverbType]) + "_" + std::to_string (static_cast<int> (s.sampleRate)) + "_Hz_head_"
         + caseNames::caseNamePart (s.orientation);
}

class RendererMatchesReference : public ::testing::TestWithParam<Scenario> {};

TEST_P (RendererMatchesReference, SameSeedSameResponse)
{
    const auto s = GetParam();
    RenderJob job;
    job.request = defaultRequest (s.sampleRate, s.reverbType);
    job.request.damping = 0.5f; // order 5: every image of a small lattice
    job.request.hfDamping = 0.3f;
    job.request.listenerOrientation = s.orientation;
    job.request.stereoWidth = s.width;
    // The order follows from the damping, so changing the damping above also changes the lattice
    // and the run time.
    job.order = LatticePlan::reflectionOrder (job.request.damping);
    // The whole lattice: order 5 covers x indices -4 to 4, which with the same span in y and z
    // makes 9 * 9 * 9 = 729 images.
    job.xStart = 1 - job.order;
    job.xEnd = job.order;
    job.hrtfSize = s.hrtfSize;
    job.hrtfSampleRate = static_cast<float> (s.sampleRate);
    // Must hold the latest image's delay plus its full kernel, because the reference adds whole
    // kernels at their delays. That is why the kernel size goes into the length.
    job.length = LatticePlan::responseLength (LatticePlan::roomDiagonal (job.request), job.order + 1, s.sampleRate, s.hrtfSize);
    job.seed = 1234;

    const auto expected = renderReference (job);
    const auto actual = renderWithCalculator (job);

    // The shapes are settled first, as the loop below reads both buffers by the reference's
    // indices.
    ASSERT_EQ (actual.getNumChannels(), 2);
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    const float peak = expected.getMagnitude (0, expected.getNumSamples());
    // A silent reference would bring the tolerance down to zero and leave nothing meaningful to
    // compare.
    ASSERT_GT (peak, 0.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (channel, i), expected.getSample (channel, i), 2e-6f * peak)
                << "channel " << channel << " sample " << i;
}

// Kernel size goes with the rate: 128 samples at 44100 Hz, 139 at 48 kHz and 279 at 96 kHz. The
// binaural model runs at all three, since its response table changes with the rate.
INSTANTIATE_TEST_SUITE_P (EveryMicrophoneModel, RendererMatchesReference,
                          ::testing::Values (Scenario { 0, 48000.0, 139, 0.0f, 0.5f },
                                             Scenario { 0, 44100.0, 128, -170.0f, 1.0f },
                                             Scenario { 1, 48000.0, 139, 35.0f, 0.7f },
                                             Scenario { 2, 96000.0, 279, -120.0f, 0.3f },
                                             Scenario { 3, 44100.0, 128, 0.0f, 0.5f },
                                             Scenario { 3, 48000.0, 139, 150.0f, 0.5f },
                                             Scenario { 3, 96000.0, 279, -180.0f, 0.5f }),
                          CaseName());
} // namespace

namespace
{
::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    // Returning early on a different shape keeps the loops below from reading outside the smaller
    // buffer.
    if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
        return ::testing::AssertionFailure() << "shape differs";

    // One peak is taken over all channels, so a channel that is nearly silent is held to the
    // loudest one's tolerance: a peak of 0.4 allows 8e-7 everywhere.
    float peak = 0.0f;
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        peak = std::max (peak, expected.getMagnitude (channel, 0, expected.getNumSamples()));
    if (peak == 0.0f)
        return ::testing::AssertionFailure() << "the reference is silent";

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            if (std::abs (actual.getSample (channel, i) - expected.getSample (channel, i)) > 2e-6f * peak)
                return ::testing::AssertionFailure() << "channel " << channel << " sample " << i << ": "
                                                     << actual.getSample (channel, i) << " against " << expected.getSample (channel, i);
    return ::testing::AssertionSuccess();
}

struct PlanarScenario
{
    const char* name;
    int reverbType;
    double sampleRate;
    int hrtfSize;
    float orientation;
    float width;
    int xStart; ///< 0: the whole lattice
    int xEnd;
};

class PlanarRendererMatchesReference : public ::testing::TestWithParam<PlanarScenario> {};

TEST_P (PlanarRendererMatchesReference, SameSeedSameResponse)
{
    const auto s = GetParam();
    RenderJob2D job;
    job.request = defaultRequest2D (s.sampleRate, s.reverbType);
    job.request.damping = 0.2f; // order 17
    job.request.hfDamping = 0.3f;
    job.request.listenerOrientation = s.orientation;
    job.request.stereoWidth = s.width;
    job.order = LatticePlan::reflectionOrder (job.request.damping);
    // Equal start and end mean the whole lattice, which at order 17 runs from -16 to 16. Other
    // values render only a slice of x columns.
    job.xStart = s.xStart == s.xEnd ? 1 - job.order : s.xStart;
    job.xEnd = s.xStart == s.xEnd ? job.order : s.xEnd;
    // The direct sound sits in column 0, so only a slice containing that column includes it: -5 to
    // 3 does, 6 to 16 does not.
    job.includeDirect = job.xStart <= 0 && job.xEnd > 0;
    job.hrtfSize = s.hrtfSize;
    job.hrtfSampleRate = static_cast<float> (s.sampleRate);
    // Taken from the full order even for a slice, so it also has room for the most distant
    // columns.
    job.length = LatticePlan::responseLength (LatticePlan::roomDiagonal (geometryOf (job.request)), job.order + 1,
                                              s.sampleRate, s.hrtfSize);
    job.seed = 4321;

    EXPECT_TRUE (sameSamples (renderWithCalculator (job), renderReference (job)));
}

// Slice ends are exclusive: an end of 4 stops at column 3, and 17 stops at 16, the outermost
// column of order 17.
INSTANTIATE_TEST_SUITE_P (EveryMicrophoneModel, PlanarRendererMatchesReference,
                          ::testing::Values (PlanarScenario { "XY 48 kHz", 0, 48000.0, 139, 0.0f, 0.5f, 0, 0 },
                                             PlanarScenario { "XY 44100 Hz head minus 170", 0, 44100.0, 128, -170.0f, 1.0f, 0, 0 },
                                             PlanarScenario { "MS Cardio head 35", 1, 48000.0, 139, 35.0f, 0.7f, 0, 0 },
                                             PlanarScenario { "MS Omni 96 kHz head minus 120", 2, 96000.0, 279, -120.0f, 0.3f, 0, 0 },
                                             PlanarScenario { "Binaural 44100 Hz", 3, 44100.0, 128, 0.0f, 0.5f, 0, 0 },
                                             PlanarScenario { "Binaural 48 kHz head 150", 3, 48000.0, 139, 150.0f, 0.5f, 0, 0 },
                                             PlanarScenario { "Binaural worker slice minus 5 to 3", 3, 96000.0, 279, -180.0f, 0.5f, -5, 4 },
                                             PlanarScenario { "XY worker slice 6 to 16", 0, 48000.0, 139, 10.0f, 0.5f, 6, 17 }),
                          CaseName());

struct AmbisonicScenario
{
    const char* name;
    double sampleRate;
    float diffusion;
    // Scaled by the room height in the test: 0.7 of 2.5 m puts the listener at 1.75 m.
    float listenerZ; ///< fraction of the room height
};

class AmbisonicRendererMatchesReference : public ::testing::TestWithParam<AmbisonicScenario> {};

TEST_P (AmbisonicRendererMatchesReference, SameSeedSameResponse)
{
    const auto s = GetParam();
    RenderJob job;
    job.request = ambisonicRoomRequest (3.0f, 4.7f, 2.5f, 0.5f, s.sampleRate, s.diffusion); // order 5
    job.request.listenerZ = s.listenerZ * job.request.roomSizeZ;
    job.request.hfDamping = 0.3f;
    // The reference does not read the orientation at all, so a calculator that applied these 70
    // degrees would disagree with it.
    job.request.listenerOrientation = 70.0f; // the engine turns the rendered block instead
    job.order = LatticePlan::reflectionOrder (job.request.damping);
    job.xStart = 1 - job.order;
    job.xEnd = job.order;
    // 128 is the length of the reference's ambisonic kernel. The diffusion is passed as well
    // because it affects the image delays.
    job.length = LatticePlan::responseLength (LatticePlan::roomDiagonal (job.request), job.order + 1, s.sampleRate, 128,
                                              s.diffusion);
    job.seed = 99;

    // Compares all four channels, so a swapped pair of buffers or channels shows up as a
    // difference.
    EXPECT_TRUE (sameSamples (renderWithAmbisonicCalculator (job), renderAmbisonicReference (job)));
}

// The cases take in zero diffusion, where the delay formula gets no spread, and listener heights
// below, at and above the middle of the room, which vary the elevations behind Z.
INSTANTIATE_TEST_SUITE_P (Rates, AmbisonicRendererMatchesReference,
                          ::testing::Values (AmbisonicScenario { "48 kHz", 48000.0, 0.001f, 0.7f },
                                             AmbisonicScenario { "44100 Hz without diffusion", 44100.0, 0.0f, 0.3f },
                                             AmbisonicScenario { "96 kHz widest diffusion", 96000.0, 0.01f, 0.5f }),
                          CaseName());
} // namespace
