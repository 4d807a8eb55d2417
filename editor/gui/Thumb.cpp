/*
 * Draws an unfilled ring; the inset leaves room for the outer half of its stroke.
 */
#include "Thumb.h"

namespace Gui
{
namespace
{
constexpr int ringInset = 5;
constexpr float ringWidth = 5.0f;
} // namespace

Thumb::Thumb()
    : PadMarker (25)
{
}

void Thumb::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.drawEllipse (getLocalBounds().reduced (ringInset).toFloat(), ringWidth);
}
} // namespace Gui
