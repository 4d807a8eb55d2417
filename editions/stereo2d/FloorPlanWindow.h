#pragma once

#include "editor/EditorDescription.h"

/** What the windows of both 2D editions share: five knobs in the top row, the listener without a
    height, the microphone box, only the two room-size knobs held while busy, 550 by 480. The
    edition adds its sources. */
EditorDescription floorPlanWindow();
