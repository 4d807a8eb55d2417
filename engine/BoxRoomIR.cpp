/*
 * Compiles the engine template once, matching the header's extern declaration.
 */
#include "BoxRoomIR.h"

#include "RoomEngineImpl.h"

template class RoomEngine<MicrophoneRoom3D>;
