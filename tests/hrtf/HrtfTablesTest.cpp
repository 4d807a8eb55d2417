/*
 * Checks the stored responses themselves: which slots are filled, how the ears mirror each other,
 * and where the sound begins and ends. Most checks run at every rate, because each rate has tables
 * of its own. Limits that are lengths in taps are either applied to the measured table alone or
 * scaled to the rate. Peaks, onsets and energies come from the support header, whose onset is the
 * first tap to reach a tenth of the peak.
 */
#include "HrtfTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace HrtfTest;

namespace
{
std::string rateName (int rateIndex)
{
    return "rate " + std::to_string (static_cast<int> (Hrtf::sampleRates[rateIndex]));
}

// Compares the bytes, so there is no tolerance at all, and even 0.0 and -0.0 count as different.
bool sameSamples (const float* a, const float* b, int taps)
{
    return std::memcmp (a, b, static_cast<size_t> (taps) * sizeof (float)) == 0;
}
} // namespace

TEST (HrtfTables, SpareSlotsAreSilentAtEveryRate)
{
    for (int r = 0; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        // A lookup that strays into the padding therefore adds silence rather than stray numbers.
        for (const float* table : { tables.left, tables.right })
            for (int e = 0; e < Hrtf::numElevations; ++e)
                for (int slot = rows[e].count; slot < Hrtf::numAzimuthSlots; ++slot)
                    EXPECT_EQ (peak (response (table, tables.taps, e, slot), tables.taps), 0.0f)
                        << rateName (r) << " row " << e << " slot " << slot;
    }
}

TEST (HrtfTables, EveryMeasuredDirectionHoldsAResponseAtEveryRate)
{
    for (int r = 0; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        // The floor of 0.01 is absolute, and amplitudes shrink as the rate grows, so the higher
        // rates come closer to it.
        for (const float* table : { tables.left, tables.right })
            for (int e = 0; e < Hrtf::numElevations; ++e)
                for (int slot = 0; slot < rows[e].count; ++slot)
                    EXPECT_GT (peak (response (table, tables.taps, e, slot), tables.taps), 0.01f)
                        << rateName (r) << " row " << e << " slot " << slot;
    }
}

TEST (HrtfTables, RightEarIsTheLeftEarOfTheMirroredDirectionAtEveryRate)
{
    for (int r = 0; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        for (int e = 0; e < Hrtf::numElevations; ++e)
        {
            const int count = rows[e].count;
            // Mirroring turns an azimuth into 360 degrees minus itself: in a row of 72, slot 18 at
            // 90 degrees pairs with slot 54 at 270. The remainder keeps slot 0 paired with itself,
            // as 72 % 72 is 0. Exact equality means that a change to one ear's table needs the
            // same change in the other.
            for (int slot = 0; slot < count; ++slot)
                EXPECT_TRUE (sameSamples (response (tables.right, tables.taps, e, slot),
                                          response (tables.left, tables.taps, e, (count - slot) % count), tables.taps))
                    << rateName (r) << " row " << e << " slot " << slot;
        }
    }
}

// Straight ahead and straight up lie on the median plane, where the two ears hear alike.
TEST (HrtfTables, BothEarsHearTheSameFromAheadAndFromOverhead)
{
    for (int r = 0; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        for (const int row : { horizontalRow, overheadRow })
            EXPECT_TRUE (sameSamples (response (tables.left, tables.taps, row, 0), response (tables.right, tables.taps, row, 0), tables.taps))
                << rateName (r) << " row " << row;
    }
}

// A source at one side reaches the near ear earlier and much louder than the far one; this
// pins down both the direction of the azimuth and which table feeds which ear.
TEST (HrtfTables, ASourceAtOneSideIsLouderAndEarlierInTheNearEar)
{
    struct Case
    {
        const char* side;
        int slot;
        float azimuth;
        bool nearEarIsRight;
    };
    // Slot 18 times 5 degrees is 90, to the right; slot 54 is 270, to the left. The azimuth is
    // asserted first, so that a changed grid is not mistaken for swapped ears.
    const Case cases[] = { { "right", 18, 90.0f, true }, { "left", 54, 270.0f, false } };

    for (int r = 0; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        // The limit of ten measured taps, about 0.23 ms, is a time and must grow with the rate: 20
        // taps at 88200 Hz, about 10.9 at 48000.
        const double tapsPerMeasuredTap = tables.taps / static_cast<double> (Hrtf::measuredTaps);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (rateName (r) + ", source on the " + c.side);
            ASSERT_FLOAT_EQ (Hrtf::azimuths[horizontalRow][c.slot], c.azimuth);

            const float* right = response (tables.right, tables.taps, horizontalRow, c.slot);
            const float* left = response (tables.left, tables.taps, horizontalRow, c.slot);
            const float* nearEar = c.nearEarIsRight ? right : left;
            const float* farEar = c.nearEarIsRight ? left : right;

            EXPECT_GT (energy (nearEar, tables.taps), 10.0 * energy (farEar, tables.taps));
            EXPECT_GT (onset (farEar, tables.taps) - onset (nearEar, tables.taps), 10.0 * tapsPerMeasuredTap);
        }
    }
}

TEST (HrtfTables, ResponsesBeginWithALeadBeforeTheEarliestOnset)
{
    // Starting from the full length, the largest value onset can return, lets every response lower
    // it. The left ear is enough, since the right one holds the same responses mirrored.
    int earliest = Hrtf::measuredTaps;
    for (int e = 0; e < Hrtf::numElevations; ++e)
        for (int slot = 0; slot < rows[e].count; ++slot)
            earliest = std::min (earliest, onset (&Hrtf::left44100[e][slot][0], Hrtf::measuredTaps));

    // Enough to keep the rise of the earliest response, without wasting the taps after it.
    EXPECT_GE (earliest, 8);
    // At 44100 Hz the two limits stand for about 0.18 and 0.54 ms.
    EXPECT_LE (earliest, 24);
}

// A response cut off while still ringing would click at the end of every kernel.
TEST (HrtfTables, ResponsesFadeOutBeforeTheirLastTapAtEveryRate)
{
    for (int r = 0; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        for (const float* table : { tables.left, tables.right })
            for (int e = 0; e < Hrtf::numElevations; ++e)
                for (int slot = 0; slot < rows[e].count; ++slot)
                {
                    const float* x = response (table, tables.taps, e, slot);
                    // A thousandth of the response's own peak is 60 dB down; measuring against
                    // that peak keeps the check fair for the quiet far ear.
                    EXPECT_LE (std::abs (x[tables.taps - 1]), 1e-3f * peak (x, tables.taps))
                        << rateName (r) << " row " << e << " slot " << slot;
                }
    }
}

// The measurements keep their own scale, where a frontal source carries about unit energy.
TEST (HrtfTables, AFrontalSourceCarriesAboutUnitEnergy)
{
    // Only the measured rate is checked, because the rate scaling lowers the energy: at 88200 Hz
    // the same response carries half as much. The limits allow 3 dB either way.
    const double frontal = energy (&Hrtf::left44100[horizontalRow][0][0], Hrtf::measuredTaps);
    EXPECT_GT (frontal, 0.5);
    EXPECT_LT (frontal, 2.0);
}
