#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** Whether the box keeps JUCE's defaults in everything but its direction. */
::testing::AssertionResult hasDefaultsBesidesDirection (const juce::FlexBox& box);

/** Whether the item lays out exactly this component with this flex-grow and keeps JUCE's
    defaults in everything else. */
::testing::AssertionResult isDefaultItemFor (const juce::FlexItem& item, const juce::Component& component, float grow);
