#pragma once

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

/** The request with the listener moved by a millimetre on odd runs, so that every run differs
    from the one before and the engine calculates again. */
IrParameters nudged (IrParameters request, int run);
} // namespace BenchRequests
