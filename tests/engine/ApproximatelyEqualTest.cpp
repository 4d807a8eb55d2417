/*
 * Checks orvo::approximatelyEqual against pairs of values and the verdict expected for each. The
 * float pairs come from a table and are compared in both argument orders, so a tolerance taken
 * from one operand alone would show. The double pairs are written out in a single test.
 */
#include "CaseName.h"
#include "engine/ApproximatelyEqual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct FloatCase
{
    float a;
    float b;
    bool equal;
};

// The sign comes from the sign bit, so 0 against -0 is named "0_vs_minus0". Nine significant
// digits keep neighbouring floats such as 3 and 3.00000024 apart.
std::string caseNamePart (const FloatCase& c)
{
    const auto number = [] (float value) {
        std::ostringstream text;
        text << std::setprecision (9) << std::abs (value);
        return (std::signbit (value) ? "minus" : "") + text.str();
    };
    return number (c.a) + "_vs_" + number (c.b);
}

class ApproximatelyEqualFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P (ApproximatelyEqualFloat, FollowsAbsoluteAndRelativeTolerance)
{
    const auto c = GetParam();
    EXPECT_EQ (orvo::approximatelyEqual (c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ (orvo::approximatelyEqual (c.b, c.a), c.equal) << "symmetry";
}

constexpr float inf = std::numeric_limits<float>::infinity();
// For floats min() is the smallest positive normal number, not the lowest value.
constexpr float minNormal = std::numeric_limits<float>::min();

INSTANTIATE_TEST_SUITE_P (
    Cases, ApproximatelyEqualFloat,
    ::testing::Values (FloatCase { 3.0f, std::nextafter (3.0f, 4.0f), true },
                       FloatCase { -3.0f, std::nextafter (-3.0f, -4.0f), true }, // JUCE 7 gets negatives wrong
                       FloatCase { -180.0f, -179.99998f, true },
                       FloatCase { -1.5f, -1.501f, false },
                       FloatCase { 1.5f, 1.501f, false },
                       FloatCase { 0.0f, minNormal, true },
                       FloatCase { 0.0f, 2.5f * minNormal, false },
                       FloatCase { 0.0f, -0.0f, true },
                       FloatCase { inf, inf, true },
                       FloatCase { inf, -inf, false },
                       FloatCase { inf, 1e38f, false },
                       FloatCase { std::nanf (""), std::nanf (""), false }),
    CaseName());

TEST (ApproximatelyEqualDouble, UsesDoubleTolerances)
{
    EXPECT_TRUE (orvo::approximatelyEqual (48000.0, std::nextafter (48000.0, 0.0)));
    EXPECT_FALSE (orvo::approximatelyEqual (44100.0, 48000.0));
    // Adjacent doubles lie about 7.3e-12 apart here, so 1e-9 is over a hundred steps; in single
    // precision both sides would be equal.
    EXPECT_FALSE (orvo::approximatelyEqual (44100.0, 44100.0 + 1e-9));
    EXPECT_TRUE (orvo::approximatelyEqual (0.0, std::numeric_limits<double>::min()));
}
} // namespace
