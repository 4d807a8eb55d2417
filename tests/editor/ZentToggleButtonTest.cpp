/*
 * Compares what the look-and-feel draws for a toggle button with a hand-written sequence of
 * outline, fill and text. The expected side is built from a set of sizes, three colours and a font
 * style, and both sides pass through the same recorder, so they can be compared drawing by
 * drawing. The cases cover colours, rounding of sizes, ignored state flags and the hover font, and
 * the last one goes through the button's own painting instead of calling the look-and-feel
 * directly.
 */
#include "CaseName.h"
#include "DrawingMatchers.h"
#include "HeadlessWindow.h"
#include "RecordingContext.h"

#include "editor/gui/ZentLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
/** Where and how large a toggle's parts are drawn. */
struct Geometry
{
    juce::Rectangle<float> frame;
    float cornerSize, lineWidth, fontHeight, fillShift;
};

// 60 x 30: t = 3, inset 6, frame 48 x 18 at (6, 6), corner 6, outline 1.5, font 9, fill shift 0.3.
const Geometry sixtyByThirty { { 6.0f, 6.0f, 48.0f, 18.0f }, 6.0f, 1.5f, 9.0f, 0.3f };

std::vector<Drawing> drawToggle (juce::ToggleButton& button, bool highlighted = false, bool down = false)
{
    zent::ZentLookAndFeel lookAndFeel;
    return record ([&] (juce::Graphics& g) { lookAndFeel.drawToggleButton (g, button, highlighted, down); });
}

// The label is fixed here, so a button compared with this result has to be named "Update" as well.
// The fill comes after the outline and is shifted right and down by fillShift, while the text is
// centred in the unshifted frame.
std::vector<Drawing> expectedToggle (juce::Colour outline, juce::Colour fill, juce::Colour text, int fontStyle,
                                     const Geometry& geometry = sixtyByThirty)
{
    return record ([&] (juce::Graphics& g)
                   {
                       g.setColour (outline);
                       g.drawRoundedRectangle (geometry.frame, geometry.cornerSize, geometry.lineWidth);
                       g.setColour (fill);
                       g.fillRoundedRectangle (geometry.frame.translated (geometry.fillShift, geometry.fillShift),
                                               geometry.cornerSize);
                       g.setColour (text);
                       g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), geometry.fontHeight, fontStyle));
                       g.drawText ("Update", geometry.frame, juce::Justification::centred, true);
                   });
}

// The tick colour is the only colour given to the button; outline, fill and text are the results
// expected from it.
struct ToggleColours
{
    const char* name;
    bool on;
    juce::uint32 tick, outline, fill, text;
};

class ToggleColourTest : public ::testing::TestWithParam<ToggleColours> {};

TEST_P (ToggleColourTest, DrawsASixtyByThirtyToggleInColoursDerivedFromTheTick)
{
    const auto& c = GetParam();
    juce::ToggleButton button ("Update");
    button.setSize (60, 30);
    button.setColour (juce::ToggleButton::tickColourId, juce::Colour (c.tick));
    button.setToggleState (c.on, juce::dontSendNotification);

    EXPECT_TRUE (sameDrawings (drawToggle (button),
                               expectedToggle (juce::Colour (c.outline), juce::Colour (c.fill), juce::Colour (c.text),
                                               juce::Font::plain)));
}

// When on, outline and fill are lighter than the tick and the text is darker. When off, the
// outline is the tick itself, the fill is darker and the text lighter. The translucent rows give
// the same colour channels, with the tick's alpha 0x80 carried into all three results.
INSTANTIATE_TEST_SUITE_P (States, ToggleColourTest,
                          ::testing::Values (ToggleColours { "on", true, 0xff00ffff, 0xff99ffff, 0xff69ffff, 0xff007f7f },
                                             ToggleColours { "off", false, 0xff00ffff, 0xff00ffff, 0xff009595, 0xff7fffff },
                                             ToggleColours { "translucent on", true, 0x8000ffff, 0x8099ffff, 0x8069ffff, 0x80007f7f },
                                             ToggleColours { "translucent off", false, 0x8000ffff, 0x8000ffff, 0x80009595, 0x807fffff }),
                          CaseName());

