#pragma once

#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <vector>

/** Whether two paths have the same elements at the same points, within the tolerance. */
::testing::AssertionResult sameShape (const juce::Path& actual, const juce::Path& expected, float tolerance = 1.0e-3f);

/** Whether two drawings are the same operation: same kind and colour, and the same area, image
    placement or glyph in the same font. */
::testing::AssertionResult sameDrawing (const Drawing& actual, const Drawing& expected, float tolerance = 1.0e-3f);

/** Whether two recordings hold the same drawings in the same order. */
::testing::AssertionResult sameDrawings (const std::vector<Drawing>& actual, const std::vector<Drawing>& expected,
                                         float tolerance = 1.0e-3f);

::testing::AssertionResult nearRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected,
                                          float tolerance = 1.0e-3f);
