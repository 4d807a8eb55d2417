/*
 * Checks a toggle button bound to a switch parameter: its text and tick colour, changes passed on
 * in both directions, and its flex layout. A parameter name missing from the tree must leave a
 * button that still works but changes no parameter.
 */
#include "LayoutMatchers.h"
#include "TestProcessor.h"

#include "editor/ParameterToggle.h"

#include <gtest/gtest.h>

namespace
{
TEST (ParameterToggleTest, IsLabelledWithTheParameterAndColouredByTheArgument)
{
    TestProcessor processor;
    Gui::ParameterToggle toggle (processor.tree, "Update", juce::Colour (0xff00ffff));

    EXPECT_EQ (toggle.button.getButtonText(), "Update");
    EXPECT_EQ (toggle.button.findColour (juce::ToggleButton::tickColourId), juce::Colour (0xff00ffff));
}

TEST (ParameterToggleTest, FollowsAndSwitchesItsParameter)
{
    TestProcessor processor;
    Gui::ParameterToggle toggle (processor.tree, "Update", juce::Colour (0xff00ffff));
    // The parameter starts switched on, so this already shows that the button took over its state.
    EXPECT_TRUE (toggle.button.getToggleState());

    // Notifies synchronously, so the parameter can be read straight away.
    toggle.button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (processor.valueOf ("Update"), 0.0f);

    processor.tree.getParameter ("Update")->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (toggle.button.getToggleState());
}

TEST (ParameterToggleTest, AnUnknownParameterLeavesAWorkingUnboundButton)
{
    TestProcessor processor;
    Gui::ParameterToggle toggle (processor.tree, "No Such Switch", juce::Colour (0xff00ffff));

    EXPECT_EQ (toggle.button.getButtonText(), "No Such Switch");
    EXPECT_FALSE (toggle.button.getToggleState());
    // Switches on first so that switching off is a real change. As "Update" starts at 1, a
    // mistaken binding would show up in the second step.
    toggle.button.setToggleState (true, juce::sendNotificationSync);
    toggle.button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (processor.valueOf ("Update"), 1.0f);
}

TEST (ParameterToggleTest, LaysOutTheButtonAloneInARow)
{
    TestProcessor processor;
    Gui::ParameterToggle toggle (processor.tree, "Update", juce::Colour (0xff00ffff));

    EXPECT_EQ (toggle.layout.flexDirection, juce::FlexBox::Direction::row);
    EXPECT_TRUE (hasDefaultsBesidesDirection (toggle.layout));
    // Guards the item access below.
    ASSERT_EQ (toggle.layout.items.size(), 1);
    EXPECT_TRUE (isDefaultItemFor (toggle.layout.items.getReference (0), toggle.button, 1.0f));
}
} // namespace
