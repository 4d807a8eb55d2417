#include "CaseName.h"
#include "EngineTestSupport.h"
#include "ReferenceRenderer.h"
#include "RoomRequest.h"
#include "engine/ImageSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Images closer than the listener's head radius: heard at the level they have at the radius, in
// their own direction, and centred when they are on the listener's position.

namespace
{
enum class Renderer
{
    box,
    floorPlan,
    ambisonic
};

struct Model
{
    const char* name;
    Renderer renderer;
    int reverbType = 0; ///< the microphone model; the Ambisonic encoder has none
};

const std::vector<Model> models {
    { "XY", Renderer::box, ImageSource::xy },
    { "MS with Cardio", Renderer::box, ImageSource::msCardio },
    { "MS with Omni", Renderer::box, ImageSource::msOmni },
    { "Binaural", Renderer::box, ImageSource::binaural },
    { "floor plan XY", Renderer::floorPlan, ImageSource::xy },
    { "floor plan MS with Cardio", Renderer::floorPlan, ImageSource::msCardio },
    { "floor plan MS with Omni", Renderer::floorPlan, ImageSource::msOmni },
    { "floor plan Binaural", Renderer::floorPlan, ImageSource::binaural },
    { "Ambisonics", Renderer::ambisonic },
};

void PrintTo (const Model& model, std::ostream* out)
{
    *out << model.name;
}

struct Direction
{
    float x, y, z;
};

// Off to the right, in front and above: no channel of any model is symmetric to another there.
constexpr Direction offCentre { 0.48f, 0.64f, 0.6f };
constexpr Direction ahead { 0.0f, 1.0f, 0.0f };

constexpr float sampleRate = 48000.0f;

/** The radius of an average head, such as the binaural tables' dummy head. */
constexpr float radius = 0.0875f;

/** The direct calculator's one image in a room far larger than the distances tried: the source
    `distance` metres from the listener along `direction` (across the floor alone in a floor plan). */
juce::AudioBuffer<float> renderImage (const Model& model, float distance, Direction direction, bool reference,
                                      float orientation = 0.0f)
{
    if (model.renderer == Renderer::floorPlan)
    {
        const float across = std::hypot (direction.x, direction.y);
        RenderJob2D job;
        job.request = roomRequest2D (10.0f, 10.0f, 0.25f, sampleRate, model.reverbType);
        auto& p = job.request;
        p.listenerX = 5.0f;
        p.listenerY = 3.0f;
        p.sourceX = p.listenerX + distance * direction.x / across;
        p.sourceY = p.listenerY + distance * direction.y / across;
        p.listenerOrientation = orientation;
        job.hrtfSize = 139;
        job.hrtfSampleRate = sampleRate;
        job.length = 2000;
        return reference ? renderReference (job) : renderWithCalculator (job);
    }

    RenderJob job;
    job.request = model.renderer == Renderer::ambisonic ? ambisonicRoomRequest (10.0f, 10.0f, 10.0f, 0.25f, sampleRate)
                                                        : roomRequest (10.0f, 10.0f, 10.0f, 0.25f, sampleRate, model.reverbType);
    auto& p = job.request;
    p.listenerX = 5.0f;
    p.listenerY = 3.0f;
    p.listenerZ = 5.0f;
    p.sourceX = p.listenerX + distance * direction.x;
    p.sourceY = p.listenerY + distance * direction.y;
    p.sourceZ = p.listenerZ + distance * direction.z;
    p.listenerOrientation = orientation;
    job.hrtfSize = 139;
    job.hrtfSampleRate = sampleRate;
    job.length = 2000;

    if (model.renderer == Renderer::ambisonic)
        return reference ? renderAmbisonicReference (job) : renderWithAmbisonicCalculator (job);
    return reference ? renderReference (job) : renderWithCalculator (job);
}

std::vector<float> peaks (const juce::AudioBuffer<float>& out)
{
    std::vector<float> result;
    for (int channel = 0; channel < out.getNumChannels(); ++channel)
        result.push_back (out.getMagnitude (channel, 0, out.getNumSamples()));
    return result;
}

/** Samples in which the two renderings differ at all. */
int differingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int count = 0;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            count += a.getSample (channel, i) != b.getSample (channel, i) ? 1 : 0;
    return count;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}

/** A source millimetres from the listener lies where float positions in metres reach it, a
    direction a ten-thousandth of a radian off. */
constexpr float directionRounding = 1e-3f;

/** Whether each channel's peak is `factor` times the other rendering's. */
::testing::AssertionResult peaksAreScaled (const std::vector<float>& actual, const std::vector<float>& base, float factor)
{
    for (size_t channel = 0; channel < actual.size(); ++channel)
        if (std::abs (actual[channel] - factor * base[channel]) > directionRounding * factor * base[channel] + 1e-9f)
            return ::testing::AssertionFailure() << "channel " << channel << ": " << actual[channel] << " against " << factor
                                                 << " x " << base[channel];
    return ::testing::AssertionSuccess();
}

