#pragma once

#include "MicrophoneRoom2D.h"
#include "engine/ImageCalculator.h"

/** The 2D editions' "calc" thread: one x slice of the floor plan's lattice into one two-channel buffer. */
using IrBoxCalculator2D = ImageCalculator<MicrophoneRoom2D>;

extern template class ImageCalculator<MicrophoneRoom2D>;
