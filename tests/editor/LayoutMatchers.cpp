/*
 * Compares a FlexBox or FlexItem field by field with a freshly constructed one, so the expected
 * defaults come from JUCE itself rather than from copied numbers. Each function returns at its
 * first mismatch with a message that gtest prints when the result is passed to EXPECT_TRUE.
 */
#include "LayoutMatchers.h"

::testing::AssertionResult hasDefaultsBesidesDirection (const juce::FlexBox& box)
{
    const juce::FlexBox defaults;

    if (box.flexWrap != defaults.flexWrap || box.justifyContent != defaults.justifyContent
        || box.alignItems != defaults.alignItems || box.alignContent != defaults.alignContent)
        return ::testing::AssertionFailure() << "the box changes more than its direction";

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isDefaultItemFor (const juce::FlexItem& item, const juce::Component& component, float grow)
{
    const juce::FlexItem defaults;

    // Compares addresses, so an item for another component of the same type and look still fails.
    if (item.associatedComponent != &component || item.associatedFlexBox != nullptr)
        return ::testing::AssertionFailure() << "the item lays out something else";

    if (item.flexGrow != grow)
        return ::testing::AssertionFailure() << "flex-grow " << item.flexGrow << ", expected " << grow;

    // Exact float comparison works because an untouched field holds the same constant as the
    // default item, with no arithmetic in between.
    const auto sameSizes = item.flexShrink == defaults.flexShrink && item.flexBasis == defaults.flexBasis
                        && item.width == defaults.width && item.height == defaults.height
                        && item.minWidth == defaults.minWidth && item.minHeight == defaults.minHeight
                        && item.maxWidth == defaults.maxWidth && item.maxHeight == defaults.maxHeight;
    const auto noMargin = item.margin.top == 0.0f && item.margin.right == 0.0f && item.margin.bottom == 0.0f
                       && item.margin.left == 0.0f;

    if (! sameSizes || ! noMargin || item.alignSelf != defaults.alignSelf || item.order != defaults.order)
        return ::testing::AssertionFailure() << "the item changes more than its flex-grow";

    return ::testing::AssertionSuccess();
}
