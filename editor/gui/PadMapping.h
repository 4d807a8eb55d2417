#pragma once

/** Conversions between a slider's value and a marker on a pad. A marker of side s on a pad of
    width W and height H has W - s and H - s pixels of free travel; a slider's range spans that
    travel, with its maximum at the pad's top, and a head-angle slider's range spans -pi to pi.
    None of them checks for an empty range or an empty travel: callers skip those. */
namespace Gui::PadMapping
{
int leftEdge (double value, double minimum, double maximum, int padWidth, int markerSize);
int topEdge (double value, double minimum, double maximum, int padHeight, int markerSize);
float headAngle (double value, double minimum, double maximum);

double xValue (double left, double minimum, double maximum, int padWidth, int markerSize);
double yValue (double top, double minimum, double maximum, int padHeight, int markerSize);
double angleValue (float angle, double minimum, double maximum);
} // namespace Gui::PadMapping
