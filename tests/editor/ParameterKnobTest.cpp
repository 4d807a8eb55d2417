/*
 * Checks a labelled rotary slider built from a parameter tree, a parameter name and a colour. The
 * tests look at the colours derived from the argument, the slider's style, the label attached
 * above it, the two-way link to the parameter and the flex layout. Each test builds its own
 * TestProcessor, so a parameter changed in one test does not affect another. A name that the tree
 * does not know must still give a usable slider.
 */
#include "CaseName.h"
#include "LayoutMatchers.h"
#include "TestProcessor.h"

#include "editor/ParameterKnob.h"

#include <gtest/gtest.h>

namespace
{
struct KnobColours
{
    const char* name;
    juce::uint32 colour;
    // Separate channels, so a failure shows which one is off.
    juce::uint8 outlineRed, outlineGreen, outlineBlue, outlineAlpha;
};

class KnobColourTest : public ::testing::TestWithParam<KnobColours> {};

TEST_P (KnobColourTest, DerivesTheKnobColoursFromTheArgument)
{
    // Declared before the knob and so destroyed after it, because the knob is built on this
    // processor's tree.
    TestProcessor processor;
    const juce::Colour colour (GetParam().colour);
    Gui::ParameterKnob knob (processor.tree, "Room Size X", colour);

    EXPECT_EQ (knob.knob.findColour (juce::Slider::thumbColourId), colour);
    EXPECT_EQ (knob.knob.findColour (juce::Slider::trackColourId), colour);
    // The fill and background are fixed, opaque black and fully transparent, whatever colour is
    // passed.
    EXPECT_EQ (knob.knob.findColour (juce::Slider::rotarySliderFillColourId), juce::Colour (0xff000000));
    EXPECT_EQ (knob.knob.findColour (juce::Slider::backgroundColourId), juce::Colour (0x00000000));

    const auto outline = knob.knob.findColour (juce::Slider::rotarySliderOutlineColourId);
    EXPECT_EQ (outline.getRed(), GetParam().outlineRed);
    EXPECT_EQ (outline.getGreen(), GetParam().outlineGreen);
    EXPECT_EQ (outline.getBlue(), GetParam().outlineBlue);
    EXPECT_EQ (outline.getAlpha(), GetParam().outlineAlpha);
}

// The outline has a third of each colour channel, rounded down, and the same alpha. For 0xffff8c00
// that is 255 / 3 = 85, 140 / 3 = 46 and 0. The translucent case shows that alpha is carried over
// and not divided.
INSTANTIATE_TEST_SUITE_P (EditorColours, KnobColourTest,
                          ::testing::Values (KnobColours { "room", 0xff008080, 0, 42, 42, 255 },
                                             KnobColours { "damping", 0xff008000, 0, 42, 0, 255 },
                                             KnobColours { "level", 0xffff8c00, 85, 46, 0, 255 },
                                             KnobColours { "orientation", 0xff9400d3, 49, 0, 70, 255 },
                                             KnobColours { "translucent", 0x80ff8c00, 85, 46, 0, 0x80 }),
                          CaseName());

TEST (ParameterKnobTest, IsARotaryKnobWithAnEditableValueBoxBelow)
{
    TestProcessor processor;
    Gui::ParameterKnob knob (processor.tree, "Room Size X", juce::Colour (0xff008080));

    EXPECT_EQ (knob.knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (knob.knob.getTextBoxWidth(), 80);
    EXPECT_EQ (knob.knob.getTextBoxHeight(), 15);
    EXPECT_TRUE (knob.knob.isTextBoxEditable());
}

TEST (ParameterKnobTest, NamesTheParameterAboveTheKnob)
{
    TestProcessor processor;
    Gui::ParameterKnob knob (processor.tree, "HF Damping", juce::Colour (0xff008000));

    EXPECT_EQ (knob.nameLabel.getText(), "HF Damping");
    EXPECT_EQ (knob.nameLabel.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (knob.nameLabel.getAttachedComponent(), &knob.knob);
    // Not attached on the left means that JUCE places the label above the slider.
    EXPECT_FALSE (knob.nameLabel.isAttachedOnLeft());

    // The label follows the knob into its parent and sits directly above it.
    juce::Component parent;
    parent.addAndMakeVisible (knob.knob);
    // A top of 50 leaves room for the label. Its height is left open; what counts is that its
    // bottom edge meets the knob's top.
    knob.knob.setBounds (20, 50, 80, 100);
    EXPECT_EQ (knob.nameLabel.getParentComponent(), &parent);
    EXPECT_EQ (knob.nameLabel.getBottom(), knob.knob.getY());
    EXPECT_EQ (knob.nameLabel.getX(), knob.knob.getX());
    EXPECT_EQ (knob.nameLabel.getWidth(), knob.knob.getWidth());
}

TEST (ParameterKnobTest, ShowsAndEditsItsParameter)
{
    TestProcessor processor;
    Gui::ParameterKnob knob (processor.tree, "Room Size X", juce::Colour (0xff008080));

    EXPECT_DOUBLE_EQ (knob.knob.getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ (knob.knob.getMaximum(), 10.0);
    EXPECT_NEAR (knob.knob.getInterval(), 0.01, 1.0e-9);
    // 3.0 is the parameter's initial value, which the slider must take over on construction.
    EXPECT_NEAR (knob.knob.getValue(), 3.0, 1.0e-6);

    // The synchronous notification carries the value to the parameter before the next line reads
    // it.
    knob.knob.setValue (7.5, juce::sendNotificationSync);
    EXPECT_NEAR (processor.valueOf ("Room Size X"), 7.5f, 1.0e-4f);

    // This call takes a normalised value from 0 to 1, so 0.0 stands for the range's minimum, 1.0.
    // No message loop has to run before the slider follows.
    processor.tree.getParameter ("Room Size X")->setValueNotifyingHost (0.0f);
    EXPECT_NEAR (knob.knob.getValue(), 1.0, 1.0e-6);
    // The slider shows the parameter's own text for the value. getText also takes the normalised
    // value, with 1024 as the maximum length.
    EXPECT_EQ (knob.knob.getTextFromValue (knob.knob.getValue()), processor.tree.getParameter ("Room Size X")->getText (0.0f, 1024));
}

TEST (ParameterKnobTest, AnUnknownParameterLeavesAWorkingUnboundKnob)
{
    TestProcessor processor;
    Gui::ParameterKnob knob (processor.tree, "No Such Parameter", juce::Colour (0xff008080));

    EXPECT_EQ (knob.nameLabel.getText(), "No Such Parameter");
    EXPECT_EQ (knob.knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // Moving to the maximum gives a real change with a notification. The parameters checked below
    // must keep their initial values, so the slider has not been bound to one of them by mistake.
    knob.knob.setValue (knob.knob.getMaximum(), juce::sendNotificationSync);
    EXPECT_NEAR (processor.valueOf ("Room Size X"), 3.0f, 1.0e-6f);
    EXPECT_NEAR (processor.valueOf ("HF Damping"), 0.5f, 1.0e-6f);
    EXPECT_NEAR (processor.valueOf ("ListenerO"), 0.0f, 1.0e-6f);
}

TEST (ParameterKnobTest, LaysOutTheNameOverTheKnobWithJuceDefaultsElsewhere)
{
    TestProcessor processor;
    Gui::ParameterKnob knob (processor.tree, "Room Size X", juce::Colour (0xff008080));

    EXPECT_EQ (knob.layout.flexDirection, juce::FlexBox::Direction::column);
    EXPECT_TRUE (hasDefaultsBesidesDirection (knob.layout));
    // Guards the two item accesses below against a shorter list.
    ASSERT_EQ (knob.layout.items.size(), 2);
    // Grow factors of 0.2 and 1.0 share the height as 1 to 5: of 120 pixels, the name gets 20 and
    // the knob 100.
    EXPECT_TRUE (isDefaultItemFor (knob.layout.items.getReference (0), knob.nameLabel, 0.2f));
    EXPECT_TRUE (isDefaultItemFor (knob.layout.items.getReference (1), knob.knob, 1.0f));
}
} // namespace
