#pragma once

#include "editions/stereo2d/IrParameters2D.h"
#include "engine/IrParameters.h"

#include <string>

namespace BenchRequests
{
/** Names of the microphone models, indexed by reverbType. */
extern const char* const modelNames[4];

/** The plug-in's default room (3 x 4.7 x 2.5 m) at 48 kHz with the given microphone model. */
IrParameters defaultRoom (int reverbType);

/** The most expensive request: 10 x 10 x 10 m, damping 0.02 (order 193), 96 kHz. */
IrParameters heaviestRoom (int reverbType);

/** The Ambisonic edition's default room and most expensive request ("Diffusion" 1 ms). */
IrParameters ambisonicDefaultRoom();
IrParameters ambisonicHeaviestRoom();

/** The 2D editions' default room (3 x 4.7 m, damping 0.1) at 48 kHz. */
IrParameters2D defaultRoom2D (int reverbType);

/** The 2D editions' most expensive request: 10 x 10 m, damping 0.005 (order 780), 96 kHz; the
    left or the right source of the default positions. */
IrParameters2D heaviestRoom2D (int reverbType, bool rightSource);

/** The request with the listener moved by a millimetre on odd runs, so that every run differs
    from the one before and the engine calculates again. */
template <typename Request>
Request nudged (Request request, int run)
{
    request.listenerX += (run % 2 == 0) ? 0.0f : 0.001f;
    return request;
}
} // namespace BenchRequests
