#pragma once

#include "editor/EditorDescription.h"

/** The window of the 3D mono-input edition: the listener and one source with heights on the
    two-marker pad, the microphone box and one bar, 650 by 480. */
EditorDescription mono3dWindow();
