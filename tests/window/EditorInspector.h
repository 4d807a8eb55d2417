#pragma once

#include "editor/ReverbAudioProcessorEditor.h"

#include <vector>

/** The tests' view into the window's controls, found by the parameters they bind. */
struct EditorInspector
{
    ReverbAudioProcessorEditor& editor;

    /** Every knob: the knob row, the level column, then the orientation knob. */
    std::vector<Gui::ParameterKnob*> knobs() const;
    Gui::ParameterKnob& knob (const juce::String& id) const;
    /** Every position slider: the listener's, then each source's; x, y and z. */
    std::vector<BoundSlider*> positionSliders() const;
    juce::Slider& slider (const juce::String& id) const;
    Gui::XyPad& pad() const { return *editor.xyPad; }
    std::vector<Gui::PadMarker*> markers() const { return editor.xyPad->getMarkers(); }
    /** Null when the window has no microphone choice. */
    juce::ComboBox* reverbTypeBox() const;
    Gui::ParameterToggle& updateToggle() const { return editor.updateToggle; }
    std::vector<Gui::HorizontalBar*> progressBars() const;
    /** "xyPad", "reverbTypeBox", "logo", "progressBar1" and on, or a position slider's parameter. */
    juce::Component& component (const juce::String& name) const;
};
