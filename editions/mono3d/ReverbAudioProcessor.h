#pragma once

#include "Mono3dEdition.h"

/** The 3D mono-input edition's processor. */
using ReverbAudioProcessor = EditionProcessor<Mono3dEdition>;
