/*
 * Compares the responses at the higher rates with the measured ones at 44100 Hz, in gain, single
 * taps, energy, timing and bandwidth. The tables are scaled by the ratio of the rates, so that a
 * convolution keeps its gain although more taps are summed. At 88200 Hz this means half the
 * amplitude and half the energy. The checks at exactly twice the rate are the strictest, because
 * there every measured instant has a tap of its own.
 */
#include "HrtfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace HrtfTest;

namespace
{
// These are indices into Hrtf::sampleRates, not rates, and must follow its order.
constexpr int rate44100 = 0;
constexpr int rate88200 = 2;

// One grid position, valid for both ears and every rate; the slot must lie below the row's count,
// or it points at padding.
struct Direction
{
    int row;
    int slot;
};

// Ahead, both sides, behind, overhead, below-left and high-right.
const Direction probes[] = { { horizontalRow, 0 }, { horizontalRow, 18 }, { horizontalRow, 36 }, { horizontalRow, 54 },
                             { overheadRow, 0 },   { 0, 42 },              { 10, 9 } };

// Fraction of the response's energy above `frequency`, from a zero-padded DFT.
double energyAbove (const float* x, int taps, double sampleRate, double frequency)
{
    // Padding to four times the length narrows the bins: 256 taps at 88200 Hz give 1024 bins,
    // about 86 Hz apart.
    const int bins = 4 * taps;
    std::vector<double> cosine (static_cast<size_t> (bins));
    std::vector<double> sine (static_cast<size_t> (bins));
    for (int i = 0; i < bins; ++i)
    {
        cosine[static_cast<size_t> (i)] = std::cos (2.0 * M_PI * i / bins);
        sine[static_cast<size_t> (i)] = std::sin (2.0 * M_PI * i / bins);
    }

    double total = 0;
    double above = 0;
    // The spectrum of a real signal is symmetric, so the bins up to half the rate are enough for a
    // ratio.
    for (int k = 0; k <= bins / 2; ++k)
    {
        double re = 0;
        double im = 0;
        for (int i = 0; i < taps; ++i)
        {
            // Sine and cosine repeat every `bins` steps, so the remainder finds the angle in the
            // tables: with 1024 bins, k = 300 and i = 5 give 1500, which is entry 476.
            const auto phase = static_cast<size_t> ((k * i) % bins);
            re += x[i] * cosine[phase];
            im -= x[i] * sine[phase];
        }
        const double power = re * re + im * im;
        total += power;
        if (k * sampleRate / bins >= frequency)
            above += power;
    }
    // A silent response would divide zero by zero, so only slots within a row's count should be
    // passed in.
    return above / total;
}
} // namespace

TEST (HrtfResampling, DcGainOfEveryResponseAgreesAcrossRates)
{
    // The measured rate is the reference, which is why the loop starts at index 1. A constant
    // input must come out equally loud at every rate, within 0.3 %.
    const auto measured = Hrtf::responsesAt (rate44100);

    for (int r = 1; r < Hrtf::numSampleRates; ++r)
    {
        const auto tables = Hrtf::responsesAt (r);
        for (int e = 0; e < Hrtf::numElevations; ++e)
            for (int slot = 0; slot < rows[e].count; ++slot)
            {
                const double reference = dcGain (response (measured.left, measured.taps, e, slot), measured.taps);
                const double resampled = dcGain (response (tables.left, tables.taps, e, slot), tables.taps);
                EXPECT_NEAR (resampled, reference, 0.003 * std::abs (reference))
                    << "rate " << Hrtf::sampleRates[r] << " row " << e << " slot " << slot;
            }
    }
}

// Twice the rate puts every other output instant on a measured tap, which band-limited
// interpolation must reproduce, halved by the rate scaling, to single precision.
TEST (HrtfResampling, At88200EveryEvenTapIsHalfTheMeasuredTap)
{
    const auto measured = Hrtf::responsesAt (rate44100);
    const auto doubled = Hrtf::responsesAt (rate88200);
    int mismatches = 0;

    for (const bool rightEar : { false, true })
        for (int e = 0; e < Hrtf::numElevations; ++e)
            for (int slot = 0; slot < rows[e].count; ++slot)
            {
                const float* x = response (rightEar ? measured.right : measured.left, measured.taps, e, slot);
                const float* y = response (rightEar ? doubled.right : doubled.left, doubled.taps, e, slot);
                const float tolerance = std::numeric_limits<float>::epsilon() * peak (x, measured.taps);

                // The tolerance is one float epsilon of the response's peak, not of each tap, as
                // small taps carry the round-off of larger terms. The counter rises on every
                // mismatch, but only the first is described; the total is reported once at the
                // end.
                for (int n = 0; n < measured.taps; ++n)
                    if (std::abs (y[2 * n] - 0.5f * x[n]) > tolerance && mismatches++ == 0)
                        ADD_FAILURE() << "row " << e << " slot " << slot << " tap " << n << ": " << y[2 * n] << " instead of " << 0.5f * x[n];
            }

    EXPECT_EQ (mismatches, 0);
}

TEST (HrtfResampling, At88200ResponsesCarryHalfTheMeasuredEnergy)
{
    const auto measured = Hrtf::responsesAt (rate44100);
    const auto doubled = Hrtf::responsesAt (rate88200);

    for (const auto& d : probes)
    {
        const double reference = energy (response (measured.left, measured.taps, d.row, d.slot), measured.taps);
        const double resampled = energy (response (doubled.left, doubled.taps, d.row, d.slot), doubled.taps);
        // Twice the taps at half the amplitude carry 2 * 0.25 = 0.5 of the energy.
        EXPECT_NEAR (resampled / reference, 0.5, 0.005) << "row " << d.row << " slot " << d.slot;
    }
}

// The interaural delay is a time, so it spans twice the taps at twice the rate.
TEST (HrtfResampling, At88200TheInterauralOnsetDistanceDoubles)
{
    const auto measured = Hrtf::responsesAt (rate44100);
    const auto doubled = Hrtf::responsesAt (rate88200);

    for (const auto& d : probes)
    {
        const auto interaural = [&d] (const Hrtf::Responses& tables) {
            return onset (response (tables.left, tables.taps, d.row, d.slot), tables.taps)
                 - onset (response (tables.right, tables.taps, d.row, d.slot), tables.taps);
        };
        // Onsets are whole taps, so doubling also doubles their rounding: a measured distance of
        // 28 taps may come out as 54 to 58.
        EXPECT_NEAR (interaural (doubled), 2 * interaural (measured), 2) << "row " << d.row << " slot " << d.slot;
    }
}

// Up-sampling must not invent content above the measured band: images of it would land
// between 22.05 and 44.1 kHz (and fold back once the engine changes rate again).
TEST (HrtfResampling, UpSampledResponsesHoldNothingAboveTheMeasuredBand)
{
    // These are 88200 and 96000 Hz. At 48000 Hz the band itself ends at the 24000 Hz limit, so
    // there is nothing above it to measure.
    for (const int r : { 2, 3 })
    {
        const auto tables = Hrtf::responsesAt (r);
        for (const float* table : { tables.left, tables.right })
            for (int slot = 0; slot < rows[horizontalRow].count; ++slot)
                EXPECT_LT (energyAbove (response (table, tables.taps, horizontalRow, slot), tables.taps, Hrtf::sampleRates[r], 24000.0), 1e-6)
                    << "rate " << Hrtf::sampleRates[r] << " slot " << slot;
    }
}
