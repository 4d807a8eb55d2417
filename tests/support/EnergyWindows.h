#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

/** Compares two renderings of one room by the energy of each channel in consecutive windows of
    `windowLength` samples. Two calculations of a room differ in the random delays of its images,
    which move single reflections but hardly the energy of a window: by up to about 1.1 dB in a
    50 ms window, where a missing room or the input passed on is many decibels off. Windows
    quieter in both renderings than `floorDb` below the loudest window of any channel are left
    out. */
inline ::testing::AssertionResult sameEnergyInWindows (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                                                       int windowLength, double toleranceDb = 1.5, double floorDb = -20.0)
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

    std::vector<std::vector<double>> a, e;
    double loudest = 0.0;
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
    {
        a.push_back (energies (actual, channel));
        e.push_back (energies (expected, channel));
        loudest = std::max ({ loudest, *std::max_element (a.back().begin(), a.back().end()),
                              *std::max_element (e.back().begin(), e.back().end()) });
    }
    if (loudest <= 0.0)
        return ::testing::AssertionFailure() << "both renderings are silent";
    const double floor = loudest * std::pow (10.0, floorDb / 10.0);

    for (size_t channel = 0; channel < e.size(); ++channel)
    {
        for (size_t w = 0; w < e[channel].size(); ++w)
        {
            const double actualEnergy = a[channel][w], expectedEnergy = e[channel][w];
            if (std::max (actualEnergy, expectedEnergy) < floor)
                continue;
            const double db = 10.0 * std::log10 (actualEnergy / expectedEnergy);
            if (! (std::abs (db) <= toleranceDb))
                return ::testing::AssertionFailure() << "channel " << channel << ", window " << w << ": " << db << " dB off ("
                                                     << actualEnergy << " against " << expectedEnergy << ")";
        }
    }
    return ::testing::AssertionSuccess();
}
