/*
 * Checks that changing a response's sample rate keeps its timing and level. Each rate pair builds
 * a stereo buffer with one impulse per channel, resamples it, then compares length, peak positions
 * and sums with values derived from seconds.
 */
#include "CaseName.h"
#include "engine/ResponseResampler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct RateChange
{
    const char* name;
    double from;
    double to;
};

class ResponseResampling : public ::testing::TestWithParam<RateChange> {};

// Compares magnitudes, so the negative impulse is found too; on a tie the earliest index stays,
// and a silent channel gives 0.
int peakIndex (const juce::AudioBuffer<float>& audio, int channel)
{
    int peak = 0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (channel, i)) > std::abs (audio.getSample (channel, peak)))
            peak = i;
    return peak;
}

TEST_P (ResponseResampling, KeepsEveryArrivalsTimeAndLevel)
{
    // Two arrivals, one per channel: each lands where its time falls at the new rate, with the
    // same level over the band both rates carry.
    const auto& c = GetParam();
    constexpr double firstSeconds = 0.008, secondSeconds = 0.5;
    juce::AudioBuffer<float> response (2, static_cast<int> (0.6 * c.from));
    // A new AudioBuffer's samples are uninitialised, and leftovers would spoil the peaks and sums.
    response.clear();
    // Rounding to a whole sample shifts the arrival slightly: at 44100, 352.8 becomes 353, which
    // falls at 384.2 instead of 384 at 48000, within the tolerance of 1.
    response.setSample (0, juce::roundToInt (firstSeconds * c.from), 1.0f);
    response.setSample (1, juce::roundToInt (secondSeconds * c.from), -0.5f);

    const auto resampled = resampleResponse (response, c.from, c.to);
    EXPECT_NEAR (resampled.getNumSamples(), 0.6 * c.to, 1.0);
    EXPECT_NEAR (peakIndex (resampled, 0), firstSeconds * c.to, 1.0);
    EXPECT_NEAR (peakIndex (resampled, 1), secondSeconds * c.to, 1.0);

    // An arrival's sum is its level at low frequencies: the same at every rate.
    for (int channel = 0; channel < 2; ++channel)
    {
        double sum = 0.0;
        for (int i = 0; i < resampled.getNumSamples(); ++i)
            sum += resampled.getSample (channel, i);
        const double level = channel == 0 ? 1.0 : -0.5;
        // Dividing by the signed level holds both channels to the same relative error of 1 %.
        EXPECT_NEAR (sum / level, 1.0, 0.01) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, ResponseResampling,
                          ::testing::Values (RateChange { "down_48k_to_44k", 48000.0, 44100.0 },
                                             RateChange { "up_48k_to_96k", 48000.0, 96000.0 },
                                             RateChange { "down_96k_to_44k", 96000.0, 44100.0 },
                                             RateChange { "up_44k_to_48k", 44100.0, 48000.0 }),
                          CaseName());
} // namespace
