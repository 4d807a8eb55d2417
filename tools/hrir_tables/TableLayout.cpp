/*
 * Fills the flat arrays that the tables are written from. Both layouts find their places through
 * slotStart(), so azimuths and responses share the same row and slot order. In each row the left
 * table is filled first, since the right one is copied from it.
 */
#include "TableLayout.h"

#include "engine/hrtf/HrtfLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// With taps = 1 this is the index into the azimuth table; with row = numElevations it is the size
// of a whole table.
size_t slotStart (int row, int slot, int taps)
{
    return (static_cast<size_t> (row) * Hrtf::numAzimuthSlots + static_cast<size_t> (slot)) * static_cast<size_t> (taps);
}
} // namespace

std::vector<float> layOutAzimuths (const std::vector<int>& counts)
{
    std::vector<float> azimuths (static_cast<size_t> (Hrtf::numElevations * Hrtf::numAzimuthSlots), Hrtf::spareAzimuth);

    for (int e = 0; e < Hrtf::numElevations; ++e)
    {
        const int count = counts[static_cast<size_t> (e)];
        // For 56 directions 36000 / 56 = 642.86 rounds to 643, so slot 1 holds 6.43 and slot 10
        // holds 64.3, not 64.29.
        const long hundredths = std::lround (36000.0 / count);
        for (int k = 0; k < count; ++k)
            azimuths[slotStart (e, k, 1)] = static_cast<float> (static_cast<double> (k * hundredths) / 100.0);
    }
    return azimuths;
}

EarTables layOutEars (const RowResponses& leftEarRows, int taps)
{
    const size_t size = slotStart (Hrtf::numElevations, 0, taps);
    EarTables tables { std::vector<float> (size, 0.0f), std::vector<float> (size, 0.0f) };

    for (int e = 0; e < Hrtf::numElevations; ++e)
    {
        const auto& row = leftEarRows[static_cast<size_t> (e)];
        const int count = static_cast<int> (row.size());

        for (int j = 0; j < count; ++j)
        {
            const auto& response = row[static_cast<size_t> (j)];
            if (static_cast<int> (response.size()) != taps)
                throw std::runtime_error ("response of the wrong length");
            // Reverses the direction of turning: of 72 directions, j = 1 lands in slot 71, while
            // the modulo keeps j = 0 in slot 0.
            std::copy (response.begin(), response.end(), tables.left.begin() + static_cast<long> (slotStart (e, (count - j) % count, taps)));
        }

        for (int a = 0; a < count; ++a)
        {
            const auto mirrored = tables.left.begin() + static_cast<long> (slotStart (e, (count - a) % count, taps));
            std::copy (mirrored, mirrored + taps, tables.right.begin() + static_cast<long> (slotStart (e, a, taps)));
        }
    }
    return tables;
}
