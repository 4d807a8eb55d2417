/*
 * Builds the fixed rooms that the benchmarks time, so that runs naming the same room get the same
 * work. Each function only fills in size, damping, sample rate and, outside the Ambisonic
 * requests, the microphone model.
 */
#include "Requests.h"

#include "RoomRequest.h"

namespace BenchRequests
{
const char* const modelNames[4] = { "XY", "MS with Cardio", "MS with Omni", "Binaural" };

IrParameters defaultRoom (int reverbType) { return roomRequest (3.0f, 4.7f, 2.5f, 0.25f, 48000.0, reverbType); }

IrParameters heaviestRoom (int reverbType) { return roomRequest (10.0f, 10.0f, 10.0f, 0.02f, 96000.0, reverbType); }

IrParameters ambisonicDefaultRoom() { return ambisonicRoomRequest (3.0f, 4.7f, 2.5f, 0.25f, 48000.0); }

IrParameters ambisonicHeaviestRoom() { return ambisonicRoomRequest (10.0f, 10.0f, 10.0f, 0.02f, 96000.0); }

IrParameters2D defaultRoom2D (int reverbType) { return roomRequest2D (3.0f, 4.7f, 0.1f, 48000.0, reverbType); }

IrParameters2D heaviestRoom2D (int reverbType, bool rightSource)
{
    auto request = roomRequest2D (10.0f, 10.0f, 0.005f, 96000.0, reverbType);
    // Only the source's x changes, to 0.75 * 10 m = 7.5 m; everything else stays as built for the
    // left source.
    if (rightSource)
        request.sourceX = 0.75f * request.roomSizeX;
    return request;
}
} // namespace BenchRequests
