/*
 * Checks ReflectionsConvolution against a plain juce::dsp::Convolution holding the same response,
 * and checks when it rebuilds itself. Fixed-seed noise goes through both in the same sequence of
 * block sizes, and agree compares the outputs with a tolerance tied to the reference's peak. Other
 * tests prepare one object repeatedly with different block sizes and watch its head size, its
 * address and what it renders after a rebuild.
 */
#include "CaseName.h"
#include "engine/ReflectionsConvolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** A stereo response of decaying noise, different on both channels. */
juce::AudioBuffer<float> decayingNoise (int length)
{
    juce::AudioBuffer<float> response (2, length);
    juce::Random random (3);
    // One generator fills the channels one after the other, which is what makes them differ. The
    // envelope falls from 1 to about exp (-5) = 0.007 at the end.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            response.setSample (channel, i, (random.nextFloat() - 0.5f) * std::exp (-5.0f * static_cast<float> (i) / static_cast<float> (length)));
    return response;
}

juce::dsp::ProcessSpec stereo (juce::uint32 blockSize) { return { sampleRate, blockSize, 2 }; }

/** Feeds `length` samples of noise (other on each channel) through the convolution in blocks
    that cycle through `blockSizes` and returns its output. */
juce::AudioBuffer<float> render (juce::dsp::Convolution& convolution, int length, const std::vector<int>& blockSizes)
{
    // The fixed seed gives each call the same input, so outputs of two convolutions can be
    // compared sample by sample.
    juce::AudioBuffer<float> signal (2, length);
    juce::Random random (4);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            signal.setSample (channel, i, random.nextFloat() - 0.5f);

    size_t next = 0;
    for (int start = 0; start < length;)
    {
        // The last block is cut to what is left of the signal. Block sizes must be positive, or
        // start would not advance.
        const int n = std::min (blockSizes[next++ % blockSizes.size()], length - start);
        // The block is a view into signal, so the convolution overwrites the input in place and
        // signal ends up holding the output.
        juce::dsp::AudioBlock<float> block (signal.getArrayOfWritePointers(), 2, static_cast<size_t> (start), static_cast<size_t> (n));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        start += n;
    }
    return signal;
}

/** Whether two renderings agree within `relative` of the reference's peak. */
::testing::AssertionResult agree (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference, float relative)
{
    // Scaled by the peak across both channels: a peak of 10 with relative 3e-6 allows 3e-5 on any
    // sample, quiet ones included.
    const float tolerance = relative * reference.getMagnitude (0, reference.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < reference.getNumSamples(); ++i)
            if (std::abs (actual.getSample (channel, i) - reference.getSample (channel, i)) > tolerance)
                return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": " << actual.getSample (channel, i)
                                                     << " against " << reference.getSample (channel, i) << " (tolerance " << tolerance << ")";
    return ::testing::AssertionSuccess();
}

struct AgreementCase
{
    const char* name;
    int responseLength;
    juce::uint32 maximumBlockSize;
    std::vector<int> blockSizes; ///< what the host sends, in turn
};

class ReflectionsConvolutionAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P (ReflectionsConvolutionAgreement, RendersWhatUniformPartitionsRender)
{
    const auto& c = GetParam();
    const auto response = decayingNoise (c.responseLength);
    // The signal outlasts the response by 20000 samples, so even the response's last samples
    // contribute to the output.
    const int length = c.responseLength + 20000;

