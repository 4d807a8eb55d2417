#pragma once

#include "AmbisonicIrBoxCalculator.h"
#include "engine/RoomEngine.h"

/** The Ambisonic edition's engine of one source: 3D lattice, first-order Ambisonics out on four
    channels (W, Y, Z, X), turned by the head orientation on every block. */
using AmbisonicBoxRoomIR = RoomEngine<AmbisonicRoom3D>;

extern template class RoomEngine<AmbisonicRoom3D>;
