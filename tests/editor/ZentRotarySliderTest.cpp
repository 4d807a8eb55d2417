/*
 * Draws rotary knobs through the look-and-feel into a recording context and checks the resulting
 * list of drawings. One test compares a whole knob with the same calls written out by hand; the
 * others pick single parts out of the list by their place in the painting order and vary area,
 * position, angle range or fill colour. The sizes all derive from D, 0.85 of the area's shorter
 * side, and u = D / 15.
 */
#include "CaseName.h"
#include "DrawingMatchers.h"
#include "RecordingContext.h"

#include "editor/gui/ZentLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr float pi = 3.1415927f;

// Distinct colours, so that every part of the knob shows which colour id it was drawn from.
const juce::Colour fill (0xff000000);
const juce::Colour thumb (0xff00ffff);
const juce::Colour outline (0xff002a2a);
const juce::Colour track (0xff008080);

void colourKnob (juce::Slider& slider, juce::Colour fillColour)
{
    // The fill colour serves two parts: the body takes it as it is, the rim a brightened form of
    // it.
    slider.setColour (juce::Slider::rotarySliderFillColourId, fillColour);
    slider.setColour (juce::Slider::thumbColourId, thumb);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    slider.setColour (juce::Slider::trackColourId, track);
}

// Area, position and angles go straight to drawRotarySlider; the slider keeps its defaults apart
// from the four colours. Look-and-feel and slider are created anew for each call, so no state
// passes from one drawing to the next.
std::vector<Drawing> drawKnob (juce::Rectangle<int> area, float sliderPos, float startAngle = -pi, float endAngle = pi,
                               juce::Colour fillColour = fill)
{
    zent::ZentLookAndFeel lookAndFeel;
    juce::Slider slider;
    colourKnob (slider, fillColour);
    return record ([&] (juce::Graphics& g)
                   {
                       lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                                     sliderPos, startAngle, endAngle, slider);
                   });
}

// Angles are radians clockwise from twelve o'clock, as JUCE's arcs take them. The final true opens
// a new sub-path; without it the empty path would begin with a line from the origin to the arc.
juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return path;
}

// Indices into the list drawKnob returns, in painting order, so a change of that order has to be
// made here too. partCount is the length of a complete list; tests assert it before indexing,
// since a shorter list would be read past its end.
enum Part
{
    rim,
    body,
    pointer,
    rangeArc,
    valueArc,
    partCount
};

TEST (ZentRotarySliderTest, DrawsAnEightyByHundredKnobWithTheExpectedCalls)
{
    // D = 68, R = 34, u = 68 / 15, centre (40, 50); the value at the middle of -pi..pi points up.
    const auto u = 68.0f / 15.0f;
    const juce::Rectangle<float> bodySquare (10.533333f, 20.533333f, 58.933333f, 58.933333f);
    const juce::Point<float> centre (40.0f, 50.0f);

    const auto expected = record ([&] (juce::Graphics& g)
                                  {
                                      g.setColour (juce::Colour (170, 170, 170));
                                      // The rim is the body's circle moved up by 0.12 u = 0.544
                                      // and drawn 0.36 u = 1.632 thick. The body is filled
                                      // afterwards and covers the part of the line that lies
                                      // inside it.
                                      g.drawEllipse (bodySquare.translated (0.0f, -0.544f), 1.632f);
                                      g.setColour (fill);
                                      g.fillEllipse (bodySquare);

                                      juce::Path pointerShape;
                                      // Coordinates are relative to the knob's centre: left edge u
                                      // / 4, width u / 2, top -(R - 2u) = -24.93, length D / 10 =
                                      // 6.8. Position 0.5 means angle 0, so a translation without
                                      // rotation places it.
                                      pointerShape.addRectangle (1.133333f, -24.933333f, 2.266667f, 6.8f);
                                      g.setColour (thumb);
                                      g.fillPath (pointerShape, juce::AffineTransform::translation (centre));

                                      const juce::PathStrokeType stroke (u, juce::PathStrokeType::curved,
                                                                         juce::PathStrokeType::rounded);
                                      g.setColour (outline);
                                      g.strokePath (arc (centre, 34.0f, -pi, pi), stroke);
                                      g.setColour (track);
                                      // The value arc ends at -pi + 0.5 * 2 pi = 0. It shares
                                      // radius and stroke with the range arc, so it has to come
                                      // second to stay visible on top.
                                      g.strokePath (arc (centre, 34.0f, -pi, 0.0f), stroke);
                                  });

    EXPECT_TRUE (sameDrawings (drawKnob ({ 0, 0, 80, 100 }, 0.5f), expected));
}

struct KnobArea
{
    const char* name;
    juce::Rectangle<int> area;
    juce::Rectangle<float> body;
};

class KnobAreaTest : public ::testing::TestWithParam<KnobArea> {};

// Traced for the wide area { 10, 20, 100, 60 }: D = 0.85 * 60 = 51, u = 3.4, side 51 - 6.8 = 44.2.
// The centre is (60, 50), so the body starts at (60 - 22.1, 50 - 22.1) = (37.9, 27.9).
TEST_P (KnobAreaTest, CentresAKnobOfEightyFivePercentOfTheShorterSide)
{
    const auto drawings = drawKnob (GetParam().area, 0.5f);
    ASSERT_EQ (drawings.size(), (std::size_t) partCount);
    EXPECT_TRUE (nearRectangle (drawings[body].area.getBounds(), GetParam().body));
}

