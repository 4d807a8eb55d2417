/*
 * Pins what a tick of ReverbAudioProcessor prints, which requests it passes on, and how ticks
 * behave beside a thread that keeps preparing. A tick serves the left loader and then the right
 * one, and an engine that accepts a changed request prints its start lines inside its loader's
 * lines. Tests that expect a calculation prepare the processor first, and wait for the responses
 * before they tick again.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<std::string>;

// Drops these entries wherever they stand, so that comparisons do not depend on how many were
// captured or where they fell.
Lines withoutDone (Lines lines)
{
    lines.erase (std::remove (lines.begin(), lines.end(), "Done"), lines.end());
    return lines;
}

// The "Start roomIRL.calculate" line appears even when nothing is computed, so it is no sign of a
// running engine. Only the thread lines are.
const Lines tickWithoutEngineLines { "In setIrLoader L", "Set parameters", "Start roomIRL.calculate in setIrLoaderL", "Finished",
                                     "In setIrLoader R", "Set parameters", "Start roomIRR.calculate in setIrLoaderR", "Finished" };

TEST (TimerRequests, BeforePreparationATickWritesItsLinesButNothingIsComputed)
{
    ReverbAudioProcessor processor;
    EXPECT_EQ (captureLines ([&] { processor.timerCallback(); }), tickWithoutEngineLines);
    EXPECT_EQ (processor.makeRequest (0).sampleRate, 0.0);
    EXPECT_FALSE (processor.roomIRL.isCalculating());
    EXPECT_EQ (processor.roomIRL.getProgress(), 0.0f);
}

TEST (TimerRequests, AfterPreparationEachEngineStartsBetweenItsLines)
{
    ReverbAudioProcessor processor;
    prepareQuietly (processor, 48000.0, 512);
    const int workers = processor.roomIRL.getNumThreads();

    Lines expected { "In setIrLoader L", "Set parameters", "Start roomIRL.calculate in setIrLoaderL" };
    // Appends one engine's start lines at the current end of expected, so the place of each call
    // sets the order. With two workers the full list has 8 + 2 x 3 = 14 lines.
    const auto addStarts = [&] {
        for (int i = 0; i < workers; ++i)
            expected.push_back ("Start box thread no " + std::to_string (i));
        expected.push_back ("Start direct path thread");
    };
    addStarts();
    expected.insert (expected.end(), { "Finished", "In setIrLoader R", "Set parameters", "Start roomIRR.calculate in setIrLoaderR" });
    addStarts();
    expected.push_back ("Finished");

    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), expected);
    // Without this wait the next tick could meet engines that are still calculating.
    ASSERT_TRUE (tickAndWaitForResponses (processor));
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), tickWithoutEngineLines)
        << "unchanged parameters restart nothing";
}

TEST (TimerRequests, WithUpdatesDisabledATickDoesNothing)
{
    ReverbAudioProcessor processor;
    prepareQuietly (processor, 48000.0, 512);
    processor.updateEnabled = false;
    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty());
    EXPECT_FALSE (processor.roomIRL.isCalculating());
    // True means that the request was new to the engine. The call itself hands the request over,
    // so it has to come after the other checks.
    EXPECT_TRUE (processor.roomIRL.setParameters (processor.makeRequest (0)))
        << "no request reached the engine";
}

TEST (TimerRequests, RequestsCarryPositionsTimesRoomSize)
{
    ReverbAudioProcessor processor;
    prepareQuietly (processor, 44100.0, 256);
    // Three different room sides, so that a position multiplied by the wrong one gives a wrong
    // product.
    setParameter (processor, "Room Size X", 3.0f);
    setParameter (processor, "Room Size Y", 8.0f);
    setParameter (processor, "Room Size Z", 2.0f);
    setParameter (processor, "ListenerX", 0.5f);
    setParameter (processor, "SourceRY", 0.9f);
    setParameter (processor, "SourceLZ", 0.1f);
    setParameter (processor, "Reverb type", 3.0f);
    setParameter (processor, "ListenerO", -120.0f);

    const auto left = processor.makeRequest (0);
    const auto right = processor.makeRequest (1);
    EXPECT_FLOAT_EQ (left.listenerX, 1.5f);
    // Values not set above keep their defaults: 0.25 x 8 = 2.0 here, and 0.7 x 2 = 1.4 for the
    // right source's height.
    EXPECT_FLOAT_EQ (left.listenerY, 0.25f * 8.0f);
    EXPECT_FLOAT_EQ (left.sourceX, 0.25f * 3.0f);
    EXPECT_FLOAT_EQ (left.sourceZ, 0.1f * 2.0f);
    EXPECT_FLOAT_EQ (right.sourceX, 0.75f * 3.0f);
    EXPECT_FLOAT_EQ (right.sourceY, 0.9f * 8.0f);
    EXPECT_FLOAT_EQ (right.sourceZ, 0.7f * 2.0f);
    EXPECT_EQ (left.reverbType, 3);
    EXPECT_FLOAT_EQ (left.listenerOrientation, -120.0f);
    EXPECT_FLOAT_EQ (left.damping, 0.25f);
    EXPECT_FLOAT_EQ (left.hfDamping, 0.05f);
    EXPECT_FLOAT_EQ (left.stereoWidth, 0.5f);
    EXPECT_EQ (left.sampleRate, 44100.0);

    setParameter (processor, "Reverb type", 1.0f);
    // No tick is needed in between, because makeRequest reads the parameters as they are at the
    // call.
    EXPECT_EQ (processor.makeRequest (0).reverbType, 1);
}

TEST (TimerRequests, AStateWithUpdateOffLoadedWithoutAnEditorKeepsRequestsFlowing)
{
    ReverbAudioProcessor source;
    // Stored as a parameter value, apart from the updateEnabled flag that holds back ticks in the
    // test above.
    setParameter (source, "Update", 0.0f);
    setParameter (source, "Damping", 0.5f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    ReverbAudioProcessor processor;
    prepareQuietly (processor, 48000.0, 512);
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    const auto lines = withoutDone (captureLines ([&] { processor.timerCallback(); }));
    // An idle tick never prints this line, so finding it shows that an engine started.
    EXPECT_NE (std::find (lines.begin(), lines.end(), "Start direct path thread"), lines.end());
}

TEST (TimerRequests, PreparationAndTicksFromTwoThreadsNeverOverlap)
{
    ReverbAudioProcessor processor;
    prepareQuietly (processor, 48000.0, 512);
    // Written by the host thread and read by this one, hence atomic.
    std::atomic<bool> done { false };

    testing::internal::CaptureStdout();
    std::thread host ([&] {
        // Alternates the rate and cycles the block size: 44100 with 256, 48000 with 320, 44100
        // with 384, 48000 with 256, and so on.
        for (int i = 0; i < 20; ++i)
            processor.prepareToPlay (i % 2 == 0 ? 44100.0 : 48000.0, 256 + 64 * (i % 3));
        done = true;
    });
    int ticks = 0;
    // Runs until the host thread is done, but for at least five ticks even if that thread finishes
    // early.
    while (! done || ticks < 5)
    {
        // Steps from 0.2 to 0.69 and starts over, so successive ticks carry different requests.
        setParameter (processor, "ListenerX", 0.2f + 0.01f * static_cast<float> (ticks % 50));
        processor.timerCallback();
        ++ticks;
    }
    // Has to precede the end of the scope: destroying a std::thread that is still joinable
    // terminates the program.
    host.join();
    testing::internal::GetCapturedStdout();

    const auto request = processor.makeRequest (0);
    // Either rate will do; what counts is that the request holds one that was really prepared.
    EXPECT_TRUE (request.sampleRate == 44100.0 || request.sampleRate == 48000.0);
    EXPECT_EQ (processor.processSpec.numChannels, 2u);
}
} // namespace
