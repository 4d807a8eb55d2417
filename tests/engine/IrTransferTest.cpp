#include "ConvolutionTestSupport.h"
#include "EngineTestSupport.h"
#include "engine/IrTransfer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
TEST (IrTransfer, WatchesAtMostEightBuffers)
{
    IrTransfer transfer;
    EXPECT_EQ (transfer.setNumBuffers (12), 8);
    EXPECT_EQ (transfer.setNumBuffers (3), 8);
}

TEST (IrTransfer, BoundOfTheTwoDimensionalEnginesIsTwelve)
{
    IrTransfer transfer (12);
    EXPECT_EQ (transfer.setNumBuffers (16), 12);
    EXPECT_EQ (transfer.setNumBuffers (3), 12);
}

/** Twelve calculator buffers with distinct constant contents, and a convolution to load into;
    one transfer bounded to eight buffers and one to twelve. */
struct TransferFixture : ::testing::Test
{
    static constexpr int length = 64;

    std::array<juce::AudioBuffer<float>, 12> buffers;
    std::array<std::atomic<bool>, 12> busy {};
    std::array<std::atomic<bool>, 12> finished {};
    ConvolutionPath path;
    IrTransfer transfer;
    IrTransfer wideTransfer { 12 };

    void SetUp() override
    {
        for (size_t j = 0; j < buffers.size(); ++j)
        {
            finished[j] = true;
            buffers[j].setSize (2, length);
            for (int i = 0; i < length; ++i)
            {
                buffers[j].setSample (0, i, i == 2 ? static_cast<float> (j + 1) : 0.0f);
                buffers[j].setSample (1, i, i == 3 ? static_cast<float> (10 * (j + 1)) : 0.0f);
            }
        }
        path.prepare (44100.0, 64);
        for (auto* t : { &transfer, &wideTransfer })
        {
            t->setBuffers (buffers.data());
            t->setBusyFlags (busy.data());
            t->setFinishedFlags (finished.data());
            t->setConvolution (&path.convolution);
            t->setSampleRate (44100.0);
            t->setResponseRate (44100.0);
        }
    }

    void TearDown() override
    {
        transfer.stopThread (-1);
        wideTransfer.stopThread (-1);
    }

    /** What the convolution renders from an impulse after blocks have flowed for a while. */
    juce::AudioBuffer<float> responseInUse (IrTransfer& collector)
    {
        juce::AudioBuffer<float> block (2, 64);
        play (collector, block, false);
        juce::Thread::sleep (300); // a collected response would be prepared by now
        for (int i = 0; i < 200; ++i)
            play (collector, block, false);
        play (collector, block, true);
        return block;
    }

    void play (IrTransfer& collector, juce::AudioBuffer<float>& block, bool impulse)
    {
        block.clear();
        if (impulse)
        {
            block.setSample (0, 0, 1.0f);
            block.setSample (1, 0, 1.0f);
        }
        render (collector, block);
    }

    /** One block through the path, as the engine renders it: a response waiting is collected first. */
    void render (IrTransfer& collector, juce::AudioBuffer<float>& block)
    {
        if (path.convolution.canLoad())
            collector.loadPendingResponse();
        const auto position = path.input.getPosition();
        path.input.push (block.getReadPointer (0), block.getNumSamples());
        path.convolution.process (juce::dsp::AudioBlock<float> (block), position, 0.0);
    }

    /** The handed-over response, as the convolution renders it from an impulse once the audio
        thread has collected it and switched over to it (a cross-fade over the following blocks). */
    juce::AudioBuffer<float> loadedResponse()
    {
        EXPECT_TRUE (waitUntil ([&] { return transfer.isDone(); }, 5000));

        juce::AudioBuffer<float> block (2, 64);
        process (block, false);
        juce::Thread::sleep (300); // the convolution's loader prepares the response
        for (int i = 0; i < 200; ++i)
            process (block, false);
        process (block, true);
        return block;
    }

    void process (juce::AudioBuffer<float>& block, bool impulse)
    {
        block.clear();
        if (impulse)
        {
            block.setSample (0, 0, 1.0f);
            block.setSample (1, 0, 1.0f);
        }
        render (transfer, block);
    }
};

TEST_F (TransferFixture, SumsTheWatchedBuffersIntoTheFirstAndLoadsIt)
{
    transfer.setNumBuffers (7);
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return transfer.isDone(); }, 5000));

    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 1 + 2 + 3 + 4 + 5 + 6 + 7);
    EXPECT_FLOAT_EQ (buffers[0].getSample (1, 3), 10.0f * (1 + 2 + 3 + 4 + 5 + 6 + 7));
    EXPECT_FLOAT_EQ (buffers[7].getSample (0, 2), 8.0f) << "an unwatched buffer is left alone";
    EXPECT_FLOAT_EQ (buffers[1].getSample (0, 2), 2.0f) << "only the first buffer receives the sum";

    const auto response = loadedResponse();
    EXPECT_NEAR (response.getSample (0, 2), 28.0f, 1e-3f);
    EXPECT_NEAR (response.getSample (1, 3), 280.0f, 1e-2f);
    EXPECT_NEAR (response.getSample (1, 2), 0.0f, 1e-3f) << "each channel keeps its own response";
}