// Body square: side D - 2u at the centre, with D = 0.85 min (width, height) and u = D / 15.
INSTANTIATE_TEST_SUITE_P (Areas, KnobAreaTest,
                          ::testing::Values (KnobArea { "tall", { 0, 0, 80, 100 }, { 10.533333f, 20.533333f, 58.933333f, 58.933333f } },
                                             KnobArea { "wide and offset", { 10, 20, 100, 60 }, { 37.9f, 27.9f, 44.2f, 44.2f } },
                                             KnobArea { "square and offset", { 5, 7, 41, 41 }, { 10.398333f, 12.398333f, 30.203333f, 30.203333f } }),
                          CaseName());

struct PointerCase
{
    const char* name;
    float sliderPos;
    juce::Rectangle<float> bounds;
};

class PointerTest : public ::testing::TestWithParam<PointerCase> {};

// Position 0.25 gives the angle -pi / 2, which turns a pointer corner (x, y) into (y, -x). The
// upright pointer's x of 1.13 to 3.4 becomes y of -3.4 to -1.13, hence a top edge at 50 - 3.4 =
// 46.6.
TEST_P (PointerTest, PointsAlongTheValueAngleOnTheClockwiseSide)
{
    const auto drawings = drawKnob ({ 0, 0, 80, 100 }, GetParam().sliderPos);
    ASSERT_EQ (drawings.size(), (std::size_t) partCount);
    EXPECT_TRUE (nearRectangle (drawings[pointer].area.getBounds(), GetParam().bounds));
}

// Over -pi..pi: 0 points down, 0.25 left, 0.5 up, 0.75 right; the pointer runs from 24.93 to
// 18.13 from the centre (40, 50), between 1.13 and 3.4 clockwise of the radius.
INSTANTIATE_TEST_SUITE_P (Angles, PointerTest,
                          ::testing::Values (PointerCase { "down", 0.0f, { 36.6f, 68.133333f, 2.266667f, 6.8f } },
                                             PointerCase { "left", 0.25f, { 15.066667f, 46.6f, 6.8f, 2.266667f } },
                                             PointerCase { "up", 0.5f, { 41.133333f, 25.066667f, 2.266667f, 6.8f } },
                                             PointerCase { "right", 0.75f, { 58.133333f, 51.133333f, 6.8f, 2.266667f } }),
                          CaseName());

TEST (ZentRotarySliderTest, ValueArcRunsFromTheStartAngleToTheValue)
{
    // Limits other than the default full circle would expose angles fixed in the drawing code.
    // Position 1 has to cover the range arc exactly, and position 0 has to leave an arc without
    // extent while the range arc stays as it was.
    const auto full = drawKnob ({ 0, 0, 80, 100 }, 1.0f, -2.5f, 2.5f);
    const auto empty = drawKnob ({ 0, 0, 80, 100 }, 0.0f, -2.5f, 2.5f);
    ASSERT_EQ (full.size(), (std::size_t) partCount);
    ASSERT_EQ (empty.size(), (std::size_t) partCount);

    EXPECT_TRUE (sameShape (full[valueArc].area, full[rangeArc].area));
    EXPECT_TRUE (sameShape (empty[rangeArc].area, full[rangeArc].area));
    EXPECT_TRUE (empty[valueArc].area.getBounds().isEmpty()) << empty[valueArc].area.getBounds().toString();
}

TEST (ZentRotarySliderTest, RimIsTheFillColourBrightenedKeepingAlpha)
{
    struct Case
    {
        juce::Colour fillColour, rimColour;
    };

    // Each colour channel moves two thirds of the way to 255: 0x33 = 51 becomes 255 - 204 / 3 =
    // 187 = 0xbb. The third case repeats the second with alpha 0x80, which has to come through
    // unchanged.
    for (const auto& c : { Case { juce::Colour (0xff000000), juce::Colour (0xffaaaaaa) },
                           Case { juce::Colour (0xff336699), juce::Colour (0xffbbccdd) },
                           Case { juce::Colour (0x80336699), juce::Colour (0x80bbccdd) } })
    {
        const auto drawings = drawKnob ({ 0, 0, 80, 100 }, 0.5f, -pi, pi, c.fillColour);
        ASSERT_EQ (drawings.size(), (std::size_t) partCount);
        EXPECT_EQ (drawings[rim].colour, c.rimColour) << c.fillColour.toDisplayString (true);
        EXPECT_EQ (drawings[body].colour, c.fillColour);
    }
}

TEST (ZentRotarySliderTest, ZeroSizedAreaDrawsNothingVisible)
{
    const auto drawings = drawKnob ({ 30, 40, 0, 0 }, 0.5f);
    // Calls may still be recorded for an empty area, so the test counts drawings that cover
    // something instead of asking for an empty list.
    const auto visible = std::count_if (drawings.begin(), drawings.end(),
                                        [] (const Drawing& d) { return ! d.area.getBounds().isEmpty(); });
    EXPECT_EQ (visible, 0);
}
} // namespace
