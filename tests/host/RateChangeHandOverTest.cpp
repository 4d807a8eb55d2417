#include "CaseName.h"
#include "RateChanges.h"
#include "RealtimeRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// After a change of the sample rate, in real time with updates on, the timer asks for the room
// at the new rate while the room held plays on, resampled: no stretch of the output is silent
// while the new room is computed, and then the new room takes over.

namespace
{
using RateChangeInRealTime = WithRoomBeforeRateChange;

TEST_P (RateChangeInRealTime, NoWindowIsSilentUntilTheRoomOfTheNewRateTakesOver)
{
    setRenderingOffline (plugin, false, rates().to, rateChangeBlockSize);
    // The first tick comes within 200 ms, and the default room takes well under a second to
    // compute: the last part plays the new room.
    const auto input = noise (edition().inputs.size(), samples (1.5), 4);
    const auto played = playInRealTime (*plugin.instance, input, rates().to, rateChangeBlockSize).output;

    // Noise through the room gives every 50 ms window about the same energy: none may fall
    // 10 dB below the channel's median.
    const int window = samples (0.05);
    for (int channel = 0; channel < played.getNumChannels(); ++channel)
    {
        std::vector<double> windows;
        for (int start = 0; start + window <= played.getNumSamples(); start += window)
            windows.push_back (energy (played, channel, start, start + window));
        auto sorted = windows;
        std::nth_element (sorted.begin(), sorted.begin() + static_cast<long> (sorted.size() / 2), sorted.end());
        const double median = sorted[sorted.size() / 2];
        ASSERT_GT (median, 0.0) << "channel " << channel << " is silent";
        for (size_t w = 0; w < windows.size(); ++w)
            EXPECT_GT (windows[w], 0.1 * median) << "channel " << channel << ", window " << w;
    }

}

// One change of rate is enough here: the test plays seconds of audio, alone.
INSTANTIATE_TEST_SUITE_P (Editions, RateChangeInRealTime,
                          ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat, ::testing::Values (rateChanges[0])),
                          CaseName());
} // namespace
