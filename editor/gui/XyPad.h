#pragma once

#include "PadMarker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Gui
{
/** The room seen from above: a black pad whose markers follow lists of sliders and write
    their own positions back into them. A concrete pad owns its markers and slider lists and
    describes them once with setMarkers; layout, painting and both directions of the slider
    handling are the same for every pad.

    Sliders are attached by kind: kinds 2i and 2i + 1 name the x and y lists of marker i, and
    the next kind names the head's angle list. The first marker is the head. */
class XyPad : public juce::Component, public juce::Slider::Listener
{
public:
    /** One marker and the sliders of its two axes. */
    struct MarkerAxes
    {
        PadMarker& marker;
        std::vector<juce::Slider*>& xSliders;
        std::vector<juce::Slider*>& ySliders;
    };

    /** Listens to the slider and lists it under the kind; an unknown kind lists it nowhere.
        The owner must detach the slider before either of them is destroyed. */
    void attachSlider (juce::Slider* slider, int kind);
    /** Stops listening to the slider and removes every entry of it from every list. */
    void detachSlider (juce::Slider* slider);

    /** The markers in their order, the head first: marker i follows kinds 2i and 2i + 1. */
    std::vector<PadMarker*> getMarkers() const;
    /** The kind of the head's angle sliders. */
    int getHeadAngleKind() const;

    void paint (juce::Graphics& g) override;
    /** Centres every marker, then places it from the first slider of each of its lists. */
    void resized() override;
    /** Moves the marker of the changed slider, or turns the head for a slider of no marker;
        does nothing while any marker is held, so that a drag is never fought over. */
    void sliderValueChanged (juce::Slider* slider) override;

protected:
    XyPad() = default;

    /** Adds the markers as children in this order (the last one frontmost) and makes each
        marker's moves write its sliders. Called once by the concrete pad's constructor. */
    void setMarkers (std::vector<MarkerAxes> markersInOrder, std::vector<juce::Slider*>& headAngles);

private:
    std::vector<juce::Slider*>* listForKind (int kind);
    PadMarker& head() const;

    void placeLeftEdge (PadMarker& marker, const juce::Slider& slider);
    void placeTopEdge (PadMarker& marker, const juce::Slider& slider);
    void turnHead (const juce::Slider& slider);
    void writeSliders (const MarkerAxes& axes, juce::Point<double> topLeft);

    std::vector<MarkerAxes> markers;
    std::vector<juce::Slider*>* headAngleSliders = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPad)
};
} // namespace Gui
