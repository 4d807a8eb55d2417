/*
 * Draws both controls from one unit length derived from the shorter side of their area, so line
 * widths, corners and text scale together. Each part is painted over the one before, which makes
 * the order of the drawing calls matter.
 */
#include "ZentLookAndFeel.h"

namespace zent
{
void ZentLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The 0.85 leaves room for the arcs, whose stroke is centred on the radius: in a 100-pixel
    // square the radius is 42.5 and the stroke reaches about 45.3, short of the edge at 50.
    const auto diameter = (float) (juce::jmin (width, height) * 0.85);
    const auto radius = (float) (diameter * 0.5);
    const auto centreX = (float) (x + width * 0.5);
    const auto centreY = (float) (y + height * 0.5);
    const auto unit = diameter / 15.0f;
    const auto angle = (rotaryEndAngle - rotaryStartAngle) * sliderPos + rotaryStartAngle;
    const juce::PathStrokeType arcStroke (unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    const auto bodySide = juce::jmax (diameter - 2.0f * unit, 0.0f);
    const juce::Rectangle<float> body (centreX - radius + unit, centreY - radius + unit, bodySide, bodySide);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    // The rim sits a little higher than the body, so it shows as a light edge lit from above.
    g.setColour (fill.brighter (2.0f));
    // Drawn before the body, which then covers the inner part of this line.
    g.drawEllipse (body.translated (0.0f, -0.12f * unit), 0.36f * unit);
    g.setColour (fill);
    g.fillEllipse (body);

    // Drawn pointing up from the centre, one unit inside the body's edge, beside the radius.
    juce::Path pointer;
    // Negative y is up. With a diameter of 150 the unit is 10 and the radius 75, so the pointer
    // runs from y -55 to -40.
    pointer.addRectangle (0.25f * unit, (float) (2.0 * unit - radius), (float) (0.5 * unit), (float) (0.2 * radius));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The rotation has to come first, while the pointer still lies around the origin. It turns
    // clockwise from the top like the arcs, so the pointer lines up with the end of the value arc.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centreX, centreY));

    juce::Path rangeArc;
    rangeArc.addCentredArc (centreX, centreY, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (rangeArc, arcStroke);

    juce::Path valueArc;
    // Same radius and stroke as the range arc, so it hides that arc up to the current value.
    valueArc.addCentredArc (centreX, centreY, radius, radius, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (valueArc, arcStroke);
}

void ZentLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto unit = juce::jmin ((float) button.getWidth(), (float) button.getHeight()) * 0.1f;
    // The inset is cut to whole pixels: a button 24 high has a unit of 2.4 and an inset of 4.
    const auto frame = button.getLocalBounds().reduced ((int) (2.0f * unit)).toFloat();
    const auto cornerSize = 2.0f * unit;
    const auto on = button.getToggleState();
    const auto tick = button.findColour (juce::ToggleButton::tickColourId);

    g.setColour (on ? tick.brighter (1.5f) : tick);
    g.drawRoundedRectangle (frame, cornerSize, 0.5f * unit);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 3.0f * unit,
                           button.isMouseOver() ? juce::Font::bold : juce::Font::plain));

    // Shifted rather than shrunk, so the outline shows more on the top and left.
    const auto shift = (float) (0.1 * unit);
    g.setColour (on ? tick.brighter (0.7f) : tick.darker (0.7f));
    g.fillRoundedRectangle (frame.translated (shift, shift), cornerSize);

    // Goes the opposite way from the fill to keep contrast: dark text on a bright box when on,
    // bright text on a dark box when off.
    g.setColour (on ? tick.darker (1.0f) : tick.brighter (1.0f));
    g.drawText (button.getButtonText(), frame, juce::Justification::centred, true);
}
} // namespace zent
