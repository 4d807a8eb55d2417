/*
 * Keeps markers and sliders in step in both directions through lists of slider pointers. A slider
 * change is looked up in those lists and moves a marker or turns the head; a drag calls the
 * marker's onMove, which writes the new position to the listed sliders asynchronously. Changes
 * that arrive while a marker is held are ignored, so the two directions do not chase each other.
 * setMarkers has to run before sliders are attached, because until then no kind has a list.
 */
#include "XyPad.h"

#include "PadMapping.h"

#include <algorithm>

namespace Gui
{
namespace
{
bool hasEmptyRange (const juce::Slider& slider)
{
    return slider.getMaximum() == slider.getMinimum();
}

bool isListed (const std::vector<juce::Slider*>& list, const juce::Slider* slider)
{
    return std::find (list.begin(), list.end(), slider) != list.end();
}
} // namespace

void XyPad::setMarkers (std::vector<MarkerAxes> markersInOrder, std::vector<juce::Slider*>& headAngles)
{
    markers = std::move (markersInOrder);
    headAngleSliders = &headAngles;

    for (std::size_t i = 0; i < markers.size(); ++i)
    {
        addAndMakeVisible (markers[i].marker);
        // The callback keeps an index and looks the marker up at each move, so it relies on the
        // order of the markers staying as set here.
        markers[i].marker.onMove = [this, i] (juce::Point<double> topLeft) { writeSliders (markers[i], topLeft); };
    }
}

// Returns null for a kind outside 0 to the angle kind; detachSlider uses that as the end of its
// loop. With two markers the angle kind is 4, and kind 3 gives the y list of marker 1.
std::vector<juce::Slider*>* XyPad::listForKind (int kind)
{
    const auto angleKind = getHeadAngleKind();

    if (kind < 0 || kind > angleKind)
        return nullptr;

    // Has to come before the division below: the angle kind halved is one past the last marker.
    if (kind == angleKind)
        return headAngleSliders;

    auto& axes = markers[(std::size_t) (kind / 2)];
    return kind % 2 == 0 ? &axes.xSliders : &axes.ySliders;
}

std::vector<PadMarker*> XyPad::getMarkers() const
{
    std::vector<PadMarker*> result;

    for (const auto& axes : markers)
        result.push_back (&axes.marker);

    return result;
}

int XyPad::getHeadAngleKind() const
{
    return 2 * (int) markers.size();
}

PadMarker& XyPad::head() const
{
    return markers.front().marker;
}

void XyPad::attachSlider (juce::Slider* slider, int kind)
{
    slider->addListener (this);

    if (auto* list = listForKind (kind))
        list->push_back (slider);
}

void XyPad::detachSlider (juce::Slider* slider)
{
    slider->removeListener (this);

    for (auto kind = 0; auto* list = listForKind (kind); ++kind)
        list->erase (std::remove (list->begin(), list->end(), slider), list->end());
}

void XyPad::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 10.0f);
}

void XyPad::resized()
{
    for (auto& axes : markers)
    {
        // Centring first gives a marker a sensible place on an axis that has no slider or whose
        // slider has an empty range.
        const auto side = axes.marker.size;
        axes.marker.setBounds ((getWidth() - side) / 2, (getHeight() - side) / 2, side, side);
    }

    for (auto& axes : markers)
    {
        if (! axes.ySliders.empty())
            placeTopEdge (axes.marker, *axes.ySliders.front());

        if (! axes.xSliders.empty())
            placeLeftEdge (axes.marker, *axes.xSliders.front());
    }
}

void XyPad::sliderValueChanged (juce::Slider* slider)
{
    for (auto& axes : markers)
        if (axes.marker.isMouseButtonDown())
            return;

    const auto placed = [&]
    {
        for (auto& axes : markers)
        {
            if (isListed (axes.xSliders, slider))
            {
                placeLeftEdge (axes.marker, *slider);
                return true;
            }

            if (isListed (axes.ySliders, slider))
            {
                placeTopEdge (axes.marker, *slider);
                return true;
            }
        }

        return false;
    }();

    // The angle list is not consulted here: a slider found in no x or y list turns the head.
    if (! placed)
        turnHead (*slider);

    // A new angle moves no component, so the turned bar would not show without this.
    repaint();
}

void XyPad::placeLeftEdge (PadMarker& marker, const juce::Slider& slider)
{
    if (hasEmptyRange (slider))
        return;

    // Only the x position changes. Placing a marker this way does not trigger onMove, which
    // PadMarker calls from mouseDrag, so nothing is written back to the sliders.
    marker.setTopLeftPosition (PadMapping::leftEdge (slider.getValue(), slider.getMinimum(), slider.getMaximum(),
                                                     getWidth(), marker.size),
                               marker.getY());
}

void XyPad::placeTopEdge (PadMarker& marker, const juce::Slider& slider)
{
    if (hasEmptyRange (slider))
        return;

    marker.setTopLeftPosition (marker.getX(),
                               PadMapping::topEdge (slider.getValue(), slider.getMinimum(), slider.getMaximum(),
                                                    getHeight(), marker.size));
}

void XyPad::turnHead (const juce::Slider& slider)
{
    if (! hasEmptyRange (slider))
        head().angle = PadMapping::headAngle (slider.getValue(), slider.getMinimum(), slider.getMaximum());
}

void XyPad::writeSliders (const MarkerAxes& axes, juce::Point<double> topLeft)
{
    const auto side = axes.marker.size;

    // A pad without free travel along an axis has no position to report on it.
    if (getWidth() != side)
        for (auto* slider : axes.xSliders)
            slider->setValue (PadMapping::xValue (topLeft.x, slider->getMinimum(), slider->getMaximum(), getWidth(), side),
                              juce::sendNotificationAsync);

    if (getHeight() != side)
        for (auto* slider : axes.ySliders)
            slider->setValue (PadMapping::yValue (topLeft.y, slider->getMinimum(), slider->getMaximum(), getHeight(), side),
                              juce::sendNotificationAsync);

    // Moving the head also sends out its angle, even if it has not changed since the last step.
    // The marker is recognised by its address.
    if (&axes.marker == &head())
        for (auto* slider : *headAngleSliders)
            slider->setValue (PadMapping::angleValue (head().angle, slider->getMinimum(), slider->getMaximum()),
                              juce::sendNotificationAsync);
}
} // namespace Gui
