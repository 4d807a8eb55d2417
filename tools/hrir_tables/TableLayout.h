#pragma once

#include <vector>

// Per elevation row, the responses of one rate in the file's order (azimuth counter-clockwise).
using RowResponses = std::vector<std::vector<std::vector<float>>>;

// Azimuth slot k of a row of `count` directions holds k times 360 / count, rounded to two
// decimals first; the slots after the row's last hold Hrtf::spareAzimuth.
std::vector<float> layOutAzimuths (const std::vector<int>& counts);

struct EarTables
{
    std::vector<float> left;
    std::vector<float> right;
};

// Lays out [elevation][slot][tap] with azimuth growing toward the listener's right, so the
// file's direction j lands in slot (count - j) % count of the left table. The right table is
// the left one mirrored, which makes the head exactly symmetric. Spare slots stay silent.
EarTables layOutEars (const RowResponses& leftEarRows, int taps);
