#pragma once

#include "IrBoxCalculator2D.h"
#include "engine/RoomEngine.h"

/** The 2D editions' engine of one source: floor-plan lattice, microphone models, stereo out. */
using BoxRoomIR2D = RoomEngine<MicrophoneRoom2D>;

extern template class RoomEngine<MicrophoneRoom2D>;
