#include "EditionTypes.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// A host that prepares the plug-in again at another rate keeps hearing the room in use,
// resampled, until the room computed at the new rate replaces it.

namespace
{
template <class Edition>
class RateChange : public ::testing::Test
{
protected:
    using Processor = EditionProcessor<Edition>;
    static constexpr int blockSize = 512;

    static int onset (const juce::AudioBuffer<float>& out)
    {
        const float peak = out.getMagnitude (0, 0, out.getNumSamples());
        int first = 0;
        while (std::abs (out.getSample (0, first)) < 0.1f * peak)
            ++first;
        return first;
    }

    static juce::AudioBuffer<float> impulse (int length)
    {
        juce::AudioBuffer<float> audio (Processor::Engine::numChannels, length);
        audio.clear();
        audio.setSample (0, 0, 1.0f);
        return audio;
    }

    Processor processor;
};

TYPED_TEST_SUITE (RateChange, EditionTypes, EditionName);

TYPED_TEST (RateChange, TheRoomInUsePlaysResampledFromTheFirstBlock)
{
    for (const double rate : { 96000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        typename TestFixture::Processor& processor = this->processor;
        prepareQuietly (processor, 48000.0, this->blockSize);
        ASSERT_TRUE (tickAndWaitForResponses (processor, this->blockSize));

        // Prepared at the new rate and played at the pace of the audio, with no timer tick: the
        // room held, at the new rate's speed.
        prepareQuietly (processor, rate, this->blockSize);
        const int length = static_cast<int> (0.3 * rate);
        auto held = this->impulse (length);
        processAtThePaceOfAudio (processor, held, this->blockSize);
        // The delay was drawn and rounded at the old rate: the kernel's offset and the jitter of
        // up to a millisecond are counted in its samples, and the onset may be a sample of it off.
        const int travel = travelSamples (processor, rate);
        const double scale = std::max (1.0, rate / 48000.0);
        const int oldSample = static_cast<int> (std::ceil (scale));
        EXPECT_GE (this->onset (held), travel - oldSample);
        EXPECT_LE (this->onset (held), travel + static_cast<int> ((10 + 0.001 * 48000.0 + 2) * scale) + oldSample);

        // The room computed at the new rate: the same late energy, but for the random delays that
        // every calculation draws for its reflections.
        ASSERT_TRUE (tickAndWaitForResponses (processor, this->blockSize));
        const auto computed = renderImpulse (processor, length, this->blockSize);
        const int lateFrom = static_cast<int> (0.05 * rate);
        for (int channel = 0; channel < computed.getNumChannels(); ++channel)
            EXPECT_NEAR (10.0 * std::log10 (held.getRMSLevel (channel, lateFrom, length - lateFrom)
                                            / computed.getRMSLevel (channel, lateFrom, length - lateFrom)) * 2.0,
                         0.0, 1.5)
                << "dB of late energy, channel " << channel;
    }
}
} // namespace
