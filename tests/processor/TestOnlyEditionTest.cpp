/*
 * Defines a set of edition settings, instantiates EditionProcessor with them and follows the
 * result from parameters to sound and editor window. The processor takes its engine type, bus
 * layouts, parameters, requests and window from the settings struct. The test prepares, ticks once
 * to start the calculation, polls until the engine reports full progress, and then sends impulses
 * to measure when the direct sound arrives.
 */
#include "editions/stereo2d/BoxRoomIR2D.h"
#include "editions/stereo2d/RequestReader2D.h"
#include "engine/EditionProcessorImpl.h"
#include "engine/ParameterRows.h"

#include <gtest/gtest.h>

// An edition that exists only here: one mono source on the 2D engine, without heights, built from
// the shared pieces alone. That it loads, requests and renders shows that an edition is settings.

namespace
{
// Has no instance state: the processor template reaches everything through the type, so the
// members are static or type names.
struct TestOnlyEdition
{
    using Engine = BoxRoomIR2D;
    static constexpr int numSources = 1;
    static constexpr const char* processorName = "Test-only mono edition";
    static constexpr bool tracesRequests = false;
    static constexpr std::array<const char*, 1> sourceSides { "" };

    static juce::AudioChannelSet inputChannels() { return juce::AudioChannelSet::mono(); }
    static juce::AudioChannelSet outputChannels() { return juce::AudioChannelSet::stereo(); }

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
    {
        using namespace ParameterRows;
        // The source rows are copies of the listener's row under new names and defaults, 0.5
        // across and 0.75 along. The list has fourteen rows, the count that the test expects.
        return makeLayout ({ roomSizeX, roomSizeY, listenerX, listenerY, listenerO, listenerX.named ("SourceX").withDefault (0.5f),
                             listenerX.named ("SourceY").withDefault (0.75f), damping, hfDamping, stereoWidth, directLevel,
                             reflectionsLevel, reverbType, update });
    }

    // The source index is ignored because there is one source. The two IDs have to match the names
    // given in createParameterLayout.
    static IrParameters2D makeRequest (const juce::AudioProcessorValueTreeState& parameters, int, double sampleRate)
    {
        return RequestReader2D::makeRequest (parameters, { "SourceX", "SourceY" }, sampleRate);
    }

    static void afterPreparation() {}

    static EditorDescription window()
    {
        using namespace WindowColours;
        EditorDescription description;
        description.knobRow = { { "Room Size X", room }, { "Room Size Y", room }, { "Damping", damping } };
        description.listener.height = false;
        description.sources = { { "Source", source, false } };
        description.knobsHeldWhileBusy = { "Room Size X", "Room Size Y" };
        description.width = 550;
        return description;
    }
};
} // namespace

// Explicit instantiation compiles all members of the template for this edition, not just those the
// test calls. It has to stand outside the unnamed namespace, in a scope that encloses the
// template.
template class EditionProcessor<TestOnlyEdition>;

namespace
{
TEST (TestOnlyEdition, IsBuiltFromTheSharedPiecesAndRendersItsRoom)
{
    EditionProcessor<TestOnlyEdition> processor;
    EXPECT_EQ (processor.getParameters().size(), 14);
    EXPECT_EQ (processor.getName(), "Test-only mono edition");

    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add (juce::AudioChannelSet::mono());
    monoToStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.isBusesLayoutSupported (monoToStereo));
    // The copy keeps the stereo output, so the refusal can only be due to the input.
    auto stereo = monoToStereo;
    stereo.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    EXPECT_FALSE (processor.isBusesLayoutSupported (stereo));

    testing::internal::CaptureStdout();
    processor.prepareToPlay (48000.0, 512);
    processor.timerCallback();
    bool loaded = false;
    // Waits up to 3000 x 10 ms, about 30 seconds, and stops early once the response is complete.
    for (int i = 0; i < 3000 && ! loaded; ++i, juce::Thread::sleep (10))
        loaded = processor.roomIR.getProgress() >= 1.0f;

    // The block carries the mono input on channel 0; the engine renders both channels from it.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> out (2, 24000);
    out.clear();
    // The pauses between rounds give the processor time to take up the new response. Each round
    // clears the buffer, so only the last one is measured.
    for (int round = 0; round < 3; ++round, juce::Thread::sleep (300))
    {
        out.clear();
        out.setSample (0, 0, 1.0f);
        for (int start = 0; start < out.getNumSamples(); start += 512)
        {
            // A view into out rather than a copy, so the processor writes its result straight
            // back. 24000 samples make 46 blocks of 512 and a last one of 448.
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, std::min (512, out.getNumSamples() - start));
            processor.processBlock (block, midi);
        }
    }
    testing::internal::GetCapturedStdout();
    // Asserted only after the capture has ended, because a failed assertion leaves the test at
    // once and would keep stdout captured.
    ASSERT_TRUE (loaded);

    // The source 0.5 x 4.7 m straight ahead: the direct sound after the travel time and the
    // kernel's 10 samples, the same on both channels of the "MS with Cardio" pair.
    const int travel = static_cast<int> (std::round (0.5 * 4.7 * 0.0029412 * 48000.0));
    // Finds the first sample that reaches a tenth of the channel's own peak. A silent channel has
    // threshold 0 and gives index 0, which fails the lower bound below.
    const auto firstAbove = [&out] (int channel) {
        const float threshold = 0.1f * out.getMagnitude (channel, 0, out.getNumSamples());
        for (int i = 0; i < out.getNumSamples(); ++i)
            if (std::abs (out.getSample (channel, i)) >= threshold)
                return i;
        return -1;
    };
    for (int channel = 0; channel < 2; ++channel)
    {
        // travel is 0.5 x 4.7 x 0.0029412 x 48000 = 331.8, rounded to 332, so the sound has to
        // arrive between samples 341 and 391.
        EXPECT_GE (firstAbove (channel), travel + 10 - 1) << "channel " << channel;
        EXPECT_LE (firstAbove (channel), travel + 10 + 48 + 1) << "channel " << channel;
    }
    EXPECT_NEAR (out.getRMSLevel (0, 0, out.getNumSamples()), out.getRMSLevel (1, 0, out.getNumSamples()),
                 0.05f * out.getRMSLevel (0, 0, out.getNumSamples()));

    // Its window comes from its description alone.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 550);
    EXPECT_EQ (editor->getHeight(), 480);
}
} // namespace
