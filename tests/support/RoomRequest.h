#pragma once

#include "engine/IrParameters.h"

/** A request for a room of the given size, with the listener and the left source where the
    plug-in puts them by default (fractions of the room), as tests and benchmarks use it. */
inline IrParameters roomRequest (float x, float y, float z, float damping, double sampleRate, int reverbType)
{
    IrParameters p;
    p.roomSizeX = x;
    p.roomSizeY = y;
    p.roomSizeZ = z;
    p.listenerX = 0.5f * x;
    p.listenerY = 0.25f * y;
    p.listenerZ = 0.7f * z;
    p.sourceX = 0.25f * x;
    p.sourceY = 0.75f * y;
    p.sourceZ = 0.7f * z;
    p.damping = damping;
    p.hfDamping = 0.05f;
    p.reverbType = reverbType;
    p.listenerOrientation = 0.0f;
    p.stereoWidth = 0.5f;
    p.sampleRate = sampleRate;
    return p;
}
