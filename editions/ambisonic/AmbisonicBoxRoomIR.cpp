/*
 * Holds the one explicit instantiation that the header's extern template declaration refers to.
 */
#include "AmbisonicBoxRoomIR.h"

#include "engine/RoomEngineImpl.h"

template class RoomEngine<AmbisonicRoom3D>;
