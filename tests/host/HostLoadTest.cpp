#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
using EditionAndFormat = std::tuple<HostedEdition, PluginFormat>;

class HostedPlugin : public ::testing::TestWithParam<EditionAndFormat> {};

TEST_P (HostedPlugin, ShowsItsIdentityParametersAndBuses)
{
    const auto& [edition, format] = GetParam();
    auto plugin = loadPlugin (edition, format, 44100.0, 512);
    ASSERT_NE (plugin.instance, nullptr);

    EXPECT_EQ (plugin.description.manufacturerName, "Zentravo");
    EXPECT_EQ (plugin.description.numInputChannels, edition.inputs.size());
    EXPECT_EQ (plugin.description.numOutputChannels, edition.outputs.size());
    EXPECT_FALSE (plugin.description.isInstrument);
    if (format == PluginFormat::vst3)
    {
        EXPECT_EQ (plugin.description.name, edition.pluginName);
        EXPECT_EQ (plugin.description.version, "0.0.5");
        EXPECT_EQ (plugin.description.category, edition.subcategories);
    }
    else
    {
        // A VST2 host names the plug-in after its file and asks the effect for its own name.
        EXPECT_EQ (plugin.description.name, edition.name);
        EXPECT_EQ (plugin.description.descriptiveName, edition.pluginName);
        EXPECT_EQ (plugin.description.uniqueId, static_cast<int> (juce::ByteOrder::bigEndianInt (edition.pluginCode)));
        EXPECT_EQ (plugin.description.version, "0.0.5.0");
    }

    auto& instance = *plugin.instance;
    EXPECT_EQ (instance.getName(), edition.pluginName);
    const auto& parameters = instance.getParameters();
    ASSERT_GE (parameters.size(), static_cast<int> (edition.parameters.size()));
    for (size_t i = 0; i < edition.parameters.size(); ++i)
        EXPECT_EQ (parameters[static_cast<int> (i)]->getName (100), edition.parameters[i]) << "parameter " << i;
    if (! edition.microphoneModels.empty())
    {
        EXPECT_EQ (findParameter (instance, "Reverb type")->getCurrentValueAsText(), "MS with Cardio");
    }
    EXPECT_NEAR (parameterValue (plugin, "Room Size Y"), 4.7f, 1e-3f);

    juce::AudioProcessor::BusesLayout own;
    own.inputBuses.add (edition.inputs);
    own.outputBuses.add (edition.outputs);
    EXPECT_TRUE (instance.checkBusesLayoutSupported (own));

    if (format == PluginFormat::vst3)
    {
        auto otherInput = own;
        otherInput.inputBuses.getReference (0) = edition.inputs == juce::AudioChannelSet::mono() ? juce::AudioChannelSet::stereo()
                                                                                                 : juce::AudioChannelSet::mono();
        EXPECT_FALSE (instance.checkBusesLayoutSupported (otherInput));
    }
}

/** A loaded instance; tests set their parameters, then prepare it. */
class PreparedPlugin : public ::testing::TestWithParam<std::tuple<HostedEdition, PluginFormat, double>>
{
protected:
    void SetUp() override
    {
        sampleRate = std::get<2> (GetParam());
        plugin = loadPlugin (edition(), std::get<1> (GetParam()), sampleRate, blockSize);
        ASSERT_NE (plugin.instance, nullptr);
    }

    void TearDown() override
    {
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
        plugin.instance.reset();
    }

    const HostedEdition& edition() const { return std::get<0> (GetParam()); }

    juce::AudioBuffer<float> settledImpulse (float left, float right)
    {
        EXPECT_TRUE (waitForResponses (plugin, sampleRate, blockSize));
        renderImpulse (*plugin.instance, 0.0f, 0.0f, 48000, blockSize);
        return renderImpulse (*plugin.instance, left, right, 48000, blockSize);
    }

