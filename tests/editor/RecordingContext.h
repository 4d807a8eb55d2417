#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** One drawing operation as it reached the graphics context, in the coordinates of the
    juce::Graphics object it was drawn through. */
struct Drawing
{
    enum class Kind
    {
        fill,
        image,
        glyph
    };

    Kind kind = Kind::fill;
    juce::Colour colour;
    /** Fills: the area filled, already transformed. */
    juce::Path area;
    /** Images: the image; glyphs: unused. */
    juce::Image image;
    /** Images and glyphs: where they were placed. */
    juce::AffineTransform transform;
    /** Glyphs: the font and the glyph number within it. */
    juce::Font font;
    int glyph = 0;
};

/** A graphics context that draws nothing and remembers every fill, image and glyph with the
    colour and font current at the time, so that tests can check drawing calls instead of
    pixels. It clips nothing. */
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    std::vector<Drawing> drawings;

    bool isVectorDevice() const override;
    void setOrigin (juce::Point<int> origin) override;
    void addTransform (const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override;

    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override;
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;

    void setFill (const juce::FillType& fill) override;
    void setOpacity (float opacity) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override;

    void fillRect (const juce::Rectangle<int>& area, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>& area) override;
    void fillRectList (const juce::RectangleList<float>& areas) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override;
    void drawLine (const juce::Line<float>& line) override;

    void setFont (const juce::Font& font) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Colour colour;
        juce::Font font;
    };

    void recordFill (juce::Path area);

    State state;
    std::vector<State> savedStates;
};

/** Runs `draw` on a fresh recording context and returns what it drew. */
std::vector<Drawing> record (const std::function<void (juce::Graphics&)>& draw);
