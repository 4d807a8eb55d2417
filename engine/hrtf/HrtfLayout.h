#pragma once

// Shape of the compiled-in HRIR tables, shared by the tables' generator and their users.
namespace Hrtf
{
inline constexpr int numElevations = 14;
inline constexpr int numAzimuthSlots = 72;
inline constexpr int numSampleRates = 4;

// Marks an azimuth slot that has no measurement; far from every real azimuth so that a
// nearest-azimuth search never lands on it.
inline constexpr float spareAzimuth = 1e9f;

inline constexpr float elevations[numElevations] = { -40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90 };
inline constexpr float sampleRates[numSampleRates] = { 44100, 48000, 88200, 96000 };

inline constexpr double measuredSampleRate = 44100.0;
inline constexpr int measuredTaps = 128;

// Every rate covers the same stretch of time as the 128 measured taps.
constexpr int tapCount (double sampleRate) noexcept
{
    return static_cast<int> (measuredTaps * sampleRate / measuredSampleRate + 0.5);
}
} // namespace Hrtf
