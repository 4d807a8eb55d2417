/*
 * Examines the built plug-ins as a host sees them: first their identity, parameters and buses,
 * then what they render from single impulses. The rendering tests share a fixture that loads one
 * instance per edition, format and sample rate and releases it afterwards. A test sets parameters,
 * prepares the instance and asks for a settled impulse, which waits for the room before rendering.
 * Expected arrival times are worked out from parameter values read back from the plug-in, so they
 * follow whatever room a test has set. Aliases of the fixture give the microphone and Ambisonic
 * tests their own lists of editions.
 */
#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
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
        // The four-character code is read with its first character in the highest byte: "Abcd"
        // would become 0x41626364.
        EXPECT_EQ (plugin.description.uniqueId, static_cast<int> (juce::ByteOrder::bigEndianInt (edition.pluginCode)));
        EXPECT_EQ (plugin.description.version, "0.0.5.0");
    }

    auto& instance = *plugin.instance;
    EXPECT_EQ (instance.getName(), edition.pluginName);
    const auto& parameters = instance.getParameters();
    // The host's list may be longer than the edition's, but the edition's own parameters must come
    // first and in order. Stopping here on a shorter list keeps the loop from indexing past its
    // end.
    ASSERT_GE (parameters.size(), static_cast<int> (edition.parameters.size()));
    for (size_t i = 0; i < edition.parameters.size(); ++i)
        EXPECT_EQ (parameters[static_cast<int> (i)]->getName (100), edition.parameters[i]) << "parameter " << i;
    if (! edition.microphoneModels.empty())
    {
        EXPECT_EQ (findParameter (instance, "Reverb type")->getCurrentValueAsText(), "MS with Cardio");
    }
    // The value travels through the normalised 0 to 1 range, so it is compared with a tolerance.
    EXPECT_NEAR (parameterValue (plugin, "Room Size Y"), 4.7f, 1e-3f);

    juce::AudioProcessor::BusesLayout own;
    own.inputBuses.add (edition.inputs);
    own.outputBuses.add (edition.outputs);
    EXPECT_TRUE (instance.checkBusesLayoutSupported (own));

    if (format == PluginFormat::vst3)
    {
        // Differs from the supported layout in its input alone, mono for stereo or the reverse, so
        // a refusal can only be due to the input.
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
    // A failed assertion here makes googletest skip the test body, so the tests may use the
    // instance without checking it.
    void SetUp() override
    {
        sampleRate = std::get<2> (GetParam());
        plugin = loadPlugin (edition(), std::get<1> (GetParam()), sampleRate, blockSize);
        ASSERT_NE (plugin.instance, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there is no instance to release.
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
        plugin.instance.reset();
    }

    const HostedEdition& edition() const { return std::get<0> (GetParam()); }

    // The arguments are the impulse's heights on the two inputs. The wait uses EXPECT because
    // ASSERT cannot be used in a function that returns a value; a time-out is recorded and the
    // rendering still goes on.
    juce::AudioBuffer<float> settledImpulse (float left, float right)
    {
        EXPECT_TRUE (waitForResponses (plugin, sampleRate, blockSize));
        return renderSettledImpulse (plugin, left, right, 48000, sampleRate, blockSize);
    }

    /** Metres from the listener to a source, in the plane when both stand at the same height. */
    double distanceTo (const HostedEdition::Source& source)
    {
        // Positions are fractions of the room's size, hence the multiplication: a quarter of a 4.7
        // m side is 1.175 m. Height plays no part in the result.
        const double dx = (parameterValue (plugin, source.x) - parameterValue (plugin, "ListenerX")) * parameterValue (plugin, "Room Size X");
        const double dy = (parameterValue (plugin, source.y) - parameterValue (plugin, "ListenerY")) * parameterValue (plugin, "Room Size Y");
        return std::hypot (dx, dy);
    }

    /** The direct sound starts after the source's travel time and the kernel's offset, within
        a millisecond's spread of the kernel. */
    void expectDirectSoundAfterTravel (int firstSample, const HostedEdition::Source& source, const char* where = "")
    {
        // The factor is seconds per metre, about 1/340. A source 3.4 m away at 48 kHz gives 480
        // samples, so with a kernel offset k the onset must lie between 479 + k and 530 + k: one
        // sample early for rounding, or up to 48 + 2 late.
        const int travel = static_cast<int> (distanceTo (source) * 0.0029412 * sampleRate);
        EXPECT_GE (firstSample, travel + edition().kernelOffset - 1) << where;
        EXPECT_LE (firstSample, travel + edition().kernelOffset + static_cast<int> (0.001 * sampleRate) + 2) << where;
    }

    static constexpr int blockSize = 512;
    double sampleRate = 0.0;
    LoadedPlugin plugin;
};

TEST_P (PreparedPlugin, RendersTheRoomWithoutAnEditorOpen)
{
    prepare (plugin, sampleRate, blockSize);
    // With the reflections turned down to -90 dB, the first sound found is the direct one, and its
    // onset serves as the reference for the second rendering.
    setParameter (plugin, "Reflections Level", -90.0f);
    const auto direct = settledImpulse (1.0f, 0.0f);
    const int first = onset (direct, 0);
    expectDirectSoundAfterTravel (first, edition().sources.front());

    setParameter (plugin, "Reflections Level", 0.0f);
    const auto room = settledImpulse (1.0f, 0.0f);
    // Skipping 20 ms after the onset keeps the direct sound out of the measurement. At 48 kHz that
    // is 960 samples, followed by windows of 2400.
    const int afterDirect = first + static_cast<int> (0.02 * sampleRate);
    const int window = static_cast<int> (0.05 * sampleRate);
    EXPECT_GT (energy (room, 0, afterDirect, afterDirect + window), 0.0) << "the output carries reflections";
    // The second window starts 200 ms after the first. Four times the energy means that the level
    // falls by at least 6 dB in between.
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

    // Every saved setting moves to the bottom of its range, so the values read back below come
    // from the state and not from the calls above.
    for (const auto& [id, value] : edition().savedSettings)
        setParameter (plugin, id, edition().rangeOf (id).start);
    plugin.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // Runs the message loop so that the restored values can reach the host's parameters before
    // they are read.
    pumpMessages (200);
    for (const auto& [id, value] : edition().savedSettings)
        EXPECT_NEAR (parameterValue (plugin, id), value, 1e-3f) << id;

    // A second instance has never seen these settings, so the state alone has to carry them.
    auto fresh = loadPlugin (edition(), std::get<1> (GetParam()), sampleRate, blockSize);
    ASSERT_NE (fresh.instance, nullptr);
    fresh.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    pumpMessages (200);
    for (const auto& [id, value] : edition().savedSettings)
        EXPECT_NEAR (parameterValue (fresh, id), value, 1e-3f) << id;
}

using MicrophonePairPlugin = PreparedPlugin;

TEST_P (MicrophonePairPlugin, XYPairHearsTheLastSourceOnTheRightThroughBothChannels)
{
    // The last source, fed by its own input channel alone, stands beside the listener toward +x.
    const auto& source = edition().sources.back();
    // With a single source, the last one is also the first and is fed by the left input. With two,
    // the impulse goes to the right input alone and the other source stays silent.
    const bool ownsTheRightInput = edition().sources.size() > 1;
    setParameter (plugin, "Reverb type", 0.0f);
    setParameter (plugin, "Reflections Level", -90.0f);
    setParameter (plugin, source.x, 0.9f);
    setParameter (plugin, source.y, 0.25f);
    prepare (plugin, sampleRate, blockSize);
    const auto out = settledImpulse (ownsTheRightInput ? 0.0f : 1.0f, ownsTheRightInput ? 1.0f : 0.0f);
    // Four times the energy is twice the amplitude. The reflections are turned down, so the
    // comparison is between the direct sounds.
    EXPECT_GT (energy (out, 1, 0, out.getNumSamples()), 4.0 * energy (out, 0, 0, out.getNumSamples()));

    // One input, the two channels of the engine's response.
    expectDirectSoundAfterTravel (onset (out, 0), source, "left");
    expectDirectSoundAfterTravel (onset (out, 1), source, "right");
}

using AmbisonicEditionPlugin = PreparedPlugin;

/** The Ambisonic edition's output channels, whatever the host calls them. */
enum AmbisonicChannel
{
    // The enumerators serve directly as channel indices 0 to 3, so their order must match that of
    // the rendered buffer.
    w,
    y,
    z,
    x
};

// Returns the largest absolute gap between two channels, with the second multiplied by the sign. A
// sign of -1 tests for a mirrored signal: 0.5 against -0.5 then gives 0. The second buffer must be
// at least as long as the first, whose length sets the loop.
float largestDifference (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB, float sign = 1.0f)
{
    float largest = 0.0f;
    for (int i = 0; i < a.getNumSamples(); ++i)
        largest = std::max (largest, std::abs (a.getSample (channelA, i) - sign * b.getSample (channelB, i)));
    return largest;
}

TEST_P (AmbisonicEditionPlugin, CarriesTheLeftSourceAloneOnAllFourChannelsAtItsTravelTime)
{
    // No delay spread, so the direct sound lands exactly; the right source nearer, on the right.
    setParameter (plugin, "Diffusion", 0.0f);
    setParameter (plugin, "Reflections Level", -90.0f);
    setParameter (plugin, "SourceRY", 0.5f);
    prepare (plugin, sampleRate, blockSize);

    const auto left = settledImpulse (1.0f, 0.0f);
    // Nothing has changed since the first impulse, so these renderings go without another wait for
    // responses.
    const auto right = renderSettledImpulse (plugin, 0.0f, 1.0f, 48000, sampleRate, blockSize);
    const auto both = renderSettledImpulse (plugin, 1.0f, 1.0f, 48000, sampleRate, blockSize);
    ASSERT_EQ (left.getNumChannels(), 4);

    // Ahead and to the left of the listener: W, Y and X from the travel time on, Y and X positive.
    const auto travel = static_cast<int> (std::round (distanceTo (edition().sources.front()) * 0.0029412 * sampleRate));
    // The travel time is rounded, not cut off, because only one sample of deviation is allowed
    // here. Z is left out: it has no direct sound whose onset could be found, and is checked
    // separately below.
    for (const int channel : { w, y, x })
    {
        EXPECT_NEAR (onset (left, channel), travel + edition().kernelOffset, 1) << "channel " << channel;
        EXPECT_GT (left.getSample (channel, onset (left, channel)), 0.0f) << "channel " << channel;
        // A ratio of 1e-9 is 90 dB down, which the nearer right source would exceed at once if its
        // input leaked into this rendering.
        EXPECT_LT (energy (left, channel, 0, travel), 1e-9 * energy (left, channel, 0, left.getNumSamples()))
            << "nothing before the left source's direct sound, not even the nearer right source, on channel " << channel;
    }
    EXPECT_LT (left.getMagnitude (z, 0, left.getNumSamples()), 1e-3f * left.getMagnitude (w, 0, left.getNumSamples()))
        << "at the listener's height the direct sound has no Z";

    // The right source is rendered apart and added: its Y points to the right.
    EXPECT_LT (right.getSample (y, onset (right, y)), 0.0f);
    // Confirms that the right source really is the nearer one, without which the check for early
    // sound above would prove little.
    EXPECT_LT (onset (right, w), onset (left, w));
    juce::AudioBuffer<float> sum (left);
    for (int channel = 0; channel < 4; ++channel)
    {
        sum.addFrom (channel, 0, right, channel, 0, right.getNumSamples());
        // Both inputs together must equal the sum of the two separate renderings, to within a
        // ten-thousandth of the peak.
        EXPECT_LT (largestDifference (both, channel, sum, channel), 1e-4f * both.getMagnitude (channel, 0, both.getNumSamples()))
            << "channel " << channel;
    }
}

TEST_P (AmbisonicEditionPlugin, TurnsWithTheHeadWithoutRecalculating)
{
    prepare (plugin, sampleRate, blockSize);
    const auto ahead = settledImpulse (1.0f, 1.0f);

    // The host turns the head a quarter to the right; the timer hands the orientation on.
    setParameter (plugin, "ListenerO", 90.0f);
    // Long enough for the timer to run and pass the new orientation on.
    pumpMessages (800);
    // Rendered without waiting for responses, since the turn should not request any.
    const auto turned = renderSettledImpulse (plugin, 1.0f, 1.0f, 48000, sampleRate, blockSize);

    // A new calculation would draw new random delays: W and Z staying put, up to the rounding
    // of the convolutions' blocks, show there was none.
    for (const int channel : { w, z })
        EXPECT_LE (largestDifference (turned, channel, ahead, channel), 1e-3f * ahead.getMagnitude (channel, 0, ahead.getNumSamples()))
            << "channel " << channel;

    // The sound field turns the other way: what was ahead is now on the left.
    const float peak = std::max (ahead.getMagnitude (y, 0, ahead.getNumSamples()), ahead.getMagnitude (x, 0, ahead.getNumSamples()));
    // These two make sure that the field turned at all. The larger peak of Y and X scales all four
    // limits, so a weak channel does not make its own limit too tight.
    EXPECT_GT (largestDifference (turned, y, ahead, y), 0.1f * peak);
    EXPECT_GT (largestDifference (turned, x, ahead, x), 0.1f * peak);
    // For a turn by a, Y' = Y cos a + X sin a and X' = X cos a - Y sin a; at 90 degrees this
    // leaves Y' = X and X' = -Y. Samples Y = 0.2 and X = 0.5 become 0.5 and -0.2, and both
    // differences are then zero.
    EXPECT_LT (largestDifference (turned, y, ahead, x), 2e-3f * peak) << "Y becomes X";
    EXPECT_LT (largestDifference (turned, x, ahead, y, -1.0f), 2e-3f * peak) << "X becomes -Y";
}

INSTANTIATE_TEST_SUITE_P (Editions, HostedPlugin, ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat), CaseName());

// Both sample rates run because travel times and window lengths in samples depend on them.
INSTANTIATE_TEST_SUITE_P (Editions, PreparedPlugin,
                          ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat, ::testing::Values (44100.0, 48000.0)),
                          CaseName());

// The microphone test sets "Reverb type", so only editions that list microphone models qualify.
std::vector<HostedEdition> editionsWithMicrophones()
{
    std::vector<HostedEdition> result;
    for (const auto& edition : hostedEditions())
        if (! edition.microphoneModels.empty())
            result.push_back (edition);
    return result;
}

INSTANTIATE_TEST_SUITE_P (Editions, MicrophonePairPlugin,
                          ::testing::Combine (::testing::ValuesIn (editionsWithMicrophones()), everyFormat,
                                              ::testing::Values (44100.0, 48000.0)),
                          CaseName());

// One edition alone: the test expects four output channels and moves a source named "SourceRY".
INSTANTIATE_TEST_SUITE_P (Ambisonic, AmbisonicEditionPlugin,
                          ::testing::Combine (::testing::Values (hostedEdition ("Orvo3DA_stereoin")), everyFormat,
                                              ::testing::Values (44100.0, 48000.0)),
                          CaseName());
} // namespace
