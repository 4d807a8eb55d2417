#include "engine/AudioLead.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 96000.0;
constexpr int block = 256;
constexpr double blockSeconds = block / rate;

/** Feeds `blocks` blocks in bursts of `burst` back to back, `processing` seconds apart within
    a burst, each burst starting when the audio before it has been heard (the average pace is
    the audio's); returns the longest wait allowed. */
double longestWait (int blocks, int burst, double processing)
{
    AudioLead lead;
    double longest = 0.0, now = 10.0;
    for (int b = 0; b < blocks; ++b)
    {
        if (b % burst == 0)
            now = 10.0 + b * blockSeconds;
        longest = std::max (longest, lead.allowedWait (now, block, rate));
        now += processing;
    }
    return longest;
}

TEST (AudioLead, AHostThatPlaysInRealTimeNeverWaits)
{
    EXPECT_EQ (longestWait (2000, 1, 0.0), 0.0) << "each block when the one before has been heard";
    EXPECT_EQ (longestWait (2000, 16, 0.0), 0.0) << "a device buffer of 4096 samples in blocks of 256";
    EXPECT_EQ (longestWait (2000, 32, 0.0), 0.0) << "one of 8192, 85 ms: within the margin";
}

TEST (AudioLead, AHostFarAheadWaitsNoLongerThanItsLeadBeyondTheMargin)
{
    // Bursts of 64 blocks run 171 ms ahead by their last block.
    const double wait = longestWait (2000, 64, 0.0);
    EXPECT_NEAR (wait, 63 * blockSeconds - AudioLead::marginSeconds, 1e-9);

    // Waiting spends the lead: a host that is kept waiting as long as it may never gets further.
    AudioLead lead;
    double now = 0.0;
    for (int b = 0; b < 5000; ++b)
        now += lead.allowedWait (now, block, rate);
    EXPECT_NEAR (lead.allowedWait (now, block, rate), 0.0, blockSeconds);
}

TEST (AudioLead, APauseOrAPreparationStartsAfresh)
{
    AudioLead lead;
    for (int b = 0; b < 100; ++b)
        lead.allowedWait (0.0, block, rate); // 267 ms at once
    EXPECT_GT (lead.allowedWait (0.0, block, rate), 0.0);
    EXPECT_EQ (lead.allowedWait (1.0, block, rate), 0.0) << "the audio was heard during the pause";

    for (int b = 0; b < 100; ++b)
        lead.allowedWait (2.0, block, rate);
    lead.reset();
    EXPECT_EQ (lead.allowedWait (2.0, block, rate), 0.0);
}
} // namespace
