#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The colours the editions share. */
namespace WindowColours
{
inline const juce::Colour room { 0xff008080 };
inline const juce::Colour damping { 0xff008000 };
inline const juce::Colour level { 0xffff8c00 };
inline const juce::Colour listener { 0xff9400d3 };
inline const juce::Colour leftSource { 0xff0000ff };
/** The right source of two, or the only one. */
inline const juce::Colour source { 0xffff0000 };
} // namespace WindowColours

/** What sets one edition's window apart from the others: which controls it has, their
    parameters and colours, its opening size and which knobs it holds still while an engine
    computes. The window's structure, wiring and look are the same for every edition and live
    in ReverbAudioProcessorEditor; an edition's window is one of these filled in. What every
    edition shares is filled in already. */
struct EditorDescription
{
    /** A parameter knob: the parameter it binds, whose ID is also its visible name, and its
        colour. */
    struct Knob
    {
        juce::String parameterId;
        juce::Colour colour;
    };

    /** The position sliders of the listener or of one source, bound to the parameters
        `prefix` + "X", "Y" and, with a height, "Z". The colour is the sliders' and the pad
        marker's. The "Z" label is named after its parameter ("ListenerZ": "listenerZLabel"). */
    struct Position
    {
        juce::String prefix;
        juce::Colour colour;
        bool height = true;
    };

    /** The top row, left to right. */
    std::vector<Knob> knobRow;
    /** The narrow column on the right, top to bottom, above the logo. */
    std::vector<Knob> levelKnobs { { "Direct Level", WindowColours::level }, { "Reflections Level", WindowColours::level } };
    /** Which way the listener faces; it also turns the pad's head. */
    Knob orientationKnob { "ListenerO", WindowColours::listener };
    Position listener { "Listener", WindowColours::listener };
    /** One source (a pad with the head and one marker) or two (head and two markers). */
    std::vector<Position> sources;
    /** The "Reverb type" box with its "Microphones" label. */
    bool microphones = true;
    /** IDs of the knobs that are disabled and greyed while any engine computes. */
    std::vector<juce::String> knobsHeldWhileBusy;
    /** Whether the level knobs get their callbacks after the position sliders instead of with
        the knob row; it decides their place in the window's child and focus order. */
    bool levelKnobsWiredAfterSources = false;
    int width = 650;
    int height = 480;
};
