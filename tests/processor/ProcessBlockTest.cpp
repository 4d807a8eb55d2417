/*
 * Feeds audio through the stereo processor and judges the samples that come out. The fixture
 * places the sources, prepares the processor and waits for its responses before a test body runs;
 * the tests then compare renderings made with different inputs, levels or block lengths. The last
 * test skips that wait, to see what a processor without a room puts out.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The seed fixes the sequence, so a failure can be repeated. Samples lie from -0.5 up to, but not
// including, 0.5.
juce::AudioBuffer<float> noise (int numSamples, int seed)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (seed);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

/** A processor whose responses have been computed, with the sources apart: the left source
    beside the listener at the room's left wall, the right one at its right wall, picked up by
    the widest "XY" pair. */
struct ComputedProcessor : ::testing::Test
{
    ReverbAudioProcessor processor;

    void SetUp() override
    {
        setParameter (processor, "Reverb type", 0.0f);
        setParameter (processor, "SourceLX", 0.05f);
        setParameter (processor, "SourceRX", 0.95f);
        // 0.25 is also the default "ListenerY", so both sources are level with the listener and
        // differ only in being left or right of it.
        setParameter (processor, "SourceLY", 0.25f);
        setParameter (processor, "SourceRY", 0.25f);
        setParameter (processor, "Stereo Width", 1.0f);
        prepareQuietly (processor, 48000.0, 512);
        // A fatal failure in SetUp keeps the test body from running, so no test judges a processor
        // that has no responses yet.
        ASSERT_TRUE (tickAndWaitForResponses (processor));
    }

    juce::AudioBuffer<float> render (float left, float right, int length = 24000)
    {
        return renderImpulsePair (processor, left, right, length);
    }
};

TEST_F (ComputedProcessor, EachInputReachesTheOutputOnlyThroughItsOwnEngine)
{
    // The path is linear, so the output for both inputs must equal the sum of the outputs for each
    // alone, sample by sample.
    const auto leftOnly = render (1.0f, 0.0f);
    const auto rightOnly = render (0.0f, 1.0f);
    const auto both = render (1.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < both.getNumSamples(); ++i)
            ASSERT_NEAR (both.getSample (channel, i), leftOnly.getSample (channel, i) + rightOnly.getSample (channel, i), 1e-4f);

    // The direct sound alone shows which engine rendered which input.
    setParameter (processor, "Reflections Level", -90.0f);
    const auto leftDirect = render (1.0f, 0.0f);
    const auto rightDirect = render (0.0f, 1.0f);
    EXPECT_GT (energy (leftDirect, 0), 10.0 * energy (leftDirect, 1)) << "the left source sits on the left";
    EXPECT_GT (energy (rightDirect, 1), 10.0 * energy (rightDirect, 0)) << "the right source sits on the right";
}

TEST_F (ComputedProcessor, LevelsScaleTheirPaths)
{
    const auto full = render (1.0f, 1.0f);
    setParameter (processor, "Direct Level", -90.0f);
    setParameter (processor, "Reflections Level", -90.0f);
    const auto quiet = render (1.0f, 1.0f);
    // -90 dB is a factor of 10^(-90 / 20), about 3.162e-5, and +6 dB below is 10^(6 / 20), about
    // 1.995. Both levels move together, so the mix keeps its shape and the peaks alone give the
    // factor.
    EXPECT_NEAR (quiet.getMagnitude (0, 24000) / full.getMagnitude (0, 24000), 3.162e-5f, 1e-6f);

    setParameter (processor, "Direct Level", 6.0f);
    setParameter (processor, "Reflections Level", 6.0f);
    const auto loud = render (1.0f, 1.0f);
    EXPECT_NEAR (loud.getMagnitude (0, 24000) / full.getMagnitude (0, 24000), 1.995f, 1e-3f);
}

TEST_F (ComputedProcessor, BlockLongerThanPreparedIsRenderedInPieces)
{
    // 1636 samples: three full pieces of the prepared 512 and a remainder of 100, so the short
    // last piece is covered too.
    const auto input = noise (512 * 3 + 100, 1);
    auto longBlock = input;
    juce::MidiBuffer midi;
    processor.processBlock (longBlock, midi);

    // Two seconds of silence let the room and the high-pass die away completely.
    juce::AudioBuffer<float> silence (2, 96000);
    silence.clear();
    processInBlocks (processor, silence, 512);

    // The same input again, now cut up by the caller. A tail left from the long block would be
    // added to this output and spoil the comparison.
    auto pieces = input;
    processInBlocks (processor, pieces, 512);

    const float peak = longBlock.getMagnitude (0, longBlock.getNumSamples());
    ASSERT_GT (peak, 0.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < longBlock.getNumSamples(); ++i)
            ASSERT_NEAR (longBlock.getSample (channel, i), pieces.getSample (channel, i), 1e-3f * peak) << channel << ", " << i;
    EXPECT_LE (processor.rightInput.getNumSamples(), 512) << "the copy of the right input never grew";
}

TEST (FreshProcessor, RendersSilenceForEmptyAndFullBlocksUntilItHasARoom)
{
    ReverbAudioProcessor processor;
    prepareQuietly (processor, 44100.0, 256);

    juce::MidiBuffer midi;
    // A block of no samples must be accepted even before there is a room.
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);

    auto full = noise (256, 2);
    processor.processBlock (full, midi);
    EXPECT_EQ (full.getMagnitude (0, 256), 0.0f) << "no room yet: nothing of the input comes through";
    EXPECT_TRUE (midi.isEmpty());
}
} // namespace
