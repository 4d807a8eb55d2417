#pragma once

#include "Mono2dEdition.h"

/** The 2D mono-input edition's processor. */
using ReverbAudioProcessor = EditionProcessor<Mono2dEdition>;
