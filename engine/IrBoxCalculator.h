#pragma once

#include "ImageCalculator.h"
#include "MicrophoneRoom3D.h"

/** The base edition's "calc" thread: one x slice of the 3D lattice into one two-channel buffer. */
using IrBoxCalculator = ImageCalculator<MicrophoneRoom3D>;

extern template class ImageCalculator<MicrophoneRoom3D>;
