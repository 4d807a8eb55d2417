#pragma once

#include "AmbisonicRoom3D.h"
#include "engine/ImageCalculator.h"

/** The Ambisonic edition's "calc" thread: one x slice of the 3D lattice into a WY and a ZX buffer. */
using AmbisonicIrBoxCalculator = ImageCalculator<AmbisonicRoom3D>;

extern template class ImageCalculator<AmbisonicRoom3D>;
