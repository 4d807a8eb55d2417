/*
 * Checks the progress bar's painting and its repaint timer. Painting is tested by recording what
 * the bar draws and comparing it with a recording of the expected rounded fills, so both sides
 * pass through the same recorder. The timer test needs a window with a peer and a running message
 * loop, where repaint requests can be counted.
 */
#include "CaseName.h"
#include "DrawingMatchers.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "RecordingContext.h"

#include "editor/gui/HorizontalBar.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour black (0xff000000);
const juce::Colour red (0xffff0000);
const juce::Colour green (0xff008000);

struct Fill
{
    juce::Colour colour;
    juce::Rectangle<float> area;
};

struct BarCase
{
    const char* name;
    int width, height;
    float value;
    std::vector<Fill> fills;
};

// Order matters, as the recordings are compared one by one: the black background comes before the
// red progress.
std::vector<Drawing> roundedFills (const std::vector<Fill>& fills)
{
    return record ([&] (juce::Graphics& g)
                   {
                       for (const auto& fill : fills)
                       {
                           g.setColour (fill.colour);
                           g.fillRoundedRectangle (fill.area, 5.0f);
                       }
                   });
}

class BarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P (BarTest, FillsTheInsetBarByProgress)
{
    const auto& c = GetParam();
    Gui::HorizontalBar bar ([value = c.value] { return value; });
    bar.setSize (c.width, c.height);

    EXPECT_TRUE (sameDrawings (record ([&] (juce::Graphics& g) { bar.paint (g); }), roundedFills (c.fills)));
}

// The bar is inset by 10 on each side, so 200 by 40 leaves 180 by 20, and the red width is 180
// times the value: 90 at 0.5, 179.82 at 0.999. A value of 1, or the nearest float below it, gives
// one green fill instead. Sizes too small for the inset are expected to end at 0, not below: a
// height of 15 gives 0, not -5.
INSTANTIATE_TEST_SUITE_P (
    Values, BarTest,
    ::testing::Values (BarCase { "half", 200, 40, 0.5f, { { black, { 10, 10, 180, 20 } }, { red, { 10, 10, 90, 20 } } } },
                       BarCase { "none", 200, 40, 0.0f, { { black, { 10, 10, 180, 20 } }, { red, { 10, 10, 0, 20 } } } },
                       BarCase { "almost", 200, 40, 0.999f, { { black, { 10, 10, 180, 20 } }, { red, { 10, 10, 179.82f, 20 } } } },
                       BarCase { "done", 200, 40, 1.0f, { { green, { 10, 10, 180, 20 } } } },
                       BarCase { "within tolerance of done", 200, 40, 0.99999994f, { { green, { 10, 10, 180, 20 } } } },
                       BarCase { "too narrow", 20, 40, 0.5f, { { black, { 10, 10, 0, 20 } }, { red, { 10, 10, 0, 20 } } } },
                       BarCase { "too low", 200, 15, 1.0f, { { green, { 10, 10, 180, 0 } } } }),
    CaseName());

TEST (HorizontalBarTest, PaintsAFreshValueEachTime)
{
    auto progress = 0.25f;
    // Captured by reference, so the change to 1 further down reaches the bar without any call on
    // it.
    Gui::HorizontalBar bar ([&progress] { return progress; });
    bar.setSize (200, 40);
    const auto paint = [&bar] { return record ([&bar] (juce::Graphics& g) { bar.paint (g); }); };

    EXPECT_TRUE (sameDrawings (paint(), roundedFills ({ { black, { 10, 10, 180, 20 } }, { red, { 10, 10, 45, 20 } } })));
    progress = 1.0f;
    EXPECT_TRUE (sameDrawings (paint(), roundedFills ({ { green, { 10, 10, 180, 20 } } })));
}

TEST (HorizontalBarTest, LeavesItsInsetToWhatLiesBehind)
{
    Gui::HorizontalBar bar ([] { return 0.5f; });
    // The 10 pixel border is left unpainted; an opaque component would promise JUCE that it covers
    // its whole area.
    EXPECT_FALSE (bar.isOpaque());
}

TEST (HorizontalBarTest, AsksForARepaintEveryTwoHundredMillisecondsWhileTheValueStands)
{
    HeadlessWindow window ({ 0, 0, 300, 100 });
    Gui::HorizontalBar bar ([] { return 0.5f; });
    window.addAndMakeVisible (bar);
    bar.setBounds (0, 0, 200, 40);

    EXPECT_TRUE (bar.isTimerRunning());
    EXPECT_EQ (bar.getTimerInterval(), 200);

    // Lets the repaints caused by adding and sizing the bar pass before the count is taken.
    runMessageLoop (50);
    const auto before = window.repaintRequests();
    runMessageLoop (1050);
    const auto requests = window.repaintRequests() - before;
    // Five intervals of 200 ms fit into 1050 ms; the wide range allows for late timer callbacks on
    // a busy machine.
    EXPECT_GE (requests, 2);
    EXPECT_LE (requests, 6);
}
} // namespace