    /** Metres from the listener to the first source in the default room, in the plane when
        both stand at the same height. */
    double defaultDistance()
    {
        const auto& source = edition().sources.front();
        const double dx = (parameterValue (plugin, source.x) - parameterValue (plugin, "ListenerX")) * parameterValue (plugin, "Room Size X");
        const double dy = (parameterValue (plugin, source.y) - parameterValue (plugin, "ListenerY")) * parameterValue (plugin, "Room Size Y");
        return std::hypot (dx, dy);
    }

    static constexpr int blockSize = 512;
    double sampleRate = 0.0;
    LoadedPlugin plugin;
};

TEST_P (PreparedPlugin, RendersTheRoomWithoutAnEditorOpen)
{
    prepare (plugin, sampleRate, blockSize);
    setParameter (plugin, "Reflections Level", -90.0f);
    const auto direct = settledImpulse (1.0f, 0.0f);
    const int travel = static_cast<int> (defaultDistance() * 0.0029412 * sampleRate);
    const int first = onset (direct, 0);
    EXPECT_GE (first, travel + edition().kernelOffset - 1);
    EXPECT_LE (first, travel + edition().kernelOffset + static_cast<int> (0.001 * sampleRate) + 2);

    setParameter (plugin, "Reflections Level", 0.0f);
    const auto room = settledImpulse (1.0f, 0.0f);
    const int afterDirect = first + static_cast<int> (0.02 * sampleRate);
    const int window = static_cast<int> (0.05 * sampleRate);
    EXPECT_GT (energy (room, 0, afterDirect, afterDirect + window), 0.0) << "the output carries reflections";
    EXPECT_GT (energy (room, 0, afterDirect, afterDirect + window), 4.0 * energy (room, 0, afterDirect + 4 * window, afterDirect + 5 * window))
        << "reflections decay";
    EXPECT_TRUE (allFinite (room));
}

TEST_P (PreparedPlugin, SavesAndRestoresItsState)
{
    for (const auto& [id, value] : edition().savedSettings)
        setParameter (plugin, id, value);
    juce::MemoryBlock state;
    plugin.instance->getStateInformation (state);

    for (const auto& [id, value] : edition().savedSettings)
        setParameter (plugin, id, edition().rangeOf (id).start);
    plugin.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessages (200);
    for (const auto& [id, value] : edition().savedSettings)
        EXPECT_NEAR (parameterValue (plugin, id), value, 1e-3f) << id;

    auto fresh = loadPlugin (edition(), std::get<1> (GetParam()), sampleRate, blockSize);
    ASSERT_NE (fresh.instance, nullptr);
    fresh.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessages (200);
    for (const auto& [id, value] : edition().savedSettings)
        EXPECT_NEAR (parameterValue (fresh, id), value, 1e-3f) << id;
}

using BaseEditionPlugin = PreparedPlugin;

TEST_P (BaseEditionPlugin, XYPairHearsTheRightSourceOnTheRight)
{
    setParameter (plugin, "Reverb type", 0.0f);
    setParameter (plugin, "Reflections Level", -90.0f);
    setParameter (plugin, "SourceRY", 0.25f); // beside the listener, toward +x
    prepare (plugin, sampleRate, blockSize);
    const auto out = settledImpulse (0.0f, 1.0f);
    EXPECT_GT (energy (out, 1, 0, out.getNumSamples()), 4.0 * energy (out, 0, 0, out.getNumSamples()));
}

const auto formats = ::testing::Values (PluginFormat::vst3, PluginFormat::vst2);

INSTANTIATE_TEST_SUITE_P (Editions, HostedPlugin, ::testing::Combine (::testing::ValuesIn (hostedEditions()), formats), CaseName());

INSTANTIATE_TEST_SUITE_P (Editions, PreparedPlugin,
                          ::testing::Combine (::testing::ValuesIn (hostedEditions()), formats, ::testing::Values (44100.0, 48000.0)),
                          CaseName());

INSTANTIATE_TEST_SUITE_P (Base, BaseEditionPlugin,
                          ::testing::Combine (::testing::Values (hostedEdition ("Orvo3D_stereoin")), formats,
                                              ::testing::Values (44100.0, 48000.0)),
                          CaseName());
} // namespace
