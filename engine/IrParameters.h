#pragma once

#include <cstdint>

/** One snapshot of everything an engine needs to compute the impulse response of one source.
    Positions are absolute, in metres from the room corner at the origin. */
struct IrParameters
{
    float roomSizeX = 0.0f;
    float roomSizeY = 0.0f;
    float roomSizeZ = 0.0f;
    float listenerX = 0.0f;
    float listenerY = 0.0f;
    float listenerZ = 0.0f;
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float sourceZ = 0.0f;
    float damping = 0.0f;
    float hfDamping = 0.0f;
    int32_t reverbType = 0;
    float listenerOrientation = 0.0f;
    float stereoWidth = 0.0f;
    double sampleRate = 0.0;
};

/** The change test's comparison: true when every field is equal within its tolerance. */
bool sameRequest (const IrParameters& a, const IrParameters& b) noexcept;
