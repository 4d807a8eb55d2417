#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
const char* const parameterNames[] = { "Room Size X", "Room Size Y", "Room Size Z", "ListenerX", "ListenerY", "ListenerZ",
                                       "ListenerO", "SourceLX", "SourceLY", "SourceLZ", "SourceRX", "SourceRY",
                                       "SourceRZ", "Damping", "HF Damping", "Stereo Width", "Direct Level",
                                       "Reflections Level", "Reverb type", "Update" };

class HostedPlugin : public ::testing::TestWithParam<PluginFormat> {};

TEST_P (HostedPlugin, ShowsItsIdentityParametersAndBuses)
{
    auto plugin = loadPlugin (GetParam(), 44100.0, 512);
    ASSERT_NE (plugin.instance, nullptr);

    EXPECT_EQ (plugin.description.manufacturerName, "Zentravo");
    EXPECT_EQ (plugin.description.numInputChannels, 2);
    EXPECT_EQ (plugin.description.numOutputChannels, 2);
    EXPECT_FALSE (plugin.description.isInstrument);
    if (GetParam() == PluginFormat::vst3)
    {
        EXPECT_EQ (plugin.description.name, "Orvo3D stereo in");
        EXPECT_EQ (plugin.description.version, "0.0.5");
        EXPECT_EQ (plugin.description.category, "Fx|Reverb|Spatial");
    }
    else
    {
        // A VST2 host names the plug-in after its file and asks the effect for its own name.
        EXPECT_EQ (plugin.description.name, "Orvo3D_stereoin");
        EXPECT_EQ (plugin.description.descriptiveName, "Orvo3D stereo in");
        EXPECT_EQ (plugin.description.uniqueId, static_cast<int> (juce::ByteOrder::bigEndianInt ("OV32")));
        EXPECT_EQ (plugin.description.version, "0.0.5.0");
    }

    auto& instance = *plugin.instance;
    EXPECT_EQ (instance.getName(), "Orvo3D stereo in");
    const auto& parameters = instance.getParameters();
    ASSERT_GE (parameters.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (parameters[i]->getName (100), parameterNames[i]) << "parameter " << i;
    EXPECT_EQ (findParameter (instance, "Reverb type")->getCurrentValueAsText(), "MS with Cardio");
    EXPECT_NEAR (parameterValue (instance, "Room Size Y"), 4.7f, 1e-3f);
    EXPECT_NEAR (parameterValue (instance, "Damping"), 0.25f, 1e-4f);

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance.checkBusesLayoutSupported (stereo));

    if (GetParam() == PluginFormat::vst3)
    {
        auto monoIn = stereo;
        monoIn.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
        EXPECT_FALSE (instance.checkBusesLayoutSupported (monoIn));
    }
}

/** A loaded instance; tests set their parameters, then prepare it. */
class PreparedPlugin : public ::testing::TestWithParam<std::tuple<PluginFormat, double>>
{
protected:
    void SetUp() override
    {
        sampleRate = std::get<1> (GetParam());
        plugin = loadPlugin (std::get<0> (GetParam()), sampleRate, blockSize);
        ASSERT_NE (plugin.instance, nullptr);
    }

    void prepare()
    {
        plugin.instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        plugin.instance->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
        plugin.instance.reset();
    }

    juce::AudioBuffer<float> settledImpulse (float left, float right)
    {
        EXPECT_TRUE (waitForResponses (*plugin.instance, blockSize));
        renderImpulse (*plugin.instance, 0.0f, 0.0f, 48000, blockSize);
        return renderImpulse (*plugin.instance, left, right, 48000, blockSize);
    }

    static constexpr int blockSize = 512;
    double sampleRate = 0.0;
    LoadedPlugin plugin;
};

TEST_P (PreparedPlugin, RendersTheRoomWithoutAnEditorOpen)
{
    auto& instance = *plugin.instance;

    // The default room: listener at (1.5, 1.175, 1.75) m, left source at (0.75, 3.525, 1.75) m.
    prepare();
    setParameter (instance, "Reflections Level", -90.0f);
    const auto direct = settledImpulse (1.0f, 0.0f);
    const double distance = std::hypot (0.75, 2.35);
    const int travel = static_cast<int> (distance * 0.0029412 * sampleRate);
    const int first = onset (direct, 0);
    EXPECT_GE (first, travel + 10 - 1);
    EXPECT_LE (first, travel + 10 + static_cast<int> (0.001 * sampleRate) + 2);

    setParameter (instance, "Reflections Level", 0.0f);
    const auto room = settledImpulse (1.0f, 0.0f);
    const int afterDirect = first + static_cast<int> (0.02 * sampleRate);
    const int window = static_cast<int> (0.05 * sampleRate);
    EXPECT_GT (energy (room, 0, afterDirect, afterDirect + window), 0.0) << "the output carries reflections";
    EXPECT_GT (energy (room, 0, afterDirect, afterDirect + window), 4.0 * energy (room, 0, afterDirect + 4 * window, afterDirect + 5 * window))
        << "reflections decay";
    EXPECT_TRUE (allFinite (room));
}

TEST_P (PreparedPlugin, XYPairHearsTheRightSourceOnTheRight)
{
    auto& instance = *plugin.instance;
    setParameter (instance, "Reverb type", 0.0f);
    setParameter (instance, "Reflections Level", -90.0f);
    setParameter (instance, "SourceRY", 0.25f); // beside the listener, toward +x
    prepare();
    const auto out = settledImpulse (0.0f, 1.0f);
    EXPECT_GT (energy (out, 1, 0, out.getNumSamples()), 4.0 * energy (out, 0, 0, out.getNumSamples()));
}

TEST_P (PreparedPlugin, SavesAndRestoresItsState)
{
    auto& instance = *plugin.instance;
    setParameter (instance, "Room Size X", 7.5f);
    setParameter (instance, "Damping", 0.5f);
    setParameter (instance, "Reverb type", 3.0f);
    juce::MemoryBlock state;
    instance.getStateInformation (state);

    setParameter (instance, "Room Size X", 2.0f);
    setParameter (instance, "Reverb type", 0.0f);
    instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessages (200);

    EXPECT_NEAR (parameterValue (instance, "Room Size X"), 7.5f, 1e-3f);
    EXPECT_NEAR (parameterValue (instance, "Damping"), 0.5f, 1e-3f);
    EXPECT_EQ (findParameter (instance, "Reverb type")->getCurrentValueAsText(), "Binaural");

    auto fresh = loadPlugin (std::get<0> (GetParam()), sampleRate, blockSize);
    ASSERT_NE (fresh.instance, nullptr);
    fresh.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessages (200);
    EXPECT_NEAR (parameterValue (*fresh.instance, "Room Size X"), 7.5f, 1e-3f);
    EXPECT_NEAR (parameterValue (*fresh.instance, "Damping"), 0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values (PluginFormat::vst3, PluginFormat::vst2), CaseName());

INSTANTIATE_TEST_SUITE_P (FormatsAndRates, PreparedPlugin,
                          ::testing::Combine (::testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                                              ::testing::Values (44100.0, 48000.0)),
                          CaseName());
} // namespace
