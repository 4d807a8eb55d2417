/*
 * Sets up an on/off button, labels it with its parameter's ID and binds it.
 */
#include "ParameterToggle.h"

namespace Gui
{
ParameterToggle::ParameterToggle (juce::AudioProcessorValueTreeState& tree, juce::String parameterId, juce::Colour colour)
{
    button.setColour (juce::ToggleButton::tickColourId, colour);
    button.setButtonText (parameterId);

    // Binding already brings the button to the parameter's current state, before the owner has
    // assigned any callback.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, parameterId, button);

    layout.flexDirection = juce::FlexBox::Direction::row;
    layout.items.add (juce::FlexItem (button).withFlex (1.0f));
}
} // namespace Gui