    juce::dsp::Convolution uniform;
    // Loaded before prepare, so that the response is in place for the first block processed.
    // Trimming and normalising are off because either would change the samples being compared. The
    // load takes its buffer by move, hence the copy.
    uniform.loadImpulseResponse (juce::AudioBuffer<float> (response), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                 juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    uniform.prepare (stereo (c.maximumBlockSize));

    ReflectionsConvolution reflections;
    reflections.prepare (stereo (c.maximumBlockSize), &response, sampleRate);
    // An object that was not prepared reports a head of 0, so this confirms that the split is in
    // place before its output is judged.
    ASSERT_GT (reflections.getHeadSize(), 0);

    EXPECT_TRUE (agree (render (reflections.get(), length, c.blockSizes), render (uniform, length, c.blockSizes), 3e-6f));
}

// The uneven case mixes full blocks with shorter ones, down to 7 samples. The last response, at
// 3000 samples, is shorter than even the smallest head of 8192.
INSTANTIATE_TEST_SUITE_P (
    Responses, ReflectionsConvolutionAgreement,
    ::testing::Values (AgreementCase { "long_full_blocks", 200'000, 512, { 512 } },
                       AgreementCase { "long_uneven_blocks", 200'000, 480, { 480, 100, 480, 7, 333 } },
                       AgreementCase { "long_short_blocks", 120'000, 64, { 64 } },
                       AgreementCase { "short_within_the_head", 3'000, 512, { 512, 200 } }),
    CaseName());

TEST (ReflectionsConvolution, IsRebuiltWhenTheBlockSizeAsksForAnotherHead)
{
    const auto response = decayingNoise (30'000);
    ReflectionsConvolution reflections;
    // Taken before the first prepare, so the check at the end covers all the rebuilds in between.
    auto* const address = &reflections.get();
    EXPECT_EQ (reflections.getHeadSize(), 0);

    struct Preparation
    {
        juce::uint32 blockSize;
        bool rebuilt;
        int head;
    };
    // Heads of 16 blocks, at least 8192 samples.
    for (const auto& step : { Preparation { 512, true, 8192 }, Preparation { 512, false, 8192 }, Preparation { 256, false, 8192 },
                              Preparation { 2048, true, 32768 }, Preparation { 1000, true, 16384 }, Preparation { 64, true, 8192 } })
    {
        // The steps share one object, so whether a rebuild is due depends on the head left by the
        // step before. 256 * 16 = 4096 is raised to 8192, which is already in use, so nothing is
        // rebuilt; 1000 * 16 = 16000 rounds up to 16384 and replaces 32768.
        EXPECT_EQ (reflections.prepare (stereo (step.blockSize), &response, sampleRate), step.rebuilt) << step.blockSize;
        EXPECT_EQ (reflections.getHeadSize(), step.head) << step.blockSize;
    }
    EXPECT_EQ (&reflections.get(), address) << "the hand-over's pointer stays valid";
}

TEST (ReflectionsConvolution, RebuiltConvolutionRendersTheResponseInUseFromItsFirstBlock)
{
    const auto response = decayingNoise (30'000);
    ReflectionsConvolution reflections;
    // A block of 2048 gives a head of 32768 and a block of 256 one of 8192, so the second call has
    // to rebuild.
    reflections.prepare (stereo (2048), &response, sampleRate);
    ASSERT_TRUE (reflections.prepare (stereo (256), &response, sampleRate));

    // 160 blocks of 256 samples, longer than the response, so the silence after its end is
    // compared as well.
    juce::AudioBuffer<float> impulse (2, 40'960);
    impulse.clear();
    // A unit impulse at sample 0 of each channel makes the output the response itself, without
    // added delay.
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    for (int start = 0; start < impulse.getNumSamples(); start += 256)
    {
        juce::dsp::AudioBlock<float> block (impulse.getArrayOfWritePointers(), 2, static_cast<size_t> (start), 256);
        reflections.get().process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    juce::AudioBuffer<float> expected (2, impulse.getNumSamples());
    expected.clear();
    for (int channel = 0; channel < 2; ++channel)
        expected.copyFrom (channel, 0, response, channel, 0, response.getNumSamples());
    EXPECT_TRUE (agree (impulse, expected, 3e-6f));
}

TEST (ReflectionsConvolution, RebuiltWithoutAResponseStartsAsJucesConvolutionDoes)
{
    // Without a response JUCE's convolution starts with its unit impulse, as at construction.
    const auto response = decayingNoise (30'000);
    ReflectionsConvolution reflections;
    reflections.prepare (stereo (512), &response, sampleRate);
    // The larger block doubles the head from 8192 to 16384. That forces the rebuild during which
    // no response is at hand.
    ASSERT_TRUE (reflections.prepare (stereo (1024), nullptr, sampleRate));
    EXPECT_EQ (reflections.get().getCurrentIRSize(), 1);
}

class HeadSize : public ::testing::TestWithParam<int> {};

TEST_P (HeadSize, IsAPowerOfTwoNeverShorterThanTheBlock)
{
    const auto block = static_cast<juce::uint32> (GetParam());
    const int head = ReflectionsConvolution::headSizeFor (block);
    EXPECT_GE (head, static_cast<int> (block));
    EXPECT_TRUE (juce::isPowerOfTwo (head)) << head;
}

// 100, 441 and 1000 are not powers of two, so the rounding is exercised along with sizes that
// already fit.
INSTANTIATE_TEST_SUITE_P (Blocks, HeadSize, ::testing::Values (1, 32, 64, 100, 441, 512, 1000, 2048, 4096, 8192, 16384), CaseName());
} // namespace
