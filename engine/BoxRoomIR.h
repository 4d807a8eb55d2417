#pragma once

#include "IrBoxCalculator.h"
#include "RoomEngine.h"

/** The base edition's engine of one source: 3D lattice, microphone models, stereo out. */
using BoxRoomIR = RoomEngine<MicrophoneRoom3D>;

extern template class RoomEngine<MicrophoneRoom3D>;
