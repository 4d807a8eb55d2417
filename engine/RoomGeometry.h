#pragma once

#include "IrParameters.h"

/** The room, the listener and the source as the image-source lattice is walked over them, in
    metres from the room corner at the origin. A planar room has every height 0. */
struct RoomGeometry
{
    float sizeX = 0.0f;
    float sizeY = 0.0f;
    float sizeZ = 0.0f;
    float listenerX = 0.0f;
    float listenerY = 0.0f;
    float listenerZ = 0.0f;
    float sourceX = 0.0f;
    float sourceY = 0.0f;
    float sourceZ = 0.0f;
};

inline RoomGeometry geometryOf (const IrParameters& request) noexcept
{
    return { request.roomSizeX, request.roomSizeY, request.roomSizeZ,
             request.listenerX, request.listenerY, request.listenerZ,
             request.sourceX,   request.sourceY,   request.sourceZ };
}
