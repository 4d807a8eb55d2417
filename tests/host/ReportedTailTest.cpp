#include "CaseName.h"
#include "PluginHost.h"
#include "ResponseLength.h"

#include <gtest/gtest.h>

// The tail a host is told: how long the plug-in sounds on after its input, which hosts use to
// end an export or to stop calling a plug-in whose input has gone silent.

namespace
{
constexpr int blockSize = 512;

class HostedTail : public ::testing::TestWithParam<EditionAndFormat>
{
protected:
    void TearDown() override
    {
        for (auto* loaded : { &plugin, &other })
            if (loaded->instance != nullptr)
                loaded->instance->releaseResources();
    }

    const HostedEdition& edition() const { return std::get<0> (GetParam()); }
    PluginFormat format() const { return std::get<1> (GetParam()); }

    /** Seconds of the longest response that the plug-in's settings, as the host sees them, give. */
    double expectedTail (LoadedPlugin& loaded, double sampleRate)
    {
        const auto value = [&] (const char* id) { return edition().has (id) ? parameterValue (loaded, id) : 0.0f; };
        const bool microphones = ! edition().microphoneModels.empty();
        const int taps = microphones ? ResponseLength::microphoneKernelTaps (sampleRate) : ResponseLength::ambisonicKernelTaps;
        const double spread = microphones ? ResponseLength::microphoneSpreadSeconds : value ("Diffusion");
        return ResponseLength::longest (value ("Room Size X"), value ("Room Size Y"), value ("Room Size Z"), value ("Damping"),
                                        sampleRate, taps, spread)
             / sampleRate;
    }

    /** The tail as the host learns it, against the response of the plug-in's settings. */
    void expectTail (LoadedPlugin& loaded, double sampleRate, const char* when)
    {
        const double expected = expectedTail (loaded, sampleRate);
        EXPECT_NEAR (loaded.instance->getTailLengthSeconds(), expected, blockSize / sampleRate)
            << when << ": a response of " << expected * sampleRate << " samples";
    }

    /** Changes settings between blocks, as a host's automation does. */
    void set (LoadedPlugin& loaded, const std::vector<std::pair<const char*, float>>& values)
    {
        for (const auto& [id, value] : values)
            if (edition().has (id))
                setParameter (loaded, id, value);
        renderImpulse (*loaded.instance, 0.0f, 0.0f, blockSize, blockSize);
    }

    LoadedPlugin plugin;
    LoadedPlugin other;
};

TEST_P (HostedTail, IsTheLongestResponseOfTheSettingsFromCreationOn)
{
    plugin = loadPlugin (edition(), format(), 44100.0, blockSize);
    ASSERT_NE (plugin.instance, nullptr);
    // Before the host prepares it the plug-in counts at 44100 Hz, where hosts start.
    expectTail (plugin, 44100.0, "right after creation");
    EXPECT_GT (plugin.instance->getTailLengthSeconds(), 0.1);

    prepare (plugin, 48000.0, blockSize);
    expectTail (plugin, 48000.0, "after preparation");
    const double defaults = plugin.instance->getTailLengthSeconds();

    set (plugin, { { "Room Size X", 9.0f }, { "Room Size Y", 10.0f }, { "Room Size Z", 8.0f } });
    expectTail (plugin, 48000.0, "in a larger room");
    EXPECT_GT (plugin.instance->getTailLengthSeconds(), 2.0 * defaults);

    set (plugin, { { "Room Size X", 1.0f }, { "Room Size Y", 1.5f }, { "Room Size Z", 1.0f } });
    expectTail (plugin, 48000.0, "in a smaller room");
    EXPECT_LT (plugin.instance->getTailLengthSeconds(), defaults);

    set (plugin, { { "Damping", 0.99f } });
    expectTail (plugin, 48000.0, "with walls that keep no reflection");
}

TEST_P (HostedTail, FollowsALoadedStateBeforeAnyRoomIsComputed)
{
    plugin = loadPlugin (edition(), format(), 48000.0, blockSize);
    ASSERT_NE (plugin.instance, nullptr);
    prepare (plugin, 48000.0, blockSize);
    set (plugin, { { "Room Size X", 10.0f }, { "Room Size Y", 9.5f }, { "Room Size Z", 10.0f }, { "Damping", 0.05f } });
    juce::MemoryBlock state;
    plugin.instance->getStateInformation (state);

    other = loadPlugin (edition(), format(), 48000.0, blockSize);
    ASSERT_NE (other.instance, nullptr);
    prepare (other, 48000.0, blockSize);
    const double before = other.instance->getTailLengthSeconds();
    other.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    expectTail (other, 48000.0, "right after the state is loaded");
    EXPECT_NEAR (other.instance->getTailLengthSeconds(), plugin.instance->getTailLengthSeconds(), blockSize / 48000.0);
    EXPECT_GT (other.instance->getTailLengthSeconds(), 2.0 * before);
}

INSTANTIATE_TEST_SUITE_P (Editions, HostedTail, ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat), CaseName());
} // namespace
