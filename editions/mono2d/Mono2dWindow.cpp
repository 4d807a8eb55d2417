/*
 * Reuses the shared floor plan window, replacing its sources with one without height.
 */
#include "Mono2dWindow.h"

#include "editions/mono3d/MonoSource.h"
#include "editions/stereo2d/FloorPlanWindow.h"

EditorDescription mono2dWindow()
{
    auto window = floorPlanWindow();
    window.sources = { monoSource (false) };
    return window;
}
