#include "CaseName.h"
#include "EnergyWindows.h"
#include "RateChanges.h"
#include "RealtimeRendering.h"
#include "SettledRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// A change of the sample rate keeps the room in use: it plays resampled from the first block
// until the room computed for the new rate replaces it, and an export at the new rate carries
// the room from its first sample.

namespace
{
using RateChangeKeepsTheRoom = WithRoomBeforeRateChange;

TEST_P (RateChangeKeepsTheRoom, InRealTimeTheRoomSoundsFromTheFirstBlock)
{
    setRenderingOffline (plugin, false, rates().to, rateChangeBlockSize);
    // A timer tick asks for the room at the new rate within 200 ms, and its calculation and
    // hand-over take longer: the first 300 ms play the room held, resampled. Before, they were
    // silent until the new room came.
    const int length = samples (0.3);
    const auto played = playInRealTime (*plugin.instance, impulse (1.0f, 0.0f, length), rates().to, rateChangeBlockSize).output;
    // Resampled, the direct sound's delay was drawn and rounded at the old rate: the kernel's
    // offset and the jitter of up to a millisecond are counted in its samples, and the onset may
    // be a sample of it off.
    const double scale = std::max (1.0, rates().to / rates().from);
    const int oldSample = static_cast<int> (std::ceil (scale));
    const int travel = travelSamples (plugin, rates().to);
    ASSERT_TRUE (allFinite (played));
    EXPECT_GE (onset (played, 0), travel + edition().kernelOffset - 1 - oldSample);
    EXPECT_LE (onset (played, 0),
               travel + static_cast<int> ((edition().kernelOffset + 0.001 * rates().from + 2) * scale) + oldSample);

    ASSERT_TRUE (waitForResponses (plugin, rates().to, rateChangeBlockSize));
    // The room computed at the new rate takes the new rate's head-related table and draws its
    // delays anew: its direct sound is not the resampled one's, its late energy is.
    const auto computed = renderSettledImpulse (plugin, 1.0f, 0.0f, length, rates().to, rateChangeBlockSize);
    for (int channel = 0; channel < computed.getNumChannels(); ++channel)
    {
        const double late = energy (played, channel, samples (0.05), length);
        const double expected = energy (computed, channel, samples (0.05), length);
        // Within a dB or so: every calculation draws the random delays of its reflections anew.
        EXPECT_NEAR (10.0 * std::log10 (late / expected), 0.0, 1.5) << "the late energy of channel " << channel;
    }
}

TEST_P (RateChangeKeepsTheRoom, AnExportAtTheNewRateCarriesTheRoomFromItsFirstSample)
{
    setRenderingOffline (plugin, true, rates().to, rateChangeBlockSize);
    const int length = samples (1.0);
    const auto exported = renderImpulse (*plugin.instance, 1.0f, 0.0f, length, rateChangeBlockSize);
    expectRoom (exported, edition(), travelSamples (plugin, rates().to), rates().to);
    EXPECT_TRUE (sameEnergyInWindows (exported, settledElsewhere (plugin, length, rates().to, rateChangeBlockSize), samples (0.05)));
}

INSTANTIATE_TEST_SUITE_P (Editions, RateChangeKeepsTheRoom, everyRateChange(), CaseName());
} // namespace
