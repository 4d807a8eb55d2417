/*
 * Describes the Ambisonic edition's window as plain data: knobs, sources and size.
 */
#include "AmbisonicWindow.h"

EditorDescription ambisonicWindow()
{
    using namespace WindowColours;

    EditorDescription window;
    window.knobRow = { { "Room Size X", room }, { "Room Size Y", room },    { "Room Size Z", room },
                       { "Damping", damping },  { "HF Damping", damping }, { "Diffusion", damping } };
    window.sources = { { "SourceL", leftSource }, { "SourceR", source } };
    window.microphones = false;
    // These names repeat entries of the knob row above, so a knob renamed there must be renamed
    // here too.
    window.knobsHeldWhileBusy = { "Room Size X", "Room Size Y", "Room Size Z" };
    window.width = 650;
    window.height = 480;
    return window;
}
