/*
 * Checks the arithmetic between parameter values, marker positions on a pad and head angles, with
 * no component involved. Three parameterised suites cover value to pixel edge, value to angle and
 * back, and pixel edge to value. The plain tests add a pad smaller than its marker and a round
 * trip from pixels through a value. Vertical positions run against the value: the maximum lies at
 * the top.
 */
#include "CaseName.h"

#include "editor/gui/PadMapping.h"

#include <gtest/gtest.h>

namespace
{
using namespace Gui::PadMapping;

constexpr float pi = 3.1415927f;

// A pad of 400 x 300: a head (30) has 370 x 270 pixels of travel, a source (25) 375 x 275.
struct EdgeCase
{
    const char* name;
    double value, minimum, maximum;
    int markerSize;
    int left, top;
};

// Each case is checked on both axes with the same value, range and marker size; just the pad
// length differs, 400 across and 300 down.
class EdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P (EdgeTest, PutsTheMarkerWhereTheValueLiesInTheRange)
{
    const auto& c = GetParam();
    EXPECT_EQ (leftEdge (c.value, c.minimum, c.maximum, 400, c.markerSize), c.left);
    EXPECT_EQ (topEdge (c.value, c.minimum, c.maximum, 300, c.markerSize), c.top);
}

// The value's fraction of its range is scaled by the travel and truncated. At a quarter, 0.25 x
// 370 = 92.5 gives 92 from the left, and 270 - 67.5 = 202.5 gives 202 from the top. The negative
// range reaches the same pixels because (-90 + 180) / 360 is also 0.25.
INSTANTIATE_TEST_SUITE_P (Pad400By300, EdgeTest,
                          ::testing::Values (EdgeCase { "head at the middle", 0.5, 0.0, 1.0, 30, 185, 135 },
                                             EdgeCase { "head at a quarter", 0.25, 0.0, 1.0, 30, 92, 202 },
                                             EdgeCase { "source at the maximum", 1.0, 0.0, 1.0, 25, 375, 0 },
                                             EdgeCase { "source at the minimum", 0.0, 0.0, 1.0, 25, 0, 275 },
                                             EdgeCase { "offset range", 4.0, 2.0, 6.0, 30, 185, 135 },
                                             EdgeCase { "negative range", -90.0, -180.0, 180.0, 30, 92, 202 },
                                             // 0.999 x 370 = 369.63 and 0.999 x -270 + 270 = 0.27.
                                             EdgeCase { "truncated", 0.999, 0.0, 1.0, 30, 369, 0 }),
                          CaseName());

TEST (PadMappingTest, TruncatesTowardZeroWhenThePadIsSmallerThanTheMarker)
{
    // Travel -10: 0.75 x -10 = -7.5 and 0.75 x 10 - 10 = -2.5 both truncate toward zero.
    EXPECT_EQ (leftEdge (0.75, 0.0, 1.0, 20, 30), -7);
    EXPECT_EQ (topEdge (0.75, 0.0, 1.0, 20, 30), -2);
}

struct AngleCase
{
    const char* name;
    double value, minimum, maximum;
    // Radians, with 0 pointing up and positive angles turning right.
    float angle;
};

class AngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P (AngleTest, SpreadsTheRangeOverOneTurn)
{
    const auto& c = GetParam();
    EXPECT_NEAR (headAngle (c.value, c.minimum, c.maximum), c.angle, 1.0e-6f);
    // The way back has a wider tolerance because the float angle's rounding error is multiplied by
    // 360 / 2 pi, about 57, for the range in degrees.
    EXPECT_NEAR (angleValue (c.angle, c.minimum, c.maximum), c.value, 1.0e-4);
}

// The middle of the range points up and both ends point down, but as -pi and pi, so each end
// converts back to its own value. Over 0 to 1, 0.75 gives 0.75 x 2 pi - pi = pi / 2.
INSTANTIATE_TEST_SUITE_P (Ranges, AngleTest,
                          ::testing::Values (AngleCase { "up", 0.0, -180.0, 180.0, 0.0f },
                                             AngleCase { "right", 90.0, -180.0, 180.0, pi / 2.0f },
                                             AngleCase { "left", -90.0, -180.0, 180.0, -pi / 2.0f },
                                             AngleCase { "down from the minimum", -180.0, -180.0, 180.0, -pi },
                                             AngleCase { "down from the maximum", 180.0, -180.0, 180.0, pi },
                                             AngleCase { "right over 0 to 1", 0.75, 0.0, 1.0, pi / 2.0f }),
                          CaseName());

struct PositionCase
{
    const char* name;
    // The position is a double, so the marker need not sit on a whole pixel.
    double left, top, minimum, maximum;
    int markerSize;
    double x, y;
};

class PositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P (PositionTest, WritesTheValueForTheMarkersPosition)
{
    const auto& c = GetParam();
    EXPECT_NEAR (xValue (c.left, c.minimum, c.maximum, 400, c.markerSize), c.x, 1.0e-9);
    EXPECT_NEAR (yValue (c.top, c.minimum, c.maximum, 300, c.markerSize), c.y, 1.0e-9);
}

// The top-left corner is the x minimum and the y maximum, the bottom-right the reverse.
INSTANTIATE_TEST_SUITE_P (Pad400By300, PositionTest,
                          ::testing::Values (PositionCase { "head top left", 0.0, 0.0, 0.0, 1.0, 30, 0.0, 1.0 },
                                             PositionCase { "head bottom right", 370.0, 270.0, 0.0, 1.0, 30, 1.0, 0.0 },
                                             PositionCase { "head inside", 185.0, 202.0, 0.0, 1.0, 30, 0.5, 68.0 / 270.0 },
                                             PositionCase { "source top left", 0.0, 0.0, 2.0, 6.0, 25, 2.0, 6.0 },
                                             PositionCase { "source bottom right", 375.0, 275.0, 2.0, 6.0, 25, 6.0, 2.0 },
                                             PositionCase { "source inside a negative range", 150.0, 110.0, -5.0, 5.0, 25, -1.0, 1.0 }),
                          CaseName());

// Steps of 37 pixels cover the whole travel of 370 in tenths. A value that comes back a rounding
// error below its pixel, such as 36.999..., is truncated to 36, hence the lower bound of left - 1.
// An error upwards is cut off and does no harm.
TEST (PadMappingTest, APositionReadBackFromItsValueLosesAtMostThePixelOfTruncation)
{
    for (auto left = 0; left <= 370; left += 37)
    {
        const auto readBack = leftEdge (xValue (left, 1.0, 10.0, 400, 30), 1.0, 10.0, 400, 30);
        EXPECT_GE (readBack, left - 1) << left;
        EXPECT_LE (readBack, left) << left;
    }
}
} // namespace
