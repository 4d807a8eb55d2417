#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> noise (int numSamples, int seed)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (seed);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    return buffer;
}

void processInBlocks (ReverbAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        processor.processBlock (block, midi);
    }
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
        setParameter (processor, "SourceLY", 0.25f);
        setParameter (processor, "SourceRY", 0.25f);
        setParameter (processor, "Stereo Width", 1.0f);
        prepareQuietly (processor, 48000.0, 512);
        ASSERT_TRUE (tickAndWaitForResponses (processor));
        // The first block hands the responses over; the convolutions load them and cross-fade.
        auto silence = juce::AudioBuffer<float> (2, 48000);
        silence.clear();
        processInBlocks (processor, silence, 512);
        juce::Thread::sleep (500);
        processInBlocks (processor, silence, 512);
    }

    juce::AudioBuffer<float> render (float left, float right, int length = 24000)
    {
        juce::AudioBuffer<float> audio (2, length);
        audio.clear();
        audio.setSample (0, 0, left);
        audio.setSample (1, 0, right);
        processInBlocks (processor, audio, 512);
        return audio;
    }

    static double energy (const juce::AudioBuffer<float>& audio, int channel)
    {
        double sum = 0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += audio.getSample (channel, i) * audio.getSample (channel, i);
        return sum;
    }
};

TEST_F (ComputedProcessor, EachInputReachesTheOutputOnlyThroughItsOwnEngine)
{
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
    EXPECT_NEAR (quiet.getMagnitude (0, 24000) / full.getMagnitude (0, 24000), 3.162e-5f, 1e-6f);

    setParameter (processor, "Direct Level", 6.0f);
    setParameter (processor, "Reflections Level", 6.0f);
    const auto loud = render (1.0f, 1.0f);
    EXPECT_NEAR (loud.getMagnitude (0, 24000) / full.getMagnitude (0, 24000), 1.995f, 1e-3f);
}

/** Freshly prepared processors hold no responses yet and so render alike, block for block. */
struct TwoFreshProcessors : ::testing::Test
{
    ReverbAudioProcessor a, b;

    void SetUp() override
    {
        prepareQuietly (a, 44100.0, 256);
        prepareQuietly (b, 44100.0, 256);
    }
};

TEST_F (TwoFreshProcessors, BlockLongerThanPreparedIsRenderedInPieces)
{
    auto longBlock = noise (256 * 3 + 100, 1);
    auto pieces = longBlock;

    juce::MidiBuffer midi;
    a.processBlock (longBlock, midi);
    processInBlocks (b, pieces, 256);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < longBlock.getNumSamples(); ++i)
            ASSERT_EQ (longBlock.getSample (channel, i), pieces.getSample (channel, i)) << channel << ", " << i;
    EXPECT_LE (a.rightInput.getNumSamples(), 256) << "the copy of the right input never grew";
}

TEST_F (TwoFreshProcessors, EmptyAndFullBlocks)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> empty (2, 0);
    a.processBlock (empty, midi);

    auto full = noise (256, 2);
    auto same = full;
    a.processBlock (full, midi);
    b.processBlock (same, midi);
    EXPECT_GT (full.getMagnitude (0, 256), 0.0f);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (full.getSample (1, i), same.getSample (1, i));
    EXPECT_TRUE (midi.isEmpty());
}
} // namespace
