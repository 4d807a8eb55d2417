#pragma once

#include <juce_graphics/juce_graphics.h>

/** Comparing a window as the screen shows it with the same window drawn by the tests. */
namespace WindowImages
{
struct Difference
{
    bool sameSize = false;
    /** Share of the pixels whose colour differs by more than a rounding's worth in any channel. */
    double differingShare = 1.0;
};

Difference between (const juce::Image& first, const juce::Image& second);

/** Whether two images show the same window: the same size, and no more than a few pixels apart,
    as text drawn by two renderers may be. Another edition's window, the same window in another
    state or an empty one differ in far more. */
bool showSameWindow (const juce::Image& first, const juce::Image& second);
} // namespace WindowImages
