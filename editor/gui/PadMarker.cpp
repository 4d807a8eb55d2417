#include "PadMarker.h"

namespace Gui
{
PadMarker::PadMarker (int side)
    : size (side)
{
    // With on-screen minimums equal to the side, no part of the marker can leave the pad.
    constrainer.setMinimumOnscreenAmounts (size, size, size, size);
}

void PadMarker::mouseDown (const juce::MouseEvent& event)
{
    dragger.startDraggingComponent (this, event);

    if (onMouseDown)
        onMouseDown();
}

void PadMarker::mouseDrag (const juce::MouseEvent& event)
{
    dragger.dragComponent (this, event, &constrainer);

    if (onMove)
        onMove (getPosition().toDouble());
}

void PadMarker::mouseUp (const juce::MouseEvent&)
{
    if (onMouseUp)
        onMouseUp();
}
} // namespace Gui
