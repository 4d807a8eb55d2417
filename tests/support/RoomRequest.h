#pragma once

#include "editions/ambisonic/AmbisonicRequest.h"
#include "editions/stereo2d/IrParameters2D.h"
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

/** The same for the Ambisonic edition, whose request carries the diffusion time (default 1 ms)
    in place of a width and has no microphone model. */
inline IrParameters ambisonicRoomRequest (float x, float y, float z, float damping, double sampleRate, float diffusion = 0.001f)
{
    auto p = roomRequest (x, y, z, damping, sampleRate, 0);
    setDiffusion (p, diffusion);
    return p;
}

/** The same for the 2D editions, with their defaults of "HF Damping" 0.1. */
inline IrParameters2D roomRequest2D (float x, float y, float damping, double sampleRate, int reverbType)
{
    IrParameters2D p;
    p.roomSizeX = x;
    p.roomSizeY = y;
    p.listenerX = 0.5f * x;
    p.listenerY = 0.25f * y;
    p.sourceX = 0.25f * x;
    p.sourceY = 0.75f * y;
    p.damping = damping;
    p.hfDamping = 0.1f;
    p.reverbType = reverbType;
    p.listenerOrientation = 0.0f;
    p.stereoWidth = 0.5f;
    p.sampleRate = sampleRate;
    return p;
}
