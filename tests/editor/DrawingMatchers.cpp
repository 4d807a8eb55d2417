/*
 * Compares recorded drawing operations and words the first difference found for a test's failure
 * message. sameDrawings checks the counts and hands each pair to sameDrawing, which checks kind
 * and colour and then either passes two outlines to sameShape or compares image or glyph and
 * placement. Checks run from coarse to fine, and the later ones rely on the earlier: equal sizes,
 * for instance, make it valid to index both lists with one counter.
 */
#include "DrawingMatchers.h"

#include <cmath>
#include <sstream>

namespace
{
// A copy of one iterator step, since the iterator overwrites its fields on each next(). Which
// coordinates mean anything depends on the type: a line has only x1 and y1, a cubic has all six.
struct Element
{
    juce::Path::Iterator::PathElementType type;
    float x1, y1, x2, y2, x3, y3;
};

std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> elements;
    juce::Path::Iterator it (path);

    while (it.next())
        elements.push_back ({ it.elementType, it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 });

    return elements;
}

// How many of an element's three points are meaningful. Closing a sub-path has none, so two such
// elements match on type alone.
int pointCount (juce::Path::Iterator::PathElementType type)
{
    switch (type)
    {
        case juce::Path::Iterator::startNewSubPath:
        case juce::Path::Iterator::lineTo: return 1;
        case juce::Path::Iterator::quadraticTo: return 2;
        case juce::Path::Iterator::cubicTo: return 3;
        case juce::Path::Iterator::closePath: break;
    }

    return 0;
}

// The limit itself still counts as near. A NaN on either side makes the comparison false, so a NaN
// coordinate fails even against another NaN.
bool near (float a, float b, float tolerance)
{
    return std::abs (a - b) <= tolerance;
}

std::string describe (juce::Rectangle<float> r)
{
    std::ostringstream text;
    text << "(" << r.getX() << ", " << r.getY() << ", " << r.getWidth() << ", " << r.getHeight() << ")";
    return text.str();
}

bool nearTransform (const juce::AffineTransform& a, const juce::AffineTransform& b, float tolerance)
{
    return near (a.mat00, b.mat00, tolerance) && near (a.mat01, b.mat01, tolerance) && near (a.mat02, b.mat02, tolerance)
        && near (a.mat10, b.mat10, tolerance) && near (a.mat11, b.mat11, tolerance) && near (a.mat12, b.mat12, tolerance);
}

const char* kindName (Drawing::Kind kind)
{
    switch (kind)
    {
        case Drawing::Kind::fill: return "fill";
        case Drawing::Kind::image: return "image";
        case Drawing::Kind::glyph: return "glyph";
    }

    return "?";
}
} // namespace

::testing::AssertionResult sameShape (const juce::Path& actual, const juce::Path& expected, float tolerance)
{
    const auto a = elementsOf (actual);
    const auto e = elementsOf (expected);
    // Built before any check so that every failure below can end with it; the bounds show at once
    // whether a shape is shifted or scaled as a whole.
    const auto bounds = " (bounds " + describe (actual.getBounds()) + ", expected " + describe (expected.getBounds()) + ")";

    // The same outline can fill differently under the two rules, for example where sub-paths
    // overlap, so equal points alone would not be enough.
    if (actual.isUsingNonZeroWinding() != expected.isUsingNonZeroWinding())
        return ::testing::AssertionFailure() << "different winding rules" << bounds;

    if (a.size() != e.size())
        return ::testing::AssertionFailure() << a.size() << " path elements, expected " << e.size() << bounds;

    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].type != e[i].type)
            return ::testing::AssertionFailure() << "element " << i << " differs in type" << bounds;

        const float actualPoints[] = { a[i].x1, a[i].y1, a[i].x2, a[i].y2, a[i].x3, a[i].y3 };
        const float expectedPoints[] = { e[i].x1, e[i].y1, e[i].x2, e[i].y2, e[i].x3, e[i].y3 };

        // Two floats per point: a line compares k = 0 and 1, a cubic 0 to 5. Going on to the
        // unused coordinates would compare values that have no meaning for the type. In the
        // message, coordinate 3 is therefore y2.
        for (int k = 0; k < 2 * pointCount (a[i].type); ++k)
            if (! near (actualPoints[k], expectedPoints[k], tolerance))
                return ::testing::AssertionFailure() << "element " << i << " coordinate " << k << " is " << actualPoints[k]
                                                     << ", expected " << expectedPoints[k] << bounds;
    }

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameDrawing (const Drawing& actual, const Drawing& expected, float tolerance)
{
    if (actual.kind != expected.kind)
        return ::testing::AssertionFailure() << "a " << kindName (actual.kind) << ", expected a " << kindName (expected.kind);

    if (actual.colour != expected.colour)
        return ::testing::AssertionFailure() << kindName (actual.kind) << " in " << actual.colour.toDisplayString (true)
                                             << ", expected " << expected.colour.toDisplayString (true);

    // A fill is settled by its outline and returns here, without a look at its transform; images
    // and glyphs break out to the placement check below.
    switch (actual.kind)
    {
        case Drawing::Kind::fill:
            return sameShape (actual.area, expected.area, tolerance);

        case Drawing::Kind::image:
            // JUCE's image comparison asks whether both refer to the same shared pixel data, so a
            // separate copy with identical pixels counts as different.
            if (actual.image != expected.image)
                return ::testing::AssertionFailure() << "a different image";
            break;

        case Drawing::Kind::glyph:
            if (actual.glyph != expected.glyph)
                return ::testing::AssertionFailure() << "glyph " << actual.glyph << ", expected " << expected.glyph;
            if (actual.font != expected.font)
                return ::testing::AssertionFailure() << "font " << actual.font.toString() << ", expected "
                                                     << expected.font.toString();
            break;
    }

    // One tolerance serves scale and offset entries alike. At 0.001, a scale error just inside the
    // limit moves the far edge of a 200 pixel wide image by up to 0.2 pixels and still passes.
    if (! nearTransform (actual.transform, expected.transform, tolerance))
        return ::testing::AssertionFailure() << kindName (actual.kind) << " placed differently";

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameDrawings (const std::vector<Drawing>& actual, const std::vector<Drawing>& expected,
                                         float tolerance)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " drawings, expected " << expected.size();

    // Stops at the first pair that differs and puts its index before the inner message, since one
    // extra or changed operation often upsets those after it.
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (auto result = sameDrawing (actual[i], expected[i], tolerance); ! result)
            return ::testing::AssertionFailure() << "drawing " << i << ": " << result.message();

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult nearRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
{
    // Position and size are each held to the tolerance, so the right and bottom edges may be off
    // by up to twice as much.
    if (near (actual.getX(), expected.getX(), tolerance) && near (actual.getY(), expected.getY(), tolerance)
        && near (actual.getWidth(), expected.getWidth(), tolerance)
        && near (actual.getHeight(), expected.getHeight(), tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << describe (actual) << ", expected " << describe (expected);
}
