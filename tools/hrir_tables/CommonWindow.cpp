/*
 * Trims a whole set of responses in two passes: the first finds the earliest onset over all rows,
 * the second cuts and fades each response in place from that one start.
 */
#include "CommonWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

int onsetOf (const std::vector<float>& response)
{
    float peak = 0;
    for (const float x : response)
        peak = std::max (peak, std::abs (x));

    // An all-zero response has peak 0, so its first tap already qualifies and the onset is 0.
    const auto onset = std::find_if (response.begin(), response.end(), [peak] (float x) { return std::abs (x) >= 0.1f * peak; });
    return static_cast<int> (onset - response.begin());
}

int cropToCommonWindow (KemarMeasurements& measurements, int length, int lead, int fade)
{
    int earliest = std::numeric_limits<int>::max();
    for (const auto& row : measurements.rows)
        for (const auto& response : row.leftEar)
            earliest = std::min (earliest, onsetOf (response));

    // An earliest onset of 40 with a lead of 16 starts at 24; an onset of 10 is clamped to 0.
    const int start = std::max (0, earliest - lead);

    for (auto& row : measurements.rows)
        for (auto& response : row.leftEar)
        {
            // Checked before the copy, which would otherwise read past the end.
            if (static_cast<int> (response.size()) < start + length)
                throw std::runtime_error ("responses too short for the window");

            std::vector<float> cropped (response.begin() + start, response.begin() + start + length);
            // Half a Hann window that reaches zero on the last tap.
            for (int i = 0; i < fade; ++i)
                cropped[static_cast<size_t> (length - fade + i)] *=
                    static_cast<float> (0.5 * (1.0 + std::cos (M_PI * (i + 1) / fade)));
            response = std::move (cropped);
        }

    return start;
}
