#include "EditionTypes.h"
#include "RealtimeProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
/** Blocks of noise, each when the one before has been heard at 48 kHz, as a host that plays in
    real time sends them: a host far ahead of the clock lets the plug-in wait. */
void processNoise (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block, int blocks)
{
    juce::MidiBuffer midi;
    juce::Random random (1);
    auto due = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, random.nextFloat() - 0.5f);
        std::this_thread::sleep_until (due);
        processor.processBlock (block, midi);
        due += std::chrono::microseconds (block.getNumSamples() * 1'000'000LL / 48'000);
    }
}

template <class Edition>
class Realtime : public ::testing::Test {};

TYPED_TEST_SUITE (Realtime, EditionTypes, EditionName);

TYPED_TEST (Realtime, ProcessBlockNeitherAllocatesNorLocks)
{
    juce::ScopedJuceInitialiser_GUI juce;
    EditionProcessor<TypeParam> processor;
    constexpr int channels = EditionProcessor<TypeParam>::Engine::numChannels;

    testing::internal::CaptureStdout();
    processor.prepareToPlay (48000.0, 512);
    processor.timerCallback();
    const bool loaded = [&] {
        for (int i = 0; i < 3000; ++i, juce::Thread::sleep (10))
        {
            bool all = true;
            for (int source = 0; source < EditionProcessor<TypeParam>::numSources; ++source)
                all = all && processor.engine (source).getProgress() >= 1.0f;
            if (all)
                return true;
        }
        return false;
    }();
    // Blocks of the prepared size, smaller ones, and one that the host should not have sent.
    juce::AudioBuffer<float> block (channels, 512);
    juce::AudioBuffer<float> shortBlock (channels, 100);
    juce::AudioBuffer<float> longBlock (channels, 1500);
    longBlock.clear();
    juce::MidiBuffer midi;

    juce::Thread::sleep (500);
    processNoise (processor, block, 4); // collects the responses
    juce::Thread::sleep (500);
    processNoise (processor, block, 200); // the convolutions cross-fade over these
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE (loaded);

    RealtimeCounts counts;
    {
        RealtimeProbe probe;
        processNoise (processor, block, 50);
        processNoise (processor, shortBlock, 50);
        processor.processBlock (longBlock, midi);
        counts = probe.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    EXPECT_EQ (counts.locks, 0);
}

TYPED_TEST (Realtime, ProcessBlockNeitherAllocatesNorLocksWhileTheFirstResponsesArrive)
{
    juce::ScopedJuceInitialiser_GUI juce;
    EditionProcessor<TypeParam> processor;
    constexpr int channels = EditionProcessor<TypeParam>::Engine::numChannels;
    juce::AudioBuffer<float> block (channels, 512);

    testing::internal::CaptureStdout();
    processor.prepareToPlay (48000.0, 512);
    processNoise (processor, block, 4); // the first blocks allocate what they keep
    processor.timerCallback();

    // Blocks flow while the responses are handed over, loaded and switched to, and a while
    // after the last hand-over.
    const auto allHandedOver = [&] {
        for (int source = 0; source < EditionProcessor<TypeParam>::numSources; ++source)
            if (processor.engine (source).getProgress() < 1.0f)
                return false;
        return true;
    };
    RealtimeCounts counts;
    for (int i = 0, after = 0; i < 10000 && after < 300; ++i, juce::Thread::sleep (11))
    {
        RealtimeCounts step;
        {
            RealtimeProbe probe;
            processNoise (processor, block, 1);
            step = probe.counts();
        }
        counts.allocations += step.allocations;
        counts.frees += step.frees;
        counts.locks += step.locks;
        after += allHandedOver() ? 1 : 0;
    }
    testing::internal::GetCapturedStdout();

    ASSERT_TRUE (allHandedOver());
    EXPECT_GT (block.getMagnitude (0, 512), 0.0f) << "the room arrived";
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    EXPECT_EQ (counts.locks, 0);
}

TYPED_TEST (Realtime, TailQueryNeitherAllocatesNorLocks)
{
    // A host may ask for the tail on its audio thread, with updates running or held back.
    juce::ScopedJuceInitialiser_GUI juce;
    EditionProcessor<TypeParam> processor;
    testing::internal::CaptureStdout();
    processor.prepareToPlay (48000.0, 512);
    testing::internal::GetCapturedStdout();

    RealtimeCounts counts;
    double tails = 0.0;
    {
        RealtimeProbe probe;
        for (const bool updating : { true, false, true })
        {
            processor.updateEnabled = updating;
            tails += processor.getTailLengthSeconds();
        }
        counts = probe.counts();
    }
    EXPECT_GT (tails, 0.0);
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    EXPECT_EQ (counts.locks, 0);
}

TEST (RealtimeProbe, SeesLocksAndAllocations)
{
    // The probe sees what it should: a lock and an allocation outside processBlock.
    RealtimeProbe probe;
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    // Through volatile pointers, so that the compiler cannot drop the pair.
    void* (*volatile allocate) (size_t) = std::malloc;
    void (*volatile release) (void*) = std::free;
    release (allocate (64));
    EXPECT_GE (probe.counts().locks, 1);
    EXPECT_GE (probe.counts().allocations, 1);
    EXPECT_GE (probe.counts().frees, 1);
}
} // namespace
