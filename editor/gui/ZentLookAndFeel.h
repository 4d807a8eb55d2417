#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zent
{
/** JUCE's dark V4 look with the plug-in's own knobs and toggle buttons. Holds no state: sizes
    come from the area being drawn and colours from the control's colour ids. */
class ZentLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** A light-rimmed body in the fill colour with a pointer in the thumb colour, inside an
        arc over the whole range in the outline colour and one up to the value in the track
        colour. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** A rounded box without a tick: the state shows only through colours derived from the
        tick colour; the text turns bold under the mouse. */
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
} // namespace zent
