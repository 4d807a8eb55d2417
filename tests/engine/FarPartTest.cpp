/*
 * Compares the partitioned far part of a convolution with JUCE's own convolution of the same
 * response and input. The first test drives the input ring, worker thread and prepared response by
 * hand, waiting for the worker before each block, so that timing can't affect the result. The
 * second runs the whole convolution path and makes the worker too slow for a while, to see that
 * lost periods are counted and that the output recovers.
 */
#include "CaseName.h"
#include "ConvolutionTestSupport.h"
#include "engine/FarPartLayout.h"
#include "engine/PreparedResponse.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
constexpr double sampleRate = 48000.0;

/** The response's far part alone: the response without its head. */
juce::AudioBuffer<float> withoutHead (const juce::AudioBuffer<float>& response, int headLength)
{
    // The head is silenced in a copy rather than cut off, so the far part keeps its delay within
    // the response.
    juce::AudioBuffer<float> far (response);
    for (int channel = 0; channel < 2; ++channel)
        far.clear (channel, 0, std::min (headLength, far.getNumSamples()));
    return far;
}

struct FarPartCase
{
    const char* name;
    int responseLength;
    // Used in turn and repeated until the input ends; the largest one decides the head length.
    BlockSizes blocks;
};

class FarPartAlone : public ::testing::TestWithParam<FarPartCase> {};

TEST_P (FarPartAlone, RendersWhatJucesConvolutionRendersBeyondTheHead)
{
    // Without the head's convolution, blocks of any size cost the audio thread next to
    // nothing: here every response is rendered whole, down to blocks of one sample.
    const auto& c = GetParam();
    const auto response = decayingNoise (c.responseLength);
    // The longest block sets the head: 4096 samples for single-sample blocks, 6144 once a block of
    // 2048 occurs.
    const int headLength = FarPartLayout::headLengthFor (*std::max_element (c.blocks.begin(), c.blocks.end()), sampleRate);
    const auto input = noiseInput (c.responseLength + 12'000);
    const auto expected = juceConvolution (withoutHead (response, headLength), input, sampleRate);

    FarPartInput farPartInput;
    FarPartWorker worker (farPartInput);
    FarPartStream stream;
    // The stream, the head and the current response are all set up before the worker starts, so
    // its thread finds them complete.
    worker.addStream (stream);
    auto prepared = PreparedResponse::build (response, sampleRate, [] { return false; });
    prepared->copyHead (headLength);
    prepared->restart (0, 48);
    stream.current = prepared.get();
    worker.start();

    juce::AudioBuffer<float> output (2, input.getNumSamples());
    output.clear();
    size_t next = 0;
    bool allReady = true;
    for (int start = 0; start < input.getNumSamples();)
    {
        const int n = std::min (c.blocks[next++ % c.blocks.size()], input.getNumSamples() - start);
        // The wait comes before this block is pushed, so it can end only if the periods due depend
        // on earlier input alone. The head length provides for that.
        while (! prepared->isReadyBefore (start + n))
            juce::Thread::yield();
        farPartInput.push (input.getReadPointer (0, start), n);
        float* channels[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
        // The call stands to the left of &&, so that one block that wasn't ready doesn't stop
        // later blocks from being rendered.
        allReady = prepared->addFarPart (channels, start, n, nullptr) && allReady;
        stream.readPosition = start + n;
        start += n;
    }
    worker.stop();

    EXPECT_TRUE (allReady);
    EXPECT_EQ (prepared->getLostPeriods(), 0);
    EXPECT_TRUE (agree (output, expected, 2e-5f));
}

#if ORVO_HEAVY_TESTS
INSTANTIATE_TEST_SUITE_P (HeaviestRooms, FarPartAlone,
                          ::testing::Values (FarPartCase { "heaviest_3D_single_samples", 950'000, { 1 } },
                                             FarPartCase { "heaviest_2D_single_samples", 3'100'000, { 1 } },
                                             FarPartCase { "heaviest_2D_varying_blocks", 3'100'000, { 480, 1, 4096, 64, 333 } }),
                          CaseName());
#endif

// 150,000 samples reach past 131,072, where the last level of the layout begins, so partitions of
// every size take part.
INSTANTIATE_TEST_SUITE_P (Responses, FarPartAlone,
                          ::testing::Values (FarPartCase { "default_room_single_samples", 12'000, { 1 } },
                                             FarPartCase { "three_levels_single_samples", 150'000, { 1 } },
                                             FarPartCase { "three_levels_varying_blocks", 150'000, { 480, 1, 2048, 7, 64 } }),
                          CaseName());

TEST (FarPart, ThatFallsBehindIsLeftOutCountedAndRecovers)
{
    // The far part's thread sleeps after every step while the host rushes on for longer than
    // the input ring holds: periods are left out and counted, the output stays finite, and
    // once the thread keeps up again, the output is exact as soon as the lost input has passed
    // through the response.
    constexpr int responseLength = 150'000;
    constexpr int rushed = 15 * 48'000;
    const auto response = decayingNoise (responseLength);
    auto signal = noiseInput (2 * 48'000 + rushed + 2 * responseLength);
    // Rendered first, because the path then overwrites the signal with its output.
    const auto expected = juceConvolution (response, signal, sampleRate);

    ConvolutionPath path;
    // Atomic because the test switches it while the worker's hook reads it.
    std::atomic<bool> slow { false };
    path.worker.setStepHook ([&slow] {
        if (slow)
            juce::Thread::sleep (20);
    });
    path.prepare (sampleRate, 4096);
    path.useNow (response);

    // The rush covers samples 96,000 to 816,000; another 300,000 follow, twice the response's
    // length.
    const int rushFrom = 2 * 48'000, rushTo = rushFrom + rushed;
    path.render (signal, 0, rushFrom, { 4096 }, Pace::hostWaits);
    EXPECT_EQ (path.convolution.getMissedBlocks(), 0);
    EXPECT_TRUE (agree (signal, expected, 2e-5f, 0, rushFrom)) << "exact before it falls behind";

    slow = true;
    path.render (signal, rushFrom, rushTo, { 4096 }, Pace::hostRushes);
    slow = false;
    // Read after the rush as the baseline: the count must stay at this value through the last
    // stretch.
    const int missed = path.convolution.getMissedBlocks();
    EXPECT_GT (missed, 0);

    path.render (signal, rushTo, signal.getNumSamples(), { 4096 }, Pace::hostWaits);
    EXPECT_EQ (path.convolution.getMissedBlocks(), missed) << "none missed once it keeps up";
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (signal.getSample (channel, i))) << i;

    // Input lost up to sample 816,000 can sound for 150,000 samples more, so the comparison starts
    // at 966,000.
    EXPECT_TRUE (agree (signal, expected, 2e-5f, signal.getNumSamples() - responseLength)) << "exact once the lost input has passed";
}
} // namespace
