/*
 * Describes the 3D mono edition's window as plain data, with a single source.
 */
#include "Mono3dWindow.h"

#include "MonoSource.h"

EditorDescription mono3dWindow()
{
    using namespace WindowColours;

    EditorDescription window;
    window.knobRow = { { "Room Size X", room }, { "Room Size Y", room },    { "Room Size Z", room },
                       { "Damping", damping },  { "HF Damping", damping }, { "Stereo Width", damping } };
    // Passing true gives the source a height, matching the "SourceZ" parameter that this edition
    // declares.
    window.sources = { monoSource (true) };
    window.microphones = true;
    window.knobsHeldWhileBusy = { "Room Size X", "Room Size Y", "Room Size Z" };
    window.width = 650;
    window.height = 480;
    return window;
}
