/*
 * Implements JUCE's low-level drawing interface by appending a Drawing to a list instead of
 * producing pixels. Colour, font and transform live in one current state, which saveState and
 * restoreState push and pop, and each drawing copies what it needs from it. Rectangles, paths and
 * lines all end in recordFill, while images and glyphs are stored with their combined transform.
 */
#include "RecordingContext.h"

bool RecordingContext::isVectorDevice() const { return false; }

void RecordingContext::setOrigin (juce::Point<int> origin)
{
    addTransform (juce::AffineTransform::translation (origin.toFloat()));
}

void RecordingContext::addTransform (const juce::AffineTransform& transform)
{
    // The new transform applies first and the earlier ones after it. With an origin of (10, 0)
    // followed by a scale of 2, the point (1, 0) becomes (2, 0) and then (12, 0).
    state.transform = transform.followedBy (state.transform);
}

float RecordingContext::getPhysicalPixelScaleFactor() { return 1.0f; }

// The clipping calls report a region that is never empty, so that callers which test it first do
// not skip their drawing.
bool RecordingContext::clipToRectangle (const juce::Rectangle<int>&) { return true; }
bool RecordingContext::clipToRectangleList (const juce::RectangleList<int>&) { return true; }
void RecordingContext::excludeClipRectangle (const juce::Rectangle<int>&) {}
void RecordingContext::clipToPath (const juce::Path&, const juce::AffineTransform&) {}
void RecordingContext::clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) {}
bool RecordingContext::clipRegionIntersects (const juce::Rectangle<int>&) { return true; }
juce::Rectangle<int> RecordingContext::getClipBounds() const { return { -100000, -100000, 200000, 200000 }; }
bool RecordingContext::isClipEmpty() const { return false; }

void RecordingContext::saveState() { savedStates.push_back (state); }

// Needs an earlier saveState, since back() on an empty vector is undefined. Recorded drawings
// stay.
void RecordingContext::restoreState()
{
    state = savedStates.back();
    savedStates.pop_back();
}

// A layer counts as a plain saved state, and its opacity is not recorded.
void RecordingContext::beginTransparencyLayer (float) { saveState(); }
void RecordingContext::endTransparencyLayer() { restoreState(); }

// Keeps just the fill's colour, not a gradient or tiled image.
void RecordingContext::setFill (const juce::FillType& fill) { state.colour = fill.colour; }
void RecordingContext::setOpacity (float) {}
void RecordingContext::setInterpolationQuality (juce::Graphics::ResamplingQuality) {}

void RecordingContext::fillRect (const juce::Rectangle<int>& area, bool) { fillRect (area.toFloat()); }

void RecordingContext::fillRect (const juce::Rectangle<float>& area)
{
    juce::Path path;
    path.addRectangle (area);
    recordFill (path);
}

void RecordingContext::fillRectList (const juce::RectangleList<float>& areas)
{
    for (const auto& area : areas)
        fillRect (area);
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    auto area = path;
    area.applyTransform (transform);
    recordFill (area);
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    Drawing drawing;
    drawing.kind = Drawing::Kind::image;
    drawing.colour = state.colour;
    drawing.image = image;
    drawing.transform = transform.followedBy (state.transform);
    drawings.push_back (drawing);
}

// Recorded as an open path of two points; it has no area, but its bounds show where the line ran.
void RecordingContext::drawLine (const juce::Line<float>& line)
{
    juce::Path path;
    path.startNewSubPath (line.getStart());
    path.lineTo (line.getEnd());
    recordFill (path);
}

void RecordingContext::setFont (const juce::Font& font) { state.font = font; }
const juce::Font& RecordingContext::getFont() { return state.font; }

void RecordingContext::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    Drawing drawing;
    drawing.kind = Drawing::Kind::glyph;
    drawing.colour = state.colour;
    drawing.transform = transform.followedBy (state.transform);
    drawing.font = state.font;
    drawing.glyph = glyphNumber;
    drawings.push_back (drawing);
}

// Takes the path by value, so it can be transformed and moved into the drawing without touching
// the caller's.
void RecordingContext::recordFill (juce::Path area)
{
    area.applyTransform (state.transform);
    Drawing drawing;
    drawing.kind = Drawing::Kind::fill;
    drawing.colour = state.colour;
    drawing.area = std::move (area);
    drawings.push_back (drawing);
}

// Each call starts with an identity transform and an empty list; the drawings come back in call
// order.
std::vector<Drawing> record (const std::function<void (juce::Graphics&)>& draw)
{
    RecordingContext context;
    juce::Graphics g (context);
    draw (g);
    return context.drawings;
}
