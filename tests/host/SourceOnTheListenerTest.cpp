#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

// A source marker dropped on the listener's head, which the pad's snapping makes easy: the
// direct sound is heard at the level it has at the radius of a head, and centred.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
/** The radius of an average head, below which a source comes no louder. */
constexpr float headRadius = 0.0875f;
/** Samples that hold the direct sound: the nearest wall's image is more than 4 ms away. */
constexpr int directWindow = 180;
/** Each impulse's rendering outlasts the default room's response, which would carry into the next. */
constexpr int renderLength = 48000;

class SourceOnTheListener : public ::testing::TestWithParam<EditionAndFormat>
{
protected:
    void TearDown() override
    {
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
    }

    LoadedPlugin plugin;
};

float peak (const juce::AudioBuffer<float>& out, int channel)
{
    return out.getMagnitude (channel, 0, directWindow);
}

float largestDifference (const juce::AudioBuffer<float>& out, int first, int second)
{
    float largest = 0.0f;
    for (int i = 0; i < directWindow; ++i)
        largest = std::max (largest, std::abs (out.getSample (first, i) - out.getSample (second, i)));
    return largest;
}

TEST_P (SourceOnTheListener, IsHeardCentredAtTheLevelOfTheHeadsRadius)
{
    const auto& [edition, format] = GetParam();
    plugin = loadPlugin (edition, format, sampleRate, blockSize);
    ASSERT_NE (plugin.instance, nullptr);

    const auto& source = edition.sources.front();
    setParameter (plugin, source.x, parameterValue (plugin, "ListenerX"));
    setParameter (plugin, source.y, parameterValue (plugin, "ListenerY"));
    if (source.z != nullptr)
        setParameter (plugin, source.z, parameterValue (plugin, "ListenerZ"));
    // The reflections, 90 dB down, leave the direct sound alone in the output.
    setParameter (plugin, "Reflections Level", -90.0f);
    prepare (plugin, sampleRate, blockSize);
    setRenderingOffline (plugin, true, sampleRate, blockSize);

    // The direct sound's kernel is a unit impulse low-passed at 20 kHz.
    const float lowPassed = 1.0f - std::exp (-2.0f * juce::MathConstants<float>::pi * 20000.0f / static_cast<float> (sampleRate));

    if (edition.microphoneModels.empty())
    {
        const auto out = renderImpulse (*plugin.instance, 1.0f, 0.0f, renderLength, blockSize);
        ASSERT_TRUE (allFinite (out));
        const float w = peak (out, 0);
        EXPECT_LE (w, 1.0f / headRadius);
        EXPECT_GT (w, 0.98f * lowPassed / headRadius);
        for (int channel = 1; channel < 4; ++channel)
            EXPECT_LE (peak (out, channel), 1e-5f * w) << "W alone, channel " << channel;
        return;
    }

    for (int model = 0; model < static_cast<int> (edition.microphoneModels.size()); ++model)
    {
        SCOPED_TRACE (edition.microphoneModels[static_cast<size_t> (model)]);
        setParameter (plugin, "Reverb type", static_cast<float> (model));
        const auto out = renderImpulse (*plugin.instance, 1.0f, 0.0f, renderLength, blockSize);
        ASSERT_TRUE (allFinite (out));
        const float left = peak (out, 0);
        EXPECT_LE (left, 1.0f / headRadius);
        EXPECT_GT (left, 0.0f);
        EXPECT_LE (largestDifference (out, 0, 1), 1e-6f * left) << "left equals right";
        // The cardioid mid and the omnidirectional one take a source straight ahead whole.
        if (model == 1 || model == 2)
        {
            EXPECT_GT (left, 0.98f * lowPassed / headRadius);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Editions, SourceOnTheListener, ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat),
                          CaseName());
} // namespace
