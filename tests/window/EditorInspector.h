#pragma once

#include "editor/ReverbAudioProcessorEditor.h"

/** The tests' view into the window's controls. */
struct EditorInspector
{
    ReverbAudioProcessorEditor& editor;

    Gui::ParameterKnob& knob (const juce::String& id) const;
    std::vector<Gui::ParameterKnob*> knobs() const;
    std::vector<juce::Slider*> positionSliders() const;
    std::vector<Gui::PadMarker*> markers() const;
    juce::Slider& slider (const juce::String& id) const;
    juce::ComboBox& reverbTypeBox() const { return editor.reverbTypeBox; }
    Gui::ParameterToggle& updateToggle() const { return editor.updateToggle; }
    Gui::XyPad3h& pad() const { return editor.xyPad; }
    juce::Component& component (const juce::String& name) const;
};
