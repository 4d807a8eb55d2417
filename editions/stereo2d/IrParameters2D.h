#pragma once

#include "engine/RoomGeometry.h"

#include <cstdint>

/** The request of the 2D editions: one snapshot of everything an engine needs for one source
    in a room reduced to its floor plan. Positions are absolute, in metres from the corner at
    the origin; there are no heights. */
struct IrParameters2D
{
    float roomSizeX = 0.0f;
    float roomSizeY = 0.0f;
    float listenerX = 0.0f;
    float listenerY = 0.0f;
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float damping = 0.0f;
    float hfDamping = 0.0f;
    int32_t reverbType = 0;
    float listenerOrientation = 0.0f;
    float stereoWidth = 0.0f;
    double sampleRate = 0.0;
};

/** The change test's comparison: true when every field is equal within its tolerance. */
bool sameRequest (const IrParameters2D& a, const IrParameters2D& b) noexcept;

/** The floor plan as the lattice walk sees it: every height 0. */
inline RoomGeometry geometryOf (const IrParameters2D& request) noexcept
{
    return { request.roomSizeX, request.roomSizeY, 0.0f,
             request.listenerX, request.listenerY, 0.0f,
             request.sourceX,   request.sourceY,   0.0f };
}
