#include "Requests.h"

namespace BenchRequests
{
namespace
{
IrParameters room (float x, float y, float z, float damping, double sampleRate, int reverbType)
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
} // namespace

const char* const modelNames[4] = { "XY", "MS with Cardio", "MS with Omni", "Binaural" };

IrParameters defaultRoom (int reverbType) { return room (3.0f, 4.7f, 2.5f, 0.25f, 48000.0, reverbType); }

IrParameters heaviestRoom (int reverbType) { return room (10.0f, 10.0f, 10.0f, 0.02f, 96000.0, reverbType); }

IrParameters nudged (IrParameters request, int run)
{
    request.listenerX += (run % 2 == 0) ? 0.0f : 0.001f;
    return request;
}
} // namespace BenchRequests