TEST_F (TransferFixture, WaitsForEveryFlagThenOneMorePoll)
{
    transfer.setNumBuffers (2);
    busy[1] = true;
    transfer.startThread();
    juce::Thread::sleep (700);
    EXPECT_FALSE (transfer.isDone());
    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 1.0f) << "nothing is summed while a flag is raised";

    const auto lowered = juce::Time::getMillisecondCounterHiRes();
    busy[1] = false;
    ASSERT_TRUE (waitUntil ([&] { return transfer.isDone(); }, 5000));
    const auto waited = juce::Time::getMillisecondCounterHiRes() - lowered;
    EXPECT_GE (waited, 190.0);
    EXPECT_LE (waited, 1500.0);
    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 3.0f);
}

TEST_F (TransferFixture, IdleFlagsLoadAfterOneSleep)
{
    transfer.setNumBuffers (1);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return transfer.isDone(); }, 5000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, 190.0);
    EXPECT_NEAR (loadedResponse().getSample (0, 2), 1.0f, 1e-4f) << "a single buffer is loaded unchanged";
}

TEST_F (TransferFixture, StopDuringTheWaitLoadsNothing)
{
    transfer.setNumBuffers (1);
    busy[0] = true;
    transfer.startThread();
    juce::Thread::sleep (300);
    EXPECT_TRUE (transfer.stopThread (2000));
    EXPECT_FALSE (transfer.isDone());
    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 1.0f);

    juce::AudioBuffer<float> block (2, 64);
    process (block, false);
    juce::Thread::sleep (300);
    for (int i = 0; i < 200; ++i)
        process (block, false);
    process (block, true);
    EXPECT_EQ (block.getSample (0, 2), 0.0f) << "no response was loaded";
}
TEST_F (TransferFixture, ResponseRenderedAtAnotherRateIsMadeForTheConvolutionsRate)
{
    // Rendered at 48 kHz for a convolution prepared at 44.1 kHz: the arrival at sample 2 comes
    // through resampled, at its level but for the part of the resampling kernel before the start.
    transfer.setNumBuffers (1);
    transfer.setResponseRate (48000.0);
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! transfer.isThreadRunning(); }, 5000));
    EXPECT_TRUE (transfer.isDone());
    ASSERT_TRUE (path.convolution.canLoad());
    EXPECT_TRUE (transfer.loadPendingResponse());
    const auto response = responseInUse (transfer);
    float sum = 0.0f;
    for (int i = 0; i < response.getNumSamples(); ++i)
        sum += response.getSample (0, i);
    EXPECT_NEAR (sum, 1.0f, 0.05f);
    EXPECT_GT (std::abs (response.getSample (0, 2)), 0.5f);
}

TEST_F (TransferFixture, HandsTheSameResponseOnAgainOnlyAfterTheRateChanged)
{
    // Switching to an equal response would only cross-fade to the same room with its history
    // lost: a dip in the sound.
    transfer.setNumBuffers (1);
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! transfer.isThreadRunning(); }, 5000));
    ASSERT_TRUE (transfer.loadPendingResponse());

    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! transfer.isThreadRunning(); }, 5000));
    EXPECT_TRUE (transfer.isDone());
    EXPECT_FALSE (transfer.hasPendingResponse()) << "the same sum is not handed on";

    buffers[0].setSample (0, 5, 0.5f);
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! transfer.isThreadRunning(); }, 5000));
    EXPECT_TRUE (transfer.hasPendingResponse()) << "another sum is";
    EXPECT_TRUE (transfer.loadPendingResponse());

    // After a preparation at another rate the response in use is a resampled one: the room
    // computed at the new rate replaces it, even where it sums the same.
    path.prepare (48000.0, 64);
    transfer.setSampleRate (48000.0);
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! transfer.isThreadRunning(); }, 5000));
    EXPECT_TRUE (transfer.hasPendingResponse());
}

TEST_F (TransferFixture, SumsNoMoreBuffersThanItsBound)
{
    transfer.setNumBuffers (12);
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return transfer.isDone(); }, 5000));
    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8);
    EXPECT_FLOAT_EQ (buffers[8].getSample (0, 2), 9.0f);
}

TEST_F (TransferFixture, TwelveBufferBoundSumsTwelveBuffers)
{
    wideTransfer.setNumBuffers (12);
    wideTransfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return wideTransfer.isDone(); }, 5000));
    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 78.0f);
    EXPECT_FLOAT_EQ (buffers[0].getSample (1, 3), 780.0f);
    EXPECT_NEAR (responseInUse (wideTransfer).getSample (0, 2), 78.0f, 1e-2f);
}

TEST_F (TransferFixture, SumOverACalculatorStoppedBeforeFinishingNeverReachesTheConvolution)
{
    // Every flag is low, as a calculator that lowers its flag when stopped leaves it, but the
    // second calculator did not finish its slice.
    transfer.setNumBuffers (3);
    finished[1] = false;
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return ! transfer.isThreadRunning(); }, 5000)) << "the hand-over ends by itself";

    EXPECT_FALSE (transfer.isDone());
    EXPECT_FLOAT_EQ (buffers[0].getSample (0, 2), 1.0f) << "nothing is summed";
    EXPECT_EQ (responseInUse (transfer).getSample (0, 2), 0.0f) << "no response was loaded";

    // The restarted calculator finishes; the next hand-over loads the complete sum.
    finished[1] = true;
    transfer.startThread();
    ASSERT_TRUE (waitUntil ([&] { return transfer.isDone(); }, 5000));
    EXPECT_NEAR (responseInUse (transfer).getSample (0, 2), 6.0f, 1e-3f);
}
} // namespace
