/*
 * Drives the two draggable markers, Head and Thumb, with simulated mouse input in a headless
 * window and compares their painting with recorded drawing calls. The typed MarkerTest suite holds
 * the behaviour both share: initial state, staying inside the pad, callbacks and transparency
 * until coloured. The separate HeadTest and ThumbTest cases cover where they differ, namely shape,
 * rotation, double click and mouse wheel.
 */
#include "DrawingMatchers.h"
#include "HeadlessWindow.h"
#include "RecordingContext.h"

#include "editor/gui/Head.h"
#include "editor/gui/Thumb.h"

#include <gtest/gtest.h>

namespace
{
constexpr float pi = 3.1415927f;

// The expected sizes are written out here instead of read from the marker, so a changed size fails
// the test. A marker type without its own specialisation gets 0.
template <typename Marker>
constexpr int sideOf = 0;
template <>
constexpr int sideOf<Gui::Head> = 30;
template <>
constexpr int sideOf<Gui::Thumb> = 25;

// Calls paint directly, so the drawings are in the component's own coordinates, without its
// position in a parent and without its children.
std::vector<Drawing> paintOf (juce::Component& component)
{
    return record ([&] (juce::Graphics& g) { component.paint (g); });
}

/** A marker at (80, 60) on a 200 x 150 pad at (30, 20) in a window. */
template <typename Marker>
class MarkerTest : public ::testing::Test
{
protected:
    MarkerTest()
    {
        window.addAndMakeVisible (pad);
        pad.setBounds (30, 20, 200, 150);
        pad.addAndMakeVisible (marker);
        marker.setBounds (80, 60, marker.size, marker.size);
    }

