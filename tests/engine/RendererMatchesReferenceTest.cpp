#include "CaseName.h"
#include "EngineTestSupport.h"
#include "engine/LatticePlan.h"
#include "ReferenceRenderer.h"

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
    job.order = LatticePlan::reflectionOrder (job.request.damping);
    job.xStart = 1 - job.order;
    job.xEnd = job.order;
    job.hrtfSize = s.hrtfSize;
    job.hrtfSampleRate = static_cast<float> (s.sampleRate);
    job.length = LatticePlan::responseLength (LatticePlan::roomDiagonal (job.request), job.order + 1, s.sampleRate, s.hrtfSize);
    job.seed = 1234;

    const auto expected = renderReference (job);
    const auto actual = renderWithCalculator (job);

    ASSERT_EQ (actual.getNumChannels(), 2);
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());

    const float peak = expected.getMagnitude (0, expected.getNumSamples());
    ASSERT_GT (peak, 0.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (channel, i), expected.getSample (channel, i), 2e-6f * peak)
                << "channel " << channel << " sample " << i;
}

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
