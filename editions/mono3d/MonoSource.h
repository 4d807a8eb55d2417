#pragma once

#include "editor/EditorDescription.h"

/** The one source of the mono-input editions' windows, fed by the mono input: its sliders bind
    "SourceX", "SourceY" and, with a height, "SourceZ". */
inline EditorDescription::Position monoSource (bool height)
{
    return { "Source", WindowColours::source, height };
}
