/*
 * Emits the engine code for the microphone floor-plan variant once, answering the header's `extern
 * template` declaration.
 */
#include "BoxRoomIR2D.h"

#include "engine/RoomEngineImpl.h"

template class RoomEngine<MicrophoneRoom2D>;
