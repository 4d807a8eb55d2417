#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Gui
{
/** A square marker that the user drags around inside its parent pad. It moves itself and
    reports where it went; the owners decide what a move, a press or a release means. */
class PadMarker : public juce::Component
{
public:
    /** Called after each drag step with the marker's new top-left in its parent; optional. */
    std::function<void (juce::Point<double>)> onMove;
    /** Called on every release. */
    std::function<void()> onMouseUp;
    /** Called on every press, once the drag has been started. */
    std::function<void()> onMouseDown;

    /** Side of the marker's square in pixels. */
    int size;
    /** Orientation in radians: 0 points up, growing clockwise. */
    float angle = 0.0f;
    juce::ComponentDragger dragger;
    /** Keeps the whole marker inside its parent while it is dragged. */
    juce::ComponentBoundsConstrainer constrainer;
    juce::Colour colour { 0x00000000 };

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    explicit PadMarker (int side);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadMarker)
};
} // namespace Gui
