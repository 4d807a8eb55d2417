#pragma once

#include "Head.h"
#include "Thumb.h"
#include "XyPad.h"

#include <vector>

namespace Gui
{
/** The pad of the stereo-input editions: the listener's head and the left and right sources.
    Slider kinds: 0 head x, 1 head y, 2 source L x, 3 source L y, 4 source R x, 5 source R y,
    6 head angle. */
class XyPad3h : public XyPad
{
public:
    XyPad3h();

    Head head;
    Thumb sourceL;
    Thumb sourceR;
    std::vector<juce::Slider*> headXSliders;
    std::vector<juce::Slider*> sourceLXSliders;
    std::vector<juce::Slider*> sourceRXSliders;
    std::vector<juce::Slider*> headYSliders;
    std::vector<juce::Slider*> sourceLYSliders;
    std::vector<juce::Slider*> sourceRYSliders;
    std::vector<juce::Slider*> headAngleSliders;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPad3h)
};
} // namespace Gui
