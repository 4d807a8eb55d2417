#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

/** Compares two renderings of one room by the energy of each channel in consecutive windows of
    `windowLength` samples. Two calculations of a room differ in the random delays of its images,
    which move single reflections but hardly the energy of a window. Windows quieter in both
    renderings than `floorDb` below the channel's loudest window are left out. */
inline ::testing::AssertionResult sameEnergyInWindows (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                                                       int windowLength, double toleranceDb = 1.0, double floorDb = -20.0)
{
    if (actual.getNumChannels() != expected.getNumChannels())
        return ::testing::AssertionFailure() << actual.getNumChannels() << " channels against " << expected.getNumChannels();

    const int length = std::min (actual.getNumSamples(), expected.getNumSamples());
    if (length < windowLength)
        return ::testing::AssertionFailure() << "shorter than one window";
    const auto energies = [&] (const juce::AudioBuffer<float>& audio, int channel) {
        std::vector<double> result;
        for (int start = 0; start + windowLength <= length; start += windowLength)
        {
            double sum = 0.0;
            for (int i = start; i < start + windowLength; ++i)
                sum += static_cast<double> (audio.getSample (channel, i)) * audio.getSample (channel, i);
            result.push_back (sum);
        }
        return result;
    };

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
    {
        const auto a = energies (actual, channel);
        const auto e = energies (expected, channel);
        const double loudest = std::max (*std::max_element (a.begin(), a.end()), *std::max_element (e.begin(), e.end()));
        const double floor = loudest * std::pow (10.0, floorDb / 10.0);

        for (size_t w = 0; w < e.size(); ++w)
        {
            if (std::max (a[w], e[w]) < floor || loudest <= 0.0)
                continue;
            const double db = 10.0 * std::log10 (a[w] / e[w]);
            if (! (std::abs (db) <= toleranceDb))
                return ::testing::AssertionFailure() << "channel " << channel << ", window " << w << ": " << db << " dB off ("
                                                     << a[w] << " against " << e[w] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}
