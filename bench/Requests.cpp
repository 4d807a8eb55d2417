#include "Requests.h"

#include "RoomRequest.h"

namespace BenchRequests
{
const char* const modelNames[4] = { "XY", "MS with Cardio", "MS with Omni", "Binaural" };

IrParameters defaultRoom (int reverbType) { return roomRequest (3.0f, 4.7f, 2.5f, 0.25f, 48000.0, reverbType); }

IrParameters heaviestRoom (int reverbType) { return roomRequest (10.0f, 10.0f, 10.0f, 0.02f, 96000.0, reverbType); }

IrParameters nudged (IrParameters request, int run)
{
    request.listenerX += (run % 2 == 0) ? 0.0f : 0.001f;
    return request;
}
} // namespace BenchRequests
