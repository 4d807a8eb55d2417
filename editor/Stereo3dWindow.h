#pragma once

#include "EditorDescription.h"

/** The window of the base edition (3D, stereo in): two sources with heights, the microphone
    box and a bar per engine, 650 by 480. */
EditorDescription stereo3dWindow();
