/*
 * Drives the stereo engine while its own threads are busy: new requests, a second preparation,
 * destruction and audio blocks arrive during a calculation. Each test first prepares the engine
 * with standard output captured, then sends requests through a helper that returns the lines the
 * restart wrote, which isOneRestart checks where their order matters. Captures must follow one
 * another without overlap, since GoogleTest allows one of standard output at a time. Finished
 * responses are judged by rendering an impulse, or by the running audio staying finite.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using Lines = std::vector<std::string>;

Lines calculateCapturing (BoxRoomIR& engine, const IrParameters& request)
{
    testing::internal::CaptureStdout();
    engine.calculate (request);
    return withoutDoneLines (splitLines (testing::internal::GetCapturedStdout()));
}

/** Order 24: busy for a while, in x indices short enough for the workers' stop time-out under
    ThreadSanitizer too. */
IrParameters heavyRequest (double sampleRate)
{
    auto request = defaultRequest (sampleRate, 3);
    request.damping = 0.15f;
    return request;
}

void prepareQuietly (BoxRoomIR& engine, double sampleRate)
{
    testing::internal::CaptureStdout();
    engine.initialize();
    engine.prepare (stereoSpec (sampleRate, 256));
    testing::internal::GetCapturedStdout();
}

TEST (EngineConcurrency, RequestsArrivingWhileWorkersRunRestartThemInOrder)
{
    BoxRoomIR engine (BoxRoomIR::Options { 4, 5 });
    prepareQuietly (engine, 48000.0);

    auto request = heavyRequest (48000.0);
    // The pauses grow from 0 to 110 ms, so the requests meet the workers at different stages,
    // while sourceX moves from 0.2 to 2.4 m inside the 3 m room. The first request finds nothing
    // to stop, which isOneRestart accepts too.
    for (int i = 0; i < 12; ++i)
    {
        request.sourceX = 0.2f + 0.2f * static_cast<float> (i);
        EXPECT_TRUE (isOneRestart (calculateCapturing (engine, request), 3)) << "request " << i;
        juce::Thread::sleep (i * 10);
    }

    auto light = defaultRequest (48000.0, 2);
    EXPECT_TRUE (isOneRestart (calculateCapturing (engine, light), 3));
    testing::internal::CaptureStdout();
    // The result is asserted only after the capture has ended: a failing ASSERT leaves the test at
    // once and would leave the capture open for the next test.
    const bool loaded = calculateAndWait (engine, light, 60000);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE (loaded);

    const auto out = impulseResponseOf (engine, 20000, 256);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (out.getMagnitude (0, 20000), 0.0f);
}

TEST (EngineConcurrency, RepreparationWhileThreadsRunTakesEffectWithTheNextRequest)
{
    BoxRoomIR engine (BoxRoomIR::Options { 3, 6 });
    prepareQuietly (engine, 48000.0);
    calculateCapturing (engine, heavyRequest (48000.0));

    prepareQuietly (engine, 44100.0);
    // Both values must hold straight after preparation, before another request. An option of 3
    // gives 2 workers here, as 4 gives 3 in the test above.
    EXPECT_EQ (engine.getHrtfSize(), 128);
    EXPECT_EQ (engine.getNumThreads(), 2);

    testing::internal::CaptureStdout();
    const bool loaded = calculateAndWait (engine, defaultRequest (44100.0, 3), 120000);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE (loaded);

    const auto out = impulseResponseOf (engine, 20000, 256);
    EXPECT_TRUE (allFinite (out));
    // Looks at channel 1 alone; the overload without a channel would also pass if only channel 0
    // sounded.
    EXPECT_GT (out.getMagnitude (1, 0, 20000), 0.0f);
}

TEST (EngineConcurrency, DestructionWhileCalculatingStopsEveryThreadFirst)
{
    // Heavy enough to be still calculating after the longest delay; destruction waits without
    // a time limit, so the size of one x index does not matter here.
    auto request = heavyRequest (48000.0);
    request.damping = 0.03f;

    for (int delayMs : { 0, 5, 50, 250 })
    {
        auto engine = std::make_unique<BoxRoomIR> (BoxRoomIR::Options { 4, delayMs });
        prepareQuietly (*engine, 48000.0);
        calculateCapturing (*engine, request);
        juce::Thread::sleep (delayMs);
        EXPECT_TRUE (engine->isCalculating()) << "destroyed mid-calculation after " << delayMs << " ms";

        // The counter is an unsigned 32-bit value, so the difference below stays right even if it
        // wraps in between.
        const auto start = juce::Time::getMillisecondCounter();
        engine.reset();
        // Workers notice a stop at their next x index, well within this hang guard.
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 30000u);
    }
}

TEST (EngineConcurrency, AudioKeepsFlowingWhileResponsesChange)
{
    BoxRoomIR engine (BoxRoomIR::Options { 3, 8 });
    prepareQuietly (engine, 48000.0);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 256);
        juce::Random noise (3);
        while (! stop)
        {
            // The engine writes its output into the same block, so fresh noise goes in each time;
            // otherwise the output would become the next input.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 256; ++i)
                    block.setSample (channel, i, noise.nextFloat() - 0.5f);
            engine.process (block);
            if (! std::isfinite (block.getMagnitude (0, 256)))
                finite = false;
        }
    });

    auto request = defaultRequest (48000.0, 0);
    for (int i = 0; i < 8; ++i)
    {
        request.reverbType = i % 4;
        request.listenerY = 0.5f + 0.3f * static_cast<float> (i);
        calculateCapturing (engine, request);
        juce::Thread::sleep (150);
    }
    // calculateAndWait would not do here: it calls process itself, which the audio thread is
    // already doing.
    ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 60000));
    juce::Thread::sleep (300);

    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());
}
} // namespace
