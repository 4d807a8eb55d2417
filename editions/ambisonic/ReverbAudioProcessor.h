#pragma once

#include "AmbisonicEdition.h"

/** The Ambisonic edition's processor. */
using ReverbAudioProcessor = EditionProcessor<AmbisonicEdition>;
