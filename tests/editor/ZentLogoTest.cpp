/*
 * Follows the logo from its embedded bytes to its painted result. The raw PNG header is read
 * first, then the decoded image, then the single image drawing that paint sends to a recording
 * context, whose transform has to carry the picture onto a target rectangle. Two further tests
 * hold that components share their pixels and that an invalid image paints nothing.
 */
#include "CaseName.h"
#include "DrawingMatchers.h"
#include "RecordingContext.h"

#include "ZentLogoData.h"
#include "editor/gui/ZentLogo.h"

#include <gtest/gtest.h>

namespace
{
juce::uint32 bigEndian (const char* bytes)
{
    return juce::ByteOrder::bigEndianInt (bytes);
}

TEST (ZentLogoTest, CompiledInPictureIsA269By227RgbaPng)
{
    // Signature, then the IHDR chunk: length, type, width, height, bit depth, colour type.
    const auto* png = ZentLogoData::ZentLogo_png;
    // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, so a size above 33 keeps
    // the fixed offsets read below, up to 25, inside the array.
    ASSERT_GT (ZentLogoData::ZentLogo_pngSize, 33);
    EXPECT_EQ (juce::String::fromUTF8 (png + 1, 3), "PNG");
    EXPECT_EQ (juce::String::fromUTF8 (png + 12, 4), "IHDR");
    EXPECT_EQ (bigEndian (png + 16), 269u);
    EXPECT_EQ (bigEndian (png + 20), 227u);
    EXPECT_EQ (png[24], 8);
    EXPECT_EQ (png[25], 6);
}

TEST (ZentLogoTest, DecodesThePictureWithItsAlpha)
{
    ZentLogo logo;
    ASSERT_TRUE (logo.image.isValid());
    EXPECT_EQ (logo.image.getWidth(), 269);
    EXPECT_EQ (logo.image.getHeight(), 227);
    EXPECT_TRUE (logo.image.hasAlphaChannel());

    // A mark on a clear ground: the corners are transparent, the mark is not.
    EXPECT_EQ (logo.image.getPixelAt (0, 0).getAlpha(), 0);
    const juce::Image::BitmapData pixels (logo.image, juce::Image::BitmapData::readOnly);
    auto opaque = 0;

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            opaque += pixels.getPixelColour (x, y).getAlpha() == 255 ? 1 : 0;

    EXPECT_GT (opaque, 269 * 227 / 10);
}

TEST (ZentLogoTest, LogosShareOneDecodedImage)
{
    ZentLogo first;
    ZentLogo second;
    // Image equality compares the shared pixel object, not the colours, so two separate decodes of
    // the same bytes would fail here.
    EXPECT_TRUE (first.image == second.image);
}

struct LogoCase
{
    const char* name;
    int width, height;
    juce::Rectangle<float> target;
};

class LogoPlacementTest : public ::testing::TestWithParam<LogoCase> {};

TEST_P (LogoPlacementTest, StretchesThePictureIntoItsTarget)
{
    ZentLogo logo;
    logo.setSize (GetParam().width, GetParam().height);
    const auto drawings = record ([&] (juce::Graphics& g) { logo.paint (g); });

    ASSERT_EQ (drawings.size(), 1u);
    ASSERT_EQ (drawings[0].kind, Drawing::Kind::image);
    EXPECT_TRUE (drawings[0].image == logo.image);
    EXPECT_TRUE (nearRectangle (logo.image.getBounds().toFloat().transformedBy (drawings[0].transform),
                                GetParam().target, 0.01f));
}

// With s = min (width, height), the target is s wide and s * 227 / 269 high, at x = (width - s) /
// 2 and y = height / 2 - 0.4075 s. For 200 x 150, s = 150: x = 25, y = 75 - 61.125 = 13.875,
// height 126.58.
INSTANTIATE_TEST_SUITE_P (Sizes, LogoPlacementTest,
                          ::testing::Values (LogoCase { "200 x 150", 200, 150, { 25.0f, 13.875f, 150.0f, 126.58f } },
                                             LogoCase { "100 x 300", 100, 300, { 0.0f, 109.25f, 100.0f, 84.39f } },
                                             LogoCase { "237 x 200", 237, 200, { 18.5f, 18.5f, 200.0f, 168.78f } },
                                             LogoCase { "zero width", 0, 120, { 0.0f, 60.0f, 0.0f, 0.0f } },
                                             LogoCase { "zero height", 90, 0, { 45.0f, 0.0f, 0.0f, 0.0f } }),
                          CaseName());

TEST (ZentLogoTest, DrawsNothingWithoutAValidImage)
{
    ZentLogo logo;
    logo.setSize (200, 150);
    logo.image = juce::Image();
    EXPECT_TRUE (record ([&] (juce::Graphics& g) { logo.paint (g); }).empty());
}
} // namespace
