#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Gui
{
/** An on/off button bound to one bool parameter and labelled with the parameter's ID. The
    owner adds `button` to itself, sets the look-and-feel and callbacks on it and nests
    `layout`. */
class ParameterToggle
{
public:
    /** The tree must outlive the toggle. An ID that the tree lacks leaves the button unbound. */
    ParameterToggle (juce::AudioProcessorValueTreeState& tree, juce::String parameterId, juce::Colour colour);

    juce::ToggleButton button;
    /** A row holding only the button. */
    juce::FlexBox layout;
    /** Declared last so that it is released before the button it binds. */
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE (ParameterToggle)
};
} // namespace Gui
