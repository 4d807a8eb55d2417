/*
 * Emits the lattice calculator's code for the floor-plan variant once, answering the header's
 * `extern template` declaration.
 */
#include "IrBoxCalculator2D.h"

#include "engine/ImageCalculatorImpl.h"

template class ImageCalculator<MicrophoneRoom2D>;
