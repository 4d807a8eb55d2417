#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// A host that prepares again for larger blocks while a finished room waits for the audio
// thread (playback stopped, or the room finished meanwhile), then plays in real time.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int largerBlock = 4096;
constexpr int blocks = 40;

juce::AudioBuffer<float> noise (int length)
{
    juce::AudioBuffer<float> audio (BoxRoomIR::numChannels, length);
    juce::Random random (7);
    for (int i = 0; i < length; ++i)
        audio.setSample (0, i, random.nextFloat() - 0.5f);
    audio.copyFrom (1, 0, audio, 0, 0, length);
    return audio;
}

/** Renders the audio in place in blocks of `largerBlock`, at the pace of the audio, or offline. */
void render (BoxRoomIR& engine, juce::AudioBuffer<float>& audio, bool offline)
{
    engine.offline = offline;
    const auto blockDuration = std::chrono::microseconds (static_cast<long> (1e6 * largerBlock / sampleRate));
    auto due = std::chrono::steady_clock::now();
    for (int start = 0; start < audio.getNumSamples(); start += largerBlock)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), BoxRoomIR::numChannels, start, largerBlock);
        engine.process (block);
        if (! offline)
            std::this_thread::sleep_until (due += blockDuration);
    }
}

TEST (RepreparedWhileWaiting, ARoomWaitingForTheAudioThreadServesLargerBlocks)
{
    // Engines made one after another take turns between two phases of their far parts' periods:
    // both are played.
    for (int phase = 0; phase < 2; ++phase)
    {
        SCOPED_TRACE ("engine " + std::to_string (phase));
        BoxRoomIR engine { BoxRoomIR::Options { 3, 1 } };
        testing::internal::CaptureStdout();
        engine.initialize();
        engine.prepare (specFor<BoxRoomIR> (sampleRate, 512));
        auto request = defaultRequest (sampleRate, 3);
        request.damping = 0.1f; // a response of about half a second
        engine.calculate (request);
        // Finished and handed over while no block is processed: it waits for the audio thread.
        ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 20000));
        juce::Thread::sleep (500);
        ASSERT_TRUE (engine.hasPendingResponses());
        engine.prepare (specFor<BoxRoomIR> (sampleRate, static_cast<juce::uint32> (largerBlock)));

        auto realTime = noise (blocks * largerBlock);
        render (engine, realTime, false);
        EXPECT_EQ (engine.getMissedFarPartBlocks(), 0);

        // Prepared alike again, the same input offline, where every block waits for its far parts.
        engine.prepare (specFor<BoxRoomIR> (sampleRate, static_cast<juce::uint32> (largerBlock)));
        auto offline = noise (blocks * largerBlock);
        render (engine, offline, true);
        testing::internal::GetCapturedStdout();

        const float tolerance = 1e-5f * offline.getMagnitude (0, offline.getNumSamples());
        int wrong = 0;
        for (int channel = 0; channel < BoxRoomIR::numChannels; ++channel)
            for (int i = 0; i < offline.getNumSamples(); ++i)
                wrong += std::abs (realTime.getSample (channel, i) - offline.getSample (channel, i)) > tolerance ? 1 : 0;
        EXPECT_EQ (wrong, 0) << "samples of the real-time rendering unlike the offline one";
        EXPECT_GT (offline.getMagnitude (0, 20'000, offline.getNumSamples() - 20'000), 0.0f);
    }
}
} // namespace
