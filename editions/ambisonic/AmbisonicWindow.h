#pragma once

#include "editor/EditorDescription.h"

/** The window of the Ambisonic edition: the base edition's, with the "Diffusion" knob in the
    stereo width's place and no microphone box, 650 by 480. */
EditorDescription ambisonicWindow();
