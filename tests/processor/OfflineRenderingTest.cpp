#include "EditionTypes.h"
#include "EnergyWindows.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

// A host rendering offline runs faster than the timer and waits for nothing: the processor
// brings its engines up to date before each block.

namespace
{
template <class Edition>
class OfflineRendering : public ::testing::Test
{
protected:
    using Processor = EditionProcessor<Edition>;
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int length = 48000;

    void SetUp() override
    {
        offline.setNonRealtime (true);
        prepareQuietly (offline, sampleRate, blockSize);
    }

    /** Samples the first source's direct sound travels to the listener. */
    static int travelSamples (const Processor& processor) { return ::travelSamples (processor, sampleRate); }

    /** The same settings rendered in real time, once the timer's request has been computed
        and the convolutions have switched to its responses. */
    juce::AudioBuffer<float> settledInRealTime()
    {
        Processor processor;
        processor.apvts.replaceState (offline.apvts.copyState());
        prepareQuietly (processor, sampleRate, blockSize);
        EXPECT_TRUE (tickAndWaitForResponses (processor, blockSize));
        return renderImpulse (processor, length, blockSize);
    }

    /** The output carries the room: nothing before the direct sound, which arrives after the
        travel time (and a kernel's offset and the random delay), reflections after it. */
    static void expectRoom (const juce::AudioBuffer<float>& out, int travel)
    {
        const float peak = out.getMagnitude (0, 0, out.getNumSamples());
        ASSERT_GT (peak, 0.0f);
        int onset = 0;
        while (std::abs (out.getSample (0, onset)) < 0.1f * peak)
            ++onset;
        EXPECT_GE (onset, travel);
        EXPECT_LE (onset, travel + 10 + static_cast<int> (0.001 * sampleRate) + 2);
        EXPECT_LT (out.getMagnitude (0, 0, travel), 1e-3f * peak) << "nothing of the input comes through";
        const int reflections = onset + static_cast<int> (0.02 * sampleRate);
        EXPECT_GT (out.getMagnitude (0, reflections, 2400), 1e-2f * peak) << "reflections follow";
    }

    Processor offline;
};

TYPED_TEST_SUITE (OfflineRendering, EditionTypes, EditionName);

TYPED_TEST (OfflineRendering, FirstBlocksCarryTheRoomWhileTheMessageThreadIsBusy)
{
    // The host renders on its own thread; the message thread, this one, dispatches nothing.
    juce::AudioBuffer<float> first;
    testing::internal::CaptureStdout();
    std::thread host ([&] { first = renderImpulse (this->offline, this->length, this->blockSize); });
    host.join();
    testing::internal::GetCapturedStdout();

    this->expectRoom (first, this->travelSamples (this->offline));
    EXPECT_TRUE (sameEnergyInWindows (first, this->settledInRealTime(), 2400));
}

TYPED_TEST (OfflineRendering, AParameterChangedBetweenBlocksIsInTheNextBlock)
{
    // The host renders on the message thread itself.
    testing::internal::CaptureStdout();
    renderImpulse (this->offline, this->length, this->blockSize);
    setParameter (this->offline, "Room Size Y", 9.0f);
    const auto changed = renderImpulse (this->offline, this->length, this->blockSize);
    testing::internal::GetCapturedStdout();

    this->expectRoom (changed, this->travelSamples (this->offline));
    EXPECT_TRUE (sameEnergyInWindows (changed, this->settledInRealTime(), 2400));
}

TYPED_TEST (OfflineRendering, WithUpdatesHeldBackNothingIsRequestedButARunningCalculationIsWaitedFor)
{
    this->offline.updateEnabled = false;
    const auto held = renderImpulse (this->offline, this->length, this->blockSize);
    for (int channel = 0; channel < held.getNumChannels(); ++channel)
        EXPECT_EQ (held.getMagnitude (channel, 0, this->length), 0.0f) << "no request, no room";

    // A tick before the drag started the calculation; the offline block waits for it.
    this->offline.updateEnabled = true;
    testing::internal::CaptureStdout();
    this->offline.timerCallback();
    this->offline.updateEnabled = false;
    const auto out = renderImpulse (this->offline, this->length, this->blockSize);
    testing::internal::GetCapturedStdout();
    this->expectRoom (out, this->travelSamples (this->offline));
}

TYPED_TEST (OfflineRendering, InRealTimeTheBlocksBeforeTheFirstHandOverAreSilent)
{
    typename TestFixture::Processor processor;
    prepareQuietly (processor, this->sampleRate, this->blockSize);

    juce::AudioBuffer<float> noise (TestFixture::Processor::Engine::numChannels, this->length);
    juce::Random random (4);
    for (int channel = 0; channel < noise.getNumChannels(); ++channel)
        for (int i = 0; i < this->length; ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);
    processAtThePaceOfAudio (processor, noise, this->blockSize);
    for (int channel = 0; channel < noise.getNumChannels(); ++channel)
        EXPECT_EQ (noise.getMagnitude (channel, 0, this->length), 0.0f) << "silence, not the input";

    ASSERT_TRUE (tickAndWaitForResponses (processor, this->blockSize));
    this->expectRoom (renderImpulse (processor, this->length, this->blockSize), this->travelSamples (processor));
}
TYPED_TEST (OfflineRendering, AHostFarAheadOfTheClockGetsTheRoomWithoutATick)
{
    // A host exporting without saying so runs far ahead of the clock from its first block, before
    // the timer has handed on any request. Within the first 100 ms of audio nothing waits; beyond
    // it the room is asked for and waited for, so the export carries it long before its end.
    typename TestFixture::Processor processor;
    prepareQuietly (processor, this->sampleRate, this->blockSize);
    juce::AudioBuffer<float> noise (TestFixture::Processor::Engine::numChannels, 3 * this->length);
    juce::Random random (4);
    for (int channel = 0; channel < noise.getNumChannels(); ++channel)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);

    testing::internal::CaptureStdout();
    juce::MidiBuffer midi;
    for (int start = 0; start < noise.getNumSamples(); start += this->blockSize)
    {
        juce::AudioBuffer<float> block (noise.getArrayOfWritePointers(), noise.getNumChannels(), start,
                                        std::min (this->blockSize, noise.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
    testing::internal::GetCapturedStdout();

    const int withinMargin = static_cast<int> (0.09 * this->sampleRate);
    EXPECT_EQ (noise.getMagnitude (0, 0, withinMargin), 0.0f) << "no room before the host is far ahead";
    EXPECT_GT (noise.getMagnitude (0, 2 * this->length, this->length), 0.0f) << "the room in the last second";
}
} // namespace
