#pragma once

#include "engine/LatticePlan.h"

#include <algorithm>
#include <cmath>

/** What the tests expect of the engines' responses, for checking what a plug-in reports of them. */
namespace ResponseLength
{
/** Samples of the longest response the engines make of a room: the sound's travel over order + 1
    room diagonals (two when the walls keep no reflection, for the direct sound), one kernel and
    the margin for the images' random delay spread. A floor plan has no height. */
inline int longest (float sizeX, float sizeY, float sizeZ, float damping, double sampleRate, int kernelTaps, double spreadSeconds)
{
    const float diagonal = std::sqrt (sizeX * sizeX + sizeY * sizeY + sizeZ * sizeZ);
    const int diagonals = std::max (LatticePlan::reflectionOrder (damping) + 1, 2);
    return LatticePlan::responseLength (diagonal, diagonals, sampleRate, kernelTaps, spreadSeconds);
}

/** The microphone models' kernel: as long as the head-related responses of the table rate
    nearest to the host's. */
inline int microphoneKernelTaps (double sampleRate)
{
    constexpr double rates[] { 44100.0, 48000.0, 88200.0, 96000.0 };
    constexpr int taps[] { 128, 139, 256, 279 };
    int nearest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::abs (rates[i] - sampleRate) < std::abs (rates[nearest] - sampleRate))
            nearest = i;
    return taps[nearest];
}

/** The Ambisonic encoder's kernel, the same at every rate. */
constexpr int ambisonicKernelTaps = 128;

/** The microphone models spread the images over 1 ms; the Ambisonic edition over its "Diffusion". */
constexpr double microphoneSpreadSeconds = 0.001;
} // namespace ResponseLength
