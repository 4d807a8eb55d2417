/*
 * Sets up a rotary knob, names it after its parameter, binds it and stacks the name over it. All
 * of this happens in the constructor; the owner then only has to show the knob, add its callbacks
 * and place `layout`.
 */
#include "ParameterKnob.h"

namespace Gui
{
ParameterKnob::ParameterKnob (juce::AudioProcessorValueTreeState& tree, juce::String parameterId, juce::Colour colour)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The read-only flag given here is overridden by the next call, which makes the value box
    // editable.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 80, 15);
    knob.setTextBoxIsEditable (true);

    knob.setColour (juce::Slider::thumbColourId, colour);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::trackColourId, colour);
    knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00000000));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, colour.darker (2.0f));

    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.attachToComponent (&knob, false);
    // The editor looks knobs up by this text, so it must stay equal to the parameter ID.
    nameLabel.setText (parameterId, juce::sendNotification);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, knob);

    layout.flexDirection = juce::FlexBox::Direction::column;
    // The items point at this object's own members, so the object must stay at one address. The
    // heights split 0.2 to 1: of 120 pixels, 20 go to the name and 100 to the knob.
    layout.items.add (juce::FlexItem (nameLabel).withFlex (0.2f));
    layout.items.add (juce::FlexItem (knob).withFlex (1.0f));
}
} // namespace Gui
