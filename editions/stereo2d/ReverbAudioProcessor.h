#pragma once

#include "Stereo2dEdition.h"

/** The 2D stereo edition's processor. */
using ReverbAudioProcessor = EditionProcessor<Stereo2dEdition>;
