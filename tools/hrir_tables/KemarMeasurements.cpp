/*
 * Turns a SOFA file into one sorted row of left-ear responses per table elevation.
 * readKemarMeasurements() picks the left receiver, converts the positions to spherical, drops each
 * measurement into the row of its elevation, then sorts and checks the rows. Anything that does
 * not fit the grid throws, so later steps can rely on rows that are filled and evenly spaced.
 */
#include "KemarMeasurements.h"

#include "engine/hrtf/HrtfLayout.h"

#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace
{
using SofaFile = std::unique_ptr<MYSOFA_HRTF, decltype (&mysofa_free)>;

bool isCartesian (const MYSOFA_ARRAY& positions)
{
    // A writable array, because mysofa_getAttribute takes the name as a plain char pointer.
    char type[] = "Type";
    const char* value = mysofa_getAttribute (positions.attributes, type);
    return value != nullptr && std::string (value) == "cartesian";
}

// SOFA's y axis points to the listener's left.
unsigned leftReceiver (const MYSOFA_HRTF& file)
{
    for (unsigned r = 0; r < file.R; ++r)
    {
        // mysofa_s2c converts in place, so it works on a copy and the file's own positions stay as
        // they were.
        float position[3];
        std::copy_n (file.ReceiverPosition.values + 3 * r, 3, position);
        if (! isCartesian (file.ReceiverPosition))
            mysofa_s2c (position);
        if (position[1] > 0)
            return r;
    }
    throw std::runtime_error ("no receiver on the left of the head");
}

// Finds the index of an elevation in Hrtf::elevations, with a tolerance of 0.01 degrees because
// the angles are floats that may have been converted.
int rowOf (float elevation)
{
    const auto* row = std::find_if (std::begin (Hrtf::elevations), std::end (Hrtf::elevations),
                                    [elevation] (float e) { return std::abs (e - elevation) < 0.01f; });
    if (row == std::end (Hrtf::elevations))
        throw std::runtime_error ("measurement at unexpected elevation " + std::to_string (elevation));
    return static_cast<int> (row - std::begin (Hrtf::elevations));
}

// The tables map measurements to slots by their index in the row, which is only right if
// measurement j of a row of n lies at j * 360 / n.
void checkEvenSpacing (const MeasuredRow& row)
{
    // Ruling out empty rows here is also what lets printSummary() use front() and back().
    const auto count = row.azimuths.size();
    if (count == 0 || count > Hrtf::numAzimuthSlots)
        throw std::runtime_error ("row at elevation " + std::to_string (row.elevation) + " has "
                                  + std::to_string (count) + " directions");

    // In a row of 72, direction 3 has to lie at 15 degrees. A missing or doubled direction shifts
    // the ones after it and is caught here.
    for (size_t j = 0; j < count; ++j)
        if (std::abs (row.azimuths[j] - 360.0 * static_cast<double> (j) / static_cast<double> (count)) > 0.01)
            throw std::runtime_error ("row at elevation " + std::to_string (row.elevation) + " is not evenly spaced");
}

// Sorts indices rather than the azimuths themselves, so that each response moves together with its
// azimuth.
void sortByAzimuth (MeasuredRow& row)
{
    std::vector<size_t> order (row.azimuths.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort (order.begin(), order.end(), [&row] (size_t a, size_t b) { return row.azimuths[a] < row.azimuths[b]; });

    MeasuredRow sorted { row.elevation, {}, {} };
    for (const auto i : order)
    {
        sorted.azimuths.push_back (row.azimuths[i]);
        sorted.leftEar.push_back (std::move (row.leftEar[i]));
    }
    row = std::move (sorted);
}
} // namespace

KemarMeasurements readKemarMeasurements (const std::string& sofaPath)
{
    int error = 0;
    // The deleter frees the file on every way out, including the throws below.
    SofaFile file (mysofa_load (sofaPath.c_str(), &error), &mysofa_free);
    if (file == nullptr || error != MYSOFA_OK)
        throw std::runtime_error ("cannot read " + sofaPath + " (libmysofa error " + std::to_string (error) + ")");
    // Three coordinates per position, one emitter and one sampling rate for all measurements; the
    // indexing below counts on this.
    if (file->C != 3 || file->E != 1 || file->DataSamplingRate.elements != 1)
        throw std::runtime_error (sofaPath + " is not a single-emitter HRIR set");

    const unsigned left = leftReceiver (*file);
    // From here on a source position reads azimuth, elevation, distance, with angles in degrees,
    // as the loop below expects.
    mysofa_tospherical (file.get());

    KemarMeasurements result;
    result.sampleRate = file->DataSamplingRate.values[0];
    result.rows.resize (Hrtf::numElevations);
    for (int e = 0; e < Hrtf::numElevations; ++e)
        result.rows[static_cast<size_t> (e)].elevation = Hrtf::elevations[e];

    for (unsigned m = 0; m < file->M; ++m)
    {
        const float* position = file->SourcePosition.values + 3 * m;
        auto& row = result.rows[static_cast<size_t> (rowOf (position[1]))];
        // The responses are stored as [measurement][receiver][tap]. With 2 receivers, left = 0 and
        // 512 taps, measurement 3 starts at (3 * 2 + 0) * 512 = 3072.
        const float* response = file->DataIR.values + (static_cast<size_t> (m) * file->R + left) * file->N;

        // Brings azimuths into 0 to 360 so that the sort starts at the front: -90 becomes 270.
        row.azimuths.push_back (position[0] < 0 ? position[0] + 360 : position[0]);
        row.leftEar.emplace_back (response, response + file->N);
    }

    for (auto& row : result.rows)
    {
        sortByAzimuth (row);
        checkEvenSpacing (row);
    }
    return result;
}

void printSummary (const KemarMeasurements& measurements)
{
    size_t directions = 0;
    for (const auto& row : measurements.rows)
    {
        const auto count = row.azimuths.size();
        directions += count;
        std::printf ("elevation %5.1f: %2zu directions, azimuth %g .. %g\n", row.elevation, count,
                     row.azimuths.front(), row.azimuths.back());
    }
    std::printf ("%zu directions of %zu taps at %g Hz\n", directions, measurements.rows[0].leftEar[0].size(),
                 measurements.sampleRate);
}
