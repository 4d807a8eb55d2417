/*
 * Fills in the part of the window description that the 2D editions have in common. `sources` is
 * left empty, so a caller must add one or two before the editor builds its pad.
 */
#include "FloorPlanWindow.h"

EditorDescription floorPlanWindow()
{
    using namespace WindowColours;

    EditorDescription window;
    window.knobRow = { { "Room Size X", room }, { "Room Size Y", room }, { "Damping", damping }, { "HF Damping", damping },
                       { "Stereo Width", damping } };
    window.listener.height = false;
    window.microphones = true;
    // Each entry must equal a `parameterId` of a knob in the window, because the editor finds the
    // knobs by that text.
    window.knobsHeldWhileBusy = { "Room Size X", "Room Size Y" };
    window.width = 550;
    window.height = 480;
    return window;
}
