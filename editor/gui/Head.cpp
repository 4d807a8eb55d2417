#include "Head.h"

namespace Gui
{
namespace
{
constexpr float pi = 3.1415927f;
constexpr float barWidth = 5.0f;
constexpr int discInset = 5;
} // namespace

Head::Head()
    : PadMarker (30)
{
}

void Head::mouseDoubleClick (const juce::MouseEvent&)
{
    angle = 0.0f;
    repaint();
}

void Head::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
}

void Head::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillEllipse (getLocalBounds().reduced (discInset).toFloat());

    // Built pointing down from the origin, then turned half a turn further than the angle so
    // that angle 0 runs from the centre up to the top edge.
    juce::Path bar;
    bar.addRectangle (0.0f, 0.0f, barWidth, (float) (int) (size * 0.5));
    const auto centre = (float) (size / 2);
    g.fillPath (bar, juce::AffineTransform::translation (-barWidth * 0.5f, 0.0f)
                         .rotated (angle + pi)
                         .translated (centre, centre));
}
} // namespace Gui
