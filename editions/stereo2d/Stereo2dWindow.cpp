/*
 * Completes the shared floor-plan description with a left and a right source.
 */
#include "Stereo2dWindow.h"

#include "FloorPlanWindow.h"

EditorDescription stereo2dWindow()
{
    using namespace WindowColours;

    auto window = floorPlanWindow();
    // Two entries make the editor choose the pad with two source markers, and `false` leaves out
    // the height sliders.
    window.sources = { { "SourceL", leftSource, false }, { "SourceR", source, false } };
    window.levelKnobsWiredAfterSources = true;
    return window;
}
