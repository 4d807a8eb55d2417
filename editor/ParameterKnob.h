#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Gui
{
/** A rotary knob bound to one float parameter, with the parameter's ID as its name above it
    and an editable value box below it. The owner adds `knob` to itself (the name label
    follows it), sets the look-and-feel and callbacks on it and nests `layout`. */
class ParameterKnob
{
public:
    /** The tree must outlive the knob. An ID that the tree lacks leaves the knob unbound. */
    ParameterKnob (juce::AudioProcessorValueTreeState& tree, juce::String parameterId, juce::Colour colour);

    juce::Slider knob;
    juce::Label nameLabel;
    /** A column: the name over the knob. */
    juce::FlexBox layout;
    /** Declared last so that it is released before the knob it binds. */
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE (ParameterKnob)
};
} // namespace Gui
