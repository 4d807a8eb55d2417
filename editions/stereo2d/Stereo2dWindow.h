#pragma once

#include "editor/EditorDescription.h"

/** The window of the 2D stereo edition: two sources without heights, the microphone box and a
    bar per engine, 550 by 480. */
EditorDescription stereo2dWindow();