class HeadRadius : public ::testing::TestWithParam<Model> {};

TEST_P (HeadRadius, LevelStopsRisingAtTheRadiusAndIsUnchangedBeyondIt)
{
    const auto& model = GetParam();

    // Twice the radius away the level is half the level at the radius, in the same direction.
    const auto twoRadii = peaks (renderImage (model, 2.0f * radius, offCentre, false));
    const auto twoRadiiAhead = peaks (renderImage (model, 2.0f * radius, ahead, false));

    for (const float distance : { 0.0f, 0.0004f, 0.002f, 0.01f, 0.05f, 0.0874f, 0.0876f, 0.2f, 1.0f, 3.0f })
    {
        SCOPED_TRACE (::testing::Message() << "distance " << distance << " m");
        const auto out = renderImage (model, distance, offCentre, false);
        const auto reference = renderImage (model, distance, offCentre, true);
        ASSERT_TRUE (allFinite (out));

        // The reference renders each image in the plainest way, with 1/r beyond the radius.
        // The head-related responses are low-passed eight taps at a time, so only they differ
        // from it by rounding.
        if (model.reverbType == ImageSource::binaural && model.renderer != Renderer::ambisonic)
            EXPECT_LE (largestDifference (out, reference), 2e-6f * out.getMagnitude (0, out.getNumSamples()));
        else
            EXPECT_EQ (differingSamples (out, reference), 0);

        const auto level = peaks (out);
        if (distance < 0.001f && model.renderer == Renderer::ambisonic)
            EXPECT_TRUE (peaksAreScaled ({ level[0] }, { twoRadiiAhead[0] }, 2.0f)) << "on the listener: W at its level at the radius";
        else if (distance < 0.001f)
            EXPECT_TRUE (peaksAreScaled (level, twoRadiiAhead, 2.0f)) << "on the listener: the level at the radius, straight ahead";
        else if (distance < radius)
            EXPECT_TRUE (peaksAreScaled (level, twoRadii, 2.0f)) << "the level at the radius, in its own direction";
        else
            EXPECT_TRUE (peaksAreScaled (level, twoRadii, 2.0f * radius / distance)) << "the level falls as 1/r";

        for (size_t channel = 0; channel < level.size(); ++channel)
            EXPECT_LE (level[channel], 2.0f * std::max (twoRadii[channel], twoRadiiAhead[channel]) * (1.0f + directionRounding))
                << "channel " << channel << " above its level at the radius";
    }
}

TEST_P (HeadRadius, SourceOnTheListenerIsCentredWhicheverWayTheHeadTurns)
{
    const auto& model = GetParam();

    for (const float distance : { 0.0f, 0.0009f })
        for (const float orientation : { 0.0f, 30.0f, -120.0f })
        {
            SCOPED_TRACE (::testing::Message() << "distance " << distance << " m, head turned " << orientation);
            const auto out = renderImage (model, distance, offCentre, false, orientation);
            ASSERT_GT (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);

            if (model.renderer == Renderer::ambisonic)
            {
                for (int channel = 1; channel < 4; ++channel)
                    EXPECT_EQ (out.getMagnitude (channel, 0, out.getNumSamples()), 0.0f) << "W alone, channel " << channel;
                continue;
            }

            int unequal = 0;
            for (int i = 0; i < out.getNumSamples(); ++i)
                unequal += out.getSample (0, i) != out.getSample (1, i) ? 1 : 0;
            EXPECT_EQ (unequal, 0) << "left equals right";
        }
}

INSTANTIATE_TEST_SUITE_P (Models, HeadRadius, ::testing::ValuesIn (models), CaseName());

TEST (DistanceLaw, IsPlainOneOverDistanceFromTheHeadRadiusOn)
{
    for (const float amplitude : { 1.0f, 0.75f, 0.0123f })
    {
        for (float distance = radius; distance < 200.0f; distance = std::nextafter (distance * 1.001f, 1000.0f))
            ASSERT_EQ (ImageSource::overDistance (amplitude, distance), amplitude / distance) << distance;
        ASSERT_EQ (ImageSource::overDistance (amplitude, std::nextafter (radius, 1.0f)), amplitude / std::nextafter (radius, 1.0f));

        for (const float closer : { 0.0f, 1e-6f, 0.001f, 0.01f, std::nextafter (radius, 0.0f) })
            EXPECT_EQ (ImageSource::overDistance (amplitude, closer), amplitude / radius) << closer;
    }
}
} // namespace
