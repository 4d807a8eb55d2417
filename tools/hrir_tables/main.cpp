// Derives the compiled-in HRIR tables from the MIT KEMAR measurements: one file per table,
// raw native floats, for engine/hrtf/HrtfTables.S to embed.

#include "CommonWindow.h"
#include "KemarMeasurements.h"
#include "SincResampler.h"
#include "TableLayout.h"

#include "engine/hrtf/HrtfLayout.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Counted in taps at the measured rate, since the window is cut before any resampling.
constexpr int leadBeforeOnset = 16;
constexpr int fadeOutTaps = 16;

void writeBlob (const std::string& path, const std::vector<float>& values)
{
    // Binary mode keeps bytes that look like line ends from being translated on platforms that do
    // so.
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (values.data()), static_cast<std::streamsize> (values.size() * sizeof (float)));
    if (! file)
        throw std::runtime_error ("cannot write " + path);
}

// One resampler serves the whole rate, because its weights depend only on the rates and lengths.
// It throws on a response that is not Hrtf::measuredTaps long, so the rows must have been cropped
// first.
RowResponses resampledRows (const KemarMeasurements& measured, int rate)
{
    const auto measuredRate = static_cast<int> (Hrtf::measuredSampleRate);
    const SincResampler resample (measuredRate, Hrtf::measuredTaps, rate, Hrtf::tapCount (rate));

    // At the measured rate every output instant falls on a measured tap: an exact copy.
    RowResponses rows;
    for (const auto& row : measured.rows)
    {
        auto& out = rows.emplace_back();
        for (const auto& response : row.leftEar)
            out.push_back (resample (response));
    }
    return rows;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s MEASUREMENTS.sofa OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }

    try
    {
        auto measured = readKemarMeasurements (argv[1]);
        printSummary (measured);
        // The resampler takes its input rate from Hrtf and not from the file, so a file at another
        // rate would come out at the wrong pitch without an error.
        if (measured.sampleRate != Hrtf::measuredSampleRate)
            throw std::runtime_error ("measurements are not at 44.1 kHz");

        // Crops the responses in place, once for all rates, so that every table is derived from
        // the same window.
        const int start = cropToCommonWindow (measured, Hrtf::measuredTaps, leadBeforeOnset, fadeOutTaps);
        std::printf ("window: taps %d .. %d of the measurements\n", start, start + Hrtf::measuredTaps - 1);

        const std::string directory = argv[2];
        std::vector<int> counts;
        // Taken from the same rows that layOutEars() gets, so slot k of the azimuth table
        // describes slot k of both ear tables.
        for (const auto& row : measured.rows)
            counts.push_back (static_cast<int> (row.leftEar.size()));
        writeBlob (directory + "/azimuths.bin", layOutAzimuths (counts));

        for (const float rate : Hrtf::sampleRates)
        {
            // The cast drops the decimals from the file name: a rate of 48000 gives left48000.bin.
            const auto name = std::to_string (static_cast<int> (rate));
            const auto tables = layOutEars (resampledRows (measured, static_cast<int> (rate)), Hrtf::tapCount (rate));
            writeBlob (directory + "/left" + name + ".bin", tables.left);
            writeBlob (directory + "/right" + name + ".bin", tables.right);
        }
    }
    catch (const std::exception& e)
    {
        // Every failure above ends here with exit code 1, while wrong usage gives 2. Tables
        // written before the failure stay on disk.
        std::fprintf (stderr, "hrir_tables: %s\n", e.what());
        return 1;
    }
    return 0;
}