TEST (ZentToggleButtonTest, TruncatesTheInsetButNotTheOtherSizes)
{
    // 47 x 33: t = 3.3, so the inset 6.6 becomes 6 while corner, outline and font keep their fractions.
    juce::ToggleButton button ("Update");
    button.setSize (47, 33);
    button.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff00ffff));
    const auto t = 33.0f * 0.1f;
    // The whole-number inset gives 47 - 12 = 35 by 33 - 12 = 21; an inset of 6.6 would give 33.8
    // by 19.8. The fill shift is a tenth of t, 0.33.
    const Geometry geometry { { 6.0f, 6.0f, 35.0f, 21.0f }, 2.0f * t, 0.5f * t, 3.0f * t, 0.33f };

    EXPECT_TRUE (sameDrawings (drawToggle (button), expectedToggle (juce::Colour (0xff00ffff), juce::Colour (0xff009595),
                                                                    juce::Colour (0xff7fffff), juce::Font::plain, geometry)));
}

TEST (ZentToggleButtonTest, HighlightAndPressFlagsChangeNothing)
{
    juce::ToggleButton button ("Update");
    button.setSize (60, 30);
    button.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff00ffff));

    // The drawing without flags is the yardstick, so this test fixes no colours or sizes of its
    // own and fails only when a flag makes a difference.
    const auto plain = drawToggle (button, false, false);
    EXPECT_TRUE (sameDrawings (drawToggle (button, true, false), plain));
    EXPECT_TRUE (sameDrawings (drawToggle (button, false, true), plain));
    EXPECT_TRUE (sameDrawings (drawToggle (button, true, true), plain));
}

TEST (ZentToggleButtonTest, TextTurnsBoldWhileTheMouseIsOver)
{
    // isMouseOver also asks whether the live pointer (at the screen's origin without a display)
    // is inside the button: the window is placed so that the button covers it.
    const auto pointer = juce::Desktop::getMousePosition();
    // The button's place in the window, (20, 10) with size 60 x 30, has its middle at (50, 25).
    // With the window's corner 50 left of and 25 above the pointer, that middle falls on the
    // pointer; changing one of these rectangles means changing the other.
    HeadlessWindow window ({ pointer.x - 50, pointer.y - 25, 200, 100 });
    juce::ToggleButton button ("Update");
    button.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff00ffff));
    button.setToggleState (true, juce::dontSendNotification);
    window.addAndMakeVisible (button);
    button.setBounds (20, 10, 60, 30);

    const auto expected = [] (int style) { return expectedToggle (juce::Colour (0xff99ffff), juce::Colour (0xff69ffff),
                                                                  juce::Colour (0xff007f7f), style); };

    // (150, 80) lies inside the 200 x 100 window but outside the button, which ends at (80, 40).
    window.moveMouse ({ 150.0f, 80.0f });
    EXPECT_TRUE (sameDrawings (drawToggle (button), expected (juce::Font::plain)));

    window.moveMouse (window.centreOf (button));
    // Checked first, so that a simulated move that never reached the button is not mistaken for a
    // wrong font.
    ASSERT_TRUE (button.isMouseOver());
    // drawToggle still passes highlighted as false, so the bold style has to come from the
    // button's own mouse state.
    EXPECT_TRUE (sameDrawings (drawToggle (button), expected (juce::Font::bold)));

    window.moveMouse ({ 150.0f, 80.0f });
    EXPECT_TRUE (sameDrawings (drawToggle (button), expected (juce::Font::plain)));
}

TEST (ZentToggleButtonTest, IsWhatAToggleButtonPaintsWithThisLook)
{
    zent::ZentLookAndFeel lookAndFeel;
    juce::ToggleButton button ("Update");
    button.setSize (60, 30);
    button.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xff00ffff));
    // The button keeps a plain pointer and does not own the look. The look is declared before the
    // button and so outlives it, and the button is detached once its drawings are recorded.
    button.setLookAndFeel (&lookAndFeel);

    const auto painted = record ([&] (juce::Graphics& g) { button.paintEntireComponent (g, false); });
    button.setLookAndFeel (nullptr);

    EXPECT_TRUE (sameDrawings (painted, expectedToggle (juce::Colour (0xff00ffff), juce::Colour (0xff009595),
                                                        juce::Colour (0xff7fffff), juce::Font::plain)));
}
} // namespace
