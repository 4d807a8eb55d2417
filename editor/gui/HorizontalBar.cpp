/*
 * A timer only requests repaints, and each paint asks the value source afresh, so nobody has to
 * push progress to the bar.
 */
#include "HorizontalBar.h"

namespace Gui
{
namespace
{
constexpr int inset = 10;
constexpr float cornerSize = 5.0f;
constexpr int pollIntervalMs = 200;
} // namespace

HorizontalBar::HorizontalBar (std::function<float()> source)
    : valueSource (std::move (source))
{
    startTimer (pollIntervalMs);
}

void HorizontalBar::timerCallback()
{
    repaint();
}

void HorizontalBar::paint (juce::Graphics& g)
{
    const auto value = valueSource();
    const auto bar = getLocalBounds().reduced (inset).toFloat();

    if (juce::approximatelyEqual (value, 1.0f))
    {
        g.setColour (juce::Colour (0xff008000));
        g.fillRoundedRectangle (bar, cornerSize);
        return;
    }

    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (bar, cornerSize);
    g.setColour (juce::Colour (0xffff0000));
    // The left edge stays put: at 0.25 in a component 220 wide, the bar is 200 wide and the red
    // part 50.
    g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * value), cornerSize);
}
} // namespace Gui
