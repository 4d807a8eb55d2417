#pragma once

#include "editor/EditorDescription.h"

/** The window of the 2D mono-input edition: the listener and one source without heights on the
    two-marker pad, the microphone box and one bar, 550 by 480. */
EditorDescription mono2dWindow();
