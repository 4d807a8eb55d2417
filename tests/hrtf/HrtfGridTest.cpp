/*
 * Checks the layout of the direction grid and the choice of tables per sample rate, without
 * looking at the responses themselves. The expected rows come from the support header, which gives
 * each elevation a count and an azimuth step. Other tests index the tables by row and slot on the
 * strength of this layout, so a failure here puts their results in doubt too.
 */
#include "HrtfTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using namespace HrtfTest;

TEST (HrtfGrid, ElevationsAreTheMeasuredRowsFromBelowToOverhead)
{
    for (int e = 0; e < Hrtf::numElevations; ++e)
        EXPECT_EQ (Hrtf::elevations[e], rows[e].elevation) << "row " << e;
}

TEST (HrtfGrid, EachRowListsItsAzimuthsAscendingFromZeroThenSpareSlots)
{
    for (int e = 0; e < Hrtf::numElevations; ++e)
    {
        SCOPED_TRACE ("elevation " + std::to_string (rows[e].elevation));
        for (int slot = 0; slot < rows[e].count; ++slot)
            EXPECT_FLOAT_EQ (Hrtf::azimuths[e][slot], static_cast<float> (slot * rows[e].spacing)) << "slot " << slot;
        // Rows shorter than the slot count are padded with 1e9, far beyond any angle, so the row
        // at 90 degrees has one real azimuth in slot 0 and padding after it.
        for (int slot = rows[e].count; slot < Hrtf::numAzimuthSlots; ++slot)
            EXPECT_EQ (Hrtf::azimuths[e][slot], 1e9f) << "slot " << slot;
    }
}

// The rows of 56 step by 6.43 rather than 360 / 56, so their quarter turns are a little off.
TEST (HrtfGrid, RowsOfFiftySixStepByTheRoundedSpacing)
{
    struct Case
    {
        int slot;
        float azimuth;
    };
    // Each azimuth is the slot times 6.43: slot 14 gives 90.02 where an exact quarter turn would
    // be 90. Rows 0 and 8 are the elevations of -40 and 40 degrees.
    const Case cases[] = { { 14, 90.02f }, { 28, 180.04f }, { 42, 270.06f }, { 55, 353.65f } };

    for (const int row : { 0, 8 })
        for (const auto& c : cases)
            EXPECT_FLOAT_EQ (Hrtf::azimuths[row][c.slot], c.azimuth) << "row " << row << " slot " << c.slot;
}

TEST (HrtfGrid, HoldsSevenHundredTenDirections)
{
    // The padding of 1e9 fails the comparison with 360, so only real directions count. The rows
    // add up as 56 + 60 + 5 * 72 + 60 + 56 + 45 + 36 + 24 + 12 + 1 = 710.
    int directions = 0;
    for (int e = 0; e < Hrtf::numElevations; ++e)
        for (int slot = 0; slot < Hrtf::numAzimuthSlots; ++slot)
            directions += Hrtf::azimuths[e][slot] < 360.0f ? 1 : 0;

    EXPECT_EQ (directions, 710);
}

TEST (HrtfGrid, TapCountsCoverTheSameTimeAtEveryRate)
{
    struct Case
    {
        float rate;
        int taps;
        size_t leftTaps;
        size_t rightTaps;
    };
    // The 128 measured taps scale with the rate and round to the nearest whole tap: 128 * 48000 /
    // 44100 is 139.3, hence 139, and at 96000 it is 278.6, hence 279. The order must be that of
    // Hrtf::sampleRates, since both are read with the same index.
    const Case cases[] = {
        { 44100, 128, std::size (Hrtf::left44100[0][0]), std::size (Hrtf::right44100[0][0]) },
        { 48000, 139, std::size (Hrtf::left48000[0][0]), std::size (Hrtf::right48000[0][0]) },
        { 88200, 256, std::size (Hrtf::left88200[0][0]), std::size (Hrtf::right88200[0][0]) },
        { 96000, 279, std::size (Hrtf::left96000[0][0]), std::size (Hrtf::right96000[0][0]) },
    };

    for (int i = 0; i < Hrtf::numSampleRates; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE ("rate " + std::to_string (c.rate));
        EXPECT_EQ (Hrtf::sampleRates[i], c.rate);
        EXPECT_EQ (Hrtf::tapCount (c.rate), c.taps);
        EXPECT_EQ (Hrtf::responsesAt (i).taps, c.taps);
        EXPECT_EQ (c.leftTaps, static_cast<size_t> (c.taps));
        EXPECT_EQ (c.rightTaps, static_cast<size_t> (c.taps));
    }
}

TEST (HrtfGrid, ResponsesAtGivesTheTablesOfThatRate)
{
    // Comparing addresses rather than samples shows that the very table of that rate and ear is
    // handed out, not one with similar contents.
    const float* left[] = { &Hrtf::left44100[0][0][0], &Hrtf::left48000[0][0][0], &Hrtf::left88200[0][0][0], &Hrtf::left96000[0][0][0] };
    const float* right[] = { &Hrtf::right44100[0][0][0], &Hrtf::right48000[0][0][0], &Hrtf::right88200[0][0][0], &Hrtf::right96000[0][0][0] };

    for (int i = 0; i < Hrtf::numSampleRates; ++i)
    {
        EXPECT_EQ (Hrtf::responsesAt (i).left, left[i]) << "rate index " << i;
        EXPECT_EQ (Hrtf::responsesAt (i).right, right[i]) << "rate index " << i;
    }
}
