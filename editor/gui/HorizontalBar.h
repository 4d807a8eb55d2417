#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Gui
{
/** How far an engine has got: a black bar with a red part that grows with the progress and
    turns wholly green when the engine is done. Polls its value source five times a second.
    It paints only inside a 10-pixel inset and is not opaque, so every repaint also repaints
    what lies behind it; the editor relies on that. */
class HorizontalBar : public juce::Component, public juce::Timer
{
public:
    /** The source returns the progress between 0 and 1 (1: nothing being computed); it must
        not be empty. */
    explicit HorizontalBar (std::function<float()> source);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    std::function<float()> valueSource;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalBar)
};
} // namespace Gui
