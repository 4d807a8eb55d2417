#pragma once

#include "engine/hrtf/Hrtf.h"

#include <algorithm>
#include <cmath>

namespace HrtfTest
{
// How the measurements are laid out: directions per elevation row and the azimuth step in
// degrees, taken to two decimals.
struct RowCase
{
    float elevation;
    int count;
    double spacing;
};

inline constexpr RowCase rows[Hrtf::numElevations] = {
    { -40, 56, 6.43 }, { -30, 60, 6 }, { -20, 72, 5 }, { -10, 72, 5 }, { 0, 72, 5 },  { 10, 72, 5 }, { 20, 72, 5 },
    { 30, 60, 6 },     { 40, 56, 6.43 }, { 50, 45, 8 }, { 60, 36, 10 }, { 70, 24, 15 }, { 80, 12, 30 }, { 90, 1, 0 },
};

inline constexpr int horizontalRow = 4;
inline constexpr int overheadRow = 13;

inline const float* response (const float* table, int taps, int row, int slot)
{
    return table + (row * Hrtf::numAzimuthSlots + slot) * taps;
}

inline double energy (const float* x, int taps)
{
    double sum = 0;
    for (int i = 0; i < taps; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return sum;
}

inline double dcGain (const float* x, int taps)
{
    double sum = 0;
    for (int i = 0; i < taps; ++i)
        sum += x[i];
    return sum;
}

inline float peak (const float* x, int taps)
{
    float largest = 0;
    for (int i = 0; i < taps; ++i)
        largest = std::max (largest, std::abs (x[i]));
    return largest;
}

// First tap whose magnitude reaches a tenth of the peak.
inline int onset (const float* x, int taps)
{
    const float threshold = 0.1f * peak (x, taps);
    for (int i = 0; i < taps; ++i)
        if (std::abs (x[i]) >= threshold)
            return i;
    return taps;
}
} // namespace HrtfTest
