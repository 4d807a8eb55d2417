#pragma once

#include "HrtfLayout.h"

// Head-related impulse responses of the MIT KEMAR dummy head, compiled in by HrtfTables.S.
// Azimuth 0 is straight ahead and grows toward the listener's right (90 right, 270 left);
// elevation is positive above. The left ear feeds output channel 0, the right ear channel 1.
// Row e, slot a of a table starts at element (e * numAzimuthSlots + a) * taps; slots whose
// azimuth is spareAzimuth hold silence.

extern "C"
{
    extern const float orvo_hrtf_azimuths[Hrtf::numElevations][Hrtf::numAzimuthSlots];
    extern const float orvo_hrtf_left44100[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (44100)];
    extern const float orvo_hrtf_right44100[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (44100)];
    extern const float orvo_hrtf_left48000[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (48000)];
    extern const float orvo_hrtf_right48000[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (48000)];
    extern const float orvo_hrtf_left88200[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (88200)];
    extern const float orvo_hrtf_right88200[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (88200)];
    extern const float orvo_hrtf_left96000[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (96000)];
    extern const float orvo_hrtf_right96000[Hrtf::numElevations][Hrtf::numAzimuthSlots][Hrtf::tapCount (96000)];
}

namespace Hrtf
{
// Measured azimuths of each elevation row, ascending from 0, then spareAzimuth.
inline constexpr const auto& azimuths = orvo_hrtf_azimuths;

inline constexpr const auto& left44100 = orvo_hrtf_left44100;
inline constexpr const auto& right44100 = orvo_hrtf_right44100;
inline constexpr const auto& left48000 = orvo_hrtf_left48000;
inline constexpr const auto& right48000 = orvo_hrtf_right48000;
inline constexpr const auto& left88200 = orvo_hrtf_left88200;
inline constexpr const auto& right88200 = orvo_hrtf_right88200;
inline constexpr const auto& left96000 = orvo_hrtf_left96000;
inline constexpr const auto& right96000 = orvo_hrtf_right96000;

struct Responses
{
    const float* left;
    const float* right;
    int taps;
};

// The pair of tables for sampleRates[rateIndex].
constexpr Responses responsesAt (int rateIndex) noexcept
{
    constexpr Responses all[numSampleRates] = {
        { &left44100[0][0][0], &right44100[0][0][0], tapCount (sampleRates[0]) },
        { &left48000[0][0][0], &right48000[0][0][0], tapCount (sampleRates[1]) },
        { &left88200[0][0][0], &right88200[0][0][0], tapCount (sampleRates[2]) },
        { &left96000[0][0][0], &right96000[0][0][0], tapCount (sampleRates[3]) },
    };
    return all[rateIndex];
}
} // namespace Hrtf
