/*
 * Compiles the calculator template's single instantiation, which the header declares extern.
 */
#include "IrBoxCalculator.h"

#include "ImageCalculatorImpl.h"

template class ImageCalculator<MicrophoneRoom3D>;
