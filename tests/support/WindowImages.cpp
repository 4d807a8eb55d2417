/*
 * Measures by pixel how far two pictures of a window differ, then judges whether they show the
 * same one. One threshold forgives small colour steps within a pixel, the other a few pixels that
 * are far off.
 */
#include "WindowImages.h"

#include <algorithm>
#include <cstdlib>

namespace WindowImages
{
namespace
{
/** Channel steps that two renderers of the same picture may differ by. */
constexpr int roundingSteps = 24;
/** Share of the pixels that may differ beyond that: a few glyph edges. */
constexpr double differingShareAllowed = 0.001;
} // namespace

Difference between (const juce::Image& first, const juce::Image& second)
{
    Difference difference;
    difference.sameSize = first.isValid() && second.isValid() && first.getBounds() == second.getBounds();
    // Pictures of unequal size are not read and keep the default share of 1.0.
    if (! difference.sameSize)
        return difference;

    const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);
    long differing = 0;
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
        {
            const auto p = a.getPixelColour (x, y);
            const auto q = b.getPixelColour (x, y);
            // The worst channel decides and alpha is ignored: a red step of 24 passes, 25 counts.
            const int largest = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                            std::abs (p.getBlue() - q.getBlue()) });
            differing += largest > roundingSteps ? 1 : 0;
        }

    difference.differingShare = static_cast<double> (differing) / (first.getWidth() * first.getHeight());
    return difference;
}

bool showSameWindow (const juce::Image& first, const juce::Image& second)
{
    const auto difference = between (first, second);
    // A window of 550 by 480 has 264000 pixels, so up to 264 may differ.
    return difference.sameSize && difference.differingShare <= differingShareAllowed;
}
} // namespace WindowImages
