#pragma once

#include "Stereo3dEdition.h"

/** The base edition's processor. */
using ReverbAudioProcessor = EditionProcessor<Stereo3dEdition>;
