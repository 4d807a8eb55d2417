#include "AmbisonicIrBoxCalculator.h"

#include "engine/ImageCalculatorImpl.h"

template class ImageCalculator<AmbisonicRoom3D>;
