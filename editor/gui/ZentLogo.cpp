/*
 * Takes the largest square that fits the component and draws the image across its full width, or
 * draws nothing if the image is invalid.
 */
#include "ZentLogo.h"

#include "ZentLogoData.h"

namespace
{
// The picture's width over its height, 269 / 227, as the layout rounds it.
constexpr float aspectRatio = 1.185f;
} // namespace

ZentLogo::ZentLogo()
    : image (juce::ImageCache::getFromMemory (ZentLogoData::ZentLogo_png, ZentLogoData::ZentLogo_pngSize))
{
}

void ZentLogo::paint (juce::Graphics& g)
{
    if (! image.isValid())
        return;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto side = juce::jmin (height, width);
    const auto boxLeft = (width - side) * 0.5f;
    const auto boxTop = (height - side) * 0.5f;

    // The height follows from the width: a side of 237 gives a picture 200 high.
    const juce::Rectangle<float> target (boxLeft, boxTop + side * (aspectRatio - 1.0f) * 0.5f,
                                         side, side / aspectRatio);
    // The target already has the picture's proportions, so stretching does not visibly distort it.
    g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
}
