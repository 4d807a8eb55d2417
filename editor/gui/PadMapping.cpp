/*
 * Linear conversions in both directions: each value function inverts its marker function, apart
 * from rounding and the pixel fraction that the two edge functions cut off.
 */
#include "PadMapping.h"

namespace Gui::PadMapping
{
namespace
{
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
} // namespace

int leftEdge (double value, double minimum, double maximum, int padWidth, int markerSize)
{
    const auto travel = padWidth - markerSize;
    return (int) ((value - minimum) * travel / (maximum - minimum));
}

int topEdge (double value, double minimum, double maximum, int padHeight, int markerSize)
{
    const auto travel = padHeight - markerSize;
    // The factor is negative because y grows downwards. With a 325-pixel pad and a 25-pixel marker
    // the travel is 300: the minimum gives 300 and the maximum 0.
    return (int) ((value - minimum) * (0 - travel) / (maximum - minimum) + travel);
}

float headAngle (double value, double minimum, double maximum)
{
    const auto low = (float) minimum;
    return ((float) value - low) * twoPi / ((float) maximum - low) - pi;
}

double xValue (double left, double minimum, double maximum, int padWidth, int markerSize)
{
    return (maximum - minimum) * left / (padWidth - markerSize) + minimum;
}

double yValue (double top, double minimum, double maximum, int padHeight, int markerSize)
{
    const auto travel = padHeight - markerSize;
    return (maximum - minimum) * (top - travel) / (0 - travel) + minimum;
}

double angleValue (float angle, double minimum, double maximum)
{
    const auto low = (float) minimum;
    // Angle 0 lands mid-range: a slider from 0 to 360 gets 180.
    return ((float) maximum - low) * (angle + pi) / twoPi + low;
}
} // namespace Gui::PadMapping
