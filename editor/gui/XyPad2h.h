#pragma once

#include "Head.h"
#include "Thumb.h"
#include "XyPad.h"

#include <vector>

namespace Gui
{
/** The pad of the mono-input editions: the listener's head and the one source, which lies
    above the head. Slider kinds: 0 head x, 1 head y, 2 source x, 3 source y, 4 head angle. */
class XyPad2h : public XyPad
{
public:
    XyPad2h();

    Head head;
    Thumb source;
    std::vector<juce::Slider*> headXSliders;
    std::vector<juce::Slider*> sourceXSliders;
    std::vector<juce::Slider*> headYSliders;
    std::vector<juce::Slider*> sourceYSliders;
    std::vector<juce::Slider*> headAngleSliders;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPad2h)
};
} // namespace Gui
