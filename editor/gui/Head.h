#pragma once

#include "PadMarker.h"

namespace Gui
{
/** The listener's head on a pad: a disc with a bar that points where the listener faces. */
class Head : public PadMarker
{
public:
    Head();

    /** Turns the head straight up again without telling anyone: the angle sliders follow at
        the next drag. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    /** Swallowed so that the wheel never scrolls what lies behind the pad. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Head)
};
} // namespace Gui