    // The window is declared first and therefore destroyed last, after the pad and marker it
    // shows.
    HeadlessWindow window { { 0, 0, 300, 200 } };
    juce::Component pad;
    Marker marker;
};

using Markers = ::testing::Types<Gui::Head, Gui::Thumb>;

struct MarkerName
{
    // gtest calls this for the suite's name suffix, which would otherwise be the type's index in
    // the list.
    template <typename Marker>
    static std::string GetName (int)
    {
        return std::is_same_v<Marker, Gui::Head> ? "Head" : "Thumb";
    }
};

TYPED_TEST_SUITE (MarkerTest, Markers, MarkerName);

TYPED_TEST (MarkerTest, StartsUnrotatedUncolouredAndUnwired)
{
    const TypeParam fresh;
    constexpr auto side = sideOf<TypeParam>;

    EXPECT_EQ (fresh.size, side);
    EXPECT_EQ (fresh.angle, 0.0f);
    EXPECT_EQ (fresh.colour, juce::Colour (0x00000000));
    EXPECT_FALSE (fresh.onMove);
    EXPECT_FALSE (fresh.onMouseDown);
    EXPECT_FALSE (fresh.onMouseUp);

    // A minimum visible amount equal to the full side on every edge means that no part of the
    // marker may leave its parent.
    EXPECT_EQ (fresh.constrainer.getMinimumWhenOffTheTop(), side);
    EXPECT_EQ (fresh.constrainer.getMinimumWhenOffTheLeft(), side);
    EXPECT_EQ (fresh.constrainer.getMinimumWhenOffTheBottom(), side);
    EXPECT_EQ (fresh.constrainer.getMinimumWhenOffTheRight(), side);

    // The size limits and aspect ratio are compared with an untouched constrainer.
    const juce::ComponentBoundsConstrainer defaults;
    EXPECT_EQ (fresh.constrainer.getMinimumWidth(), defaults.getMinimumWidth());
    EXPECT_EQ (fresh.constrainer.getMaximumWidth(), defaults.getMaximumWidth());
    EXPECT_EQ (fresh.constrainer.getMinimumHeight(), defaults.getMinimumHeight());
    EXPECT_EQ (fresh.constrainer.getMaximumHeight(), defaults.getMaximumHeight());
    EXPECT_EQ (fresh.constrainer.getFixedAspectRatio(), defaults.getFixedAspectRatio());
}

TYPED_TEST (MarkerTest, StaysWhollyInsideThePadWhileDragged)
{
    constexpr auto side = sideOf<TypeParam>;
    // Expected positions are relative to the pad. The furthest left edge is 200 - side, which is
    // 170 for a head and 175 for a thumb; the lowest top edge is 150 - side, 120 or 125.
    const struct
    {
        const char* name;
        juce::Point<float> by;
        juce::Point<int> expected;
    } drags[] = { { "a little", { 10.0f, 5.0f }, { 90, 65 } },
                  { "past the right edge", { 500.0f, 0.0f }, { 200 - side, 60 } },
                  { "past the left edge", { -500.0f, 0.0f }, { 0, 60 } },
                  { "above the pad", { 0.0f, -500.0f }, { 80, 0 } },
                  { "below the pad", { 0.0f, 500.0f }, { 80, 150 - side } },
                  { "past the bottom-right corner", { 500.0f, 500.0f }, { 200 - side, 150 - side } } };

    for (const auto& drag : drags)
    {
        // Puts the marker back so that each drag starts from the same place whatever the previous
        // one did.
        this->marker.setTopLeftPosition (80, 60);
        const auto start = this->window.centreOf (this->marker);
        this->window.press (start);
        this->window.dragTo (start + drag.by);
        this->window.release();
        EXPECT_EQ (this->marker.getPosition(), drag.expected) << drag.name;
    }
}

TYPED_TEST (MarkerTest, ReportsPressEachConstrainedStepAndRelease)
{
    std::vector<std::string> events;
    std::vector<juce::Point<double>> moves;
    // In a typed test the fixture's members need this->, so the reference keeps the callbacks
    // short.
    auto& dragged = this->marker;
    dragged.onMouseDown = [&] { events.push_back ("down"); };
    dragged.onMouseUp = [&] { events.push_back ("up"); };
    dragged.onMove = [&] (juce::Point<double> topLeft)
    {
        // Reported after the marker has moved, in the pad's coordinates.
        EXPECT_EQ (topLeft, dragged.getPosition().toDouble());
        events.push_back ("move");
        moves.push_back (topLeft);
    };

    const auto start = this->window.centreOf (dragged);
    this->window.press (start);
    this->window.dragTo (start + juce::Point<float> (10.0f, 0.0f));
    // Movement counts from the press, not from the previous step, so y ends at 60 + 4 = 64. x is
    // held at the pad's edge while y still follows the mouse.
    this->window.dragTo (start + juce::Point<float> (1000.0f, 4.0f));
    this->window.release();

    EXPECT_EQ (events, (std::vector<std::string> { "down", "move", "move", "up" }));
    EXPECT_EQ (moves, (std::vector<juce::Point<double>> { { 90.0, 60.0 }, { 200.0 - sideOf<TypeParam>, 64.0 } }));
}

// The fixture sets no callbacks at all, so a marker has to cope with empty ones at each stage of a
// drag.
TYPED_TEST (MarkerTest, StillDragsWithoutPressOrReleaseCallbacks)
{
    const auto start = this->window.centreOf (this->marker);
    this->window.press (start);
    this->window.dragTo (start + juce::Point<float> (-20.0f, 10.0f));
    this->window.release();
    EXPECT_EQ (this->marker.getPosition(), juce::Point<int> (60, 70));
}

TYPED_TEST (MarkerTest, IsInvisibleUntilItsOwnerColoursIt)
{
    const auto drawings = paintOf (this->marker);
    // Without this check the loop below would pass for a marker that paints nothing.
    ASSERT_FALSE (drawings.empty());

    for (const auto& drawing : drawings)
        EXPECT_EQ (drawing.colour, juce::Colour (0x00000000));
}

TEST (HeadTest, DrawsADiscAndABarFromTheCentreInTheHeadsDirection)
{
    struct Case
    {
        const char* name;
        float angle;
        juce::Rectangle<float> bar;
    };

    // The centre is (15, 15). The bar is 5 wide and 15 long, so pointing up it spans x from 12.5
    // to 17.5 and y from 0 to 15. The other cases turn that rectangle about the centre, clockwise
    // for positive angles.
    for (const auto& c : { Case { "up", 0.0f, { 12.5f, 0.0f, 5.0f, 15.0f } },
                           Case { "right", pi / 2.0f, { 15.0f, 12.5f, 15.0f, 5.0f } },
                           Case { "left", -pi / 2.0f, { 0.0f, 12.5f, 15.0f, 5.0f } },
                           Case { "down", pi, { 12.5f, 15.0f, 5.0f, 15.0f } } })
    {
        Gui::Head head;
        head.setSize (30, 30);
        head.colour = juce::Colour (0xff9400d3);
        head.angle = c.angle;
        const auto drawings = paintOf (head);
        const auto disc = record ([] (juce::Graphics& g)
                                  {
                                      g.setColour (juce::Colour (0xff9400d3));
                                      g.fillEllipse (5.0f, 5.0f, 20.0f, 20.0f);
                                  });

        // Stops here on a wrong count, since both drawings are indexed below. The order matters
        // too: the disc comes first and the bar is painted over it.
        ASSERT_EQ (drawings.size(), 2u) << c.name;
        EXPECT_TRUE (sameDrawing (drawings[0], disc[0])) << c.name;
        EXPECT_EQ (drawings[1].colour, juce::Colour (0xff9400d3)) << c.name;
        // Compared with a tolerance because rotating by a float approximation of pi does not land
        // on exact coordinates.
        EXPECT_TRUE (nearRectangle (drawings[1].area.getBounds(), c.bar)) << c.name;
    }
}

TEST (HeadTest, DoubleClickTurnsTheHeadUpWithoutTellingAnyone)
{
    HeadlessWindow window ({ 0, 0, 100, 100 });
    Gui::Head head;
    window.addAndMakeVisible (head);
    head.setBounds (20, 20, 30, 30);
    head.angle = 1.2f;
    auto presses = 0, releases = 0, moves = 0;
    head.onMouseDown = [&] { ++presses; };
    head.onMouseUp = [&] { ++releases; };
    head.onMove = [&] (juce::Point<double>) { ++moves; };
    // Taken after the set-up, which can itself request repaints, so that the increase comes from
    // the double click.
    const auto repaintsBefore = window.repaintRequests();

    window.doubleClick (window.centreOf (head));

    EXPECT_EQ (head.angle, 0.0f);
    EXPECT_GT (window.repaintRequests(), repaintsBefore);
    // A double click consists of two full clicks, and each still reports its press and release.
    // The turn itself must not reach onMove.
    EXPECT_EQ (presses, 2);
    EXPECT_EQ (releases, 2);
    EXPECT_EQ (moves, 0);
}

// JUCE passes an unhandled wheel event on to the parent, here the window, which counts what
// arrives. The count staying at 0 shows that the head consumed its event.
TEST (HeadTest, SwallowsTheMouseWheelWhereAThumbPassesItOn)
{
    HeadlessWindow window ({ 0, 0, 200, 100 });
    Gui::Head head;
    Gui::Thumb thumb;
    window.addAndMakeVisible (head);
    window.addAndMakeVisible (thumb);
    head.setBounds (10, 10, 30, 30);
    thumb.setBounds (100, 10, 25, 25);

    window.turnWheel (window.centreOf (head));
    EXPECT_EQ (window.wheelEventsReceived, 0);

    window.turnWheel (window.centreOf (thumb));
    EXPECT_EQ (window.wheelEventsReceived, 1);
}

TEST (ThumbTest, DrawsARingAndIgnoresTheAngle)
{
    Gui::Thumb thumb;
    thumb.setSize (25, 25);
    thumb.colour = juce::Colour (0xff0000ff);
    const auto ring = record ([] (juce::Graphics& g)
                              {
                                  g.setColour (juce::Colour (0xff0000ff));
                                  // The 5 pixel stroke is centred on the ellipse's outline, so the
                                  // ring reaches from 2.5 to 22.5 on the outside and from 7.5 to
                                  // 17.5 on the inside.
                                  g.drawEllipse (5.0f, 5.0f, 15.0f, 15.0f, 5.0f);
                              });

    EXPECT_TRUE (sameDrawings (paintOf (thumb), ring));
    thumb.angle = 1.0f;
    EXPECT_TRUE (sameDrawings (paintOf (thumb), ring));
}

// The counterpart of the head's double click: a thumb keeps its angle, although it has the same
// field.
TEST (ThumbTest, DoubleClickLeavesTheAngleAlone)
{
    HeadlessWindow window ({ 0, 0, 100, 100 });
    Gui::Thumb thumb;
    window.addAndMakeVisible (thumb);
    thumb.setBounds (20, 20, 25, 25);
    thumb.angle = 1.2f;

    window.doubleClick (window.centreOf (thumb));
    EXPECT_EQ (thumb.angle, 1.2f);
}
} // namespace
