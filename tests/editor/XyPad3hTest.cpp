/*
 * Tests a pad with a head and two sources, L and R, with seven slider lists: x and y for each
 * marker and the head's angle last. Most tests attach sliders, lay the pad out, then change a
 * slider or drag a marker and check the other side. Slider changes are ignored while a marker is
 * held, and a drag's own notifications arrive through the message loop, so the order of press,
 * change, loop and release matters in several of them. Expected positions are the slider's
 * proportion times the pad's size less the marker's, with y counted from the bottom and the
 * fraction dropped.
 */
#include "DrawingMatchers.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "RecordingContext.h"

#include "editor/gui/XyPad3h.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
constexpr float pi = 3.1415927f;

using SliderList = std::vector<juce::Slider*> Gui::XyPad3h::*;

/** The pad's lists in the order of their kinds. */
constexpr std::array<SliderList, 7> listsByKind { &Gui::XyPad3h::headXSliders,    &Gui::XyPad3h::headYSliders,
                                                  &Gui::XyPad3h::sourceLXSliders, &Gui::XyPad3h::sourceLYSliders,
                                                  &Gui::XyPad3h::sourceRXSliders, &Gui::XyPad3h::sourceRYSliders,
                                                  &Gui::XyPad3h::headAngleSliders };

/** A pad that counts its slider notifications, in a counter that may outlive it. */
class CountingPad : public Gui::XyPad3h
{
public:
    explicit CountingPad (int& counter) : notifications (counter) {}

    void sliderValueChanged (juce::Slider* slider) override
    {
        // Counted before the pad handles it, so a change that the pad chooses to ignore is counted
        // as well.
        ++notifications;
        XyPad3h::sliderValueChanged (slider);
    }

private:
    int& notifications;
};

// Sets the range before the value, because a slider limits its value to the range it has at that
// moment. No listener hears of it, so a test can put a slider out of step with its marker on
// purpose.
void setRange (juce::Slider& slider, double minimum, double maximum, double value, double step = 0.0)
{
    slider.setRange (minimum, maximum, step);
    slider.setValue (value, juce::dontSendNotification);
}

/** A 400 x 300 pad at (50, 40) in a window, a slider for every kind and one spare. Over 0..1
    the sliders put the head in the middle, source L at the upper left and source R at the
    lower right, apart from each other. */
class XyPad3hTest : public ::testing::Test
{
protected:
    XyPad3hTest()
    {
        window.addAndMakeVisible (pad);

        setRange (headX, 0.0, 1.0, 0.5);
        setRange (headY, 0.0, 1.0, 0.5);
        setRange (sourceLX, 0.0, 1.0, 0.2);
        setRange (sourceLY, 0.0, 1.0, 0.8);
        setRange (sourceRX, 0.0, 1.0, 0.8);
        setRange (sourceRY, 0.0, 1.0, 0.2);
        setRange (angle, -180.0, 180.0, 0.0);
        setRange (spare, 0.0, 1.0, 0.5);
    }

    // Detaches what the test attached while the pad and the sliders both still exist; the members
    // are destroyed after this body.
    ~XyPad3hTest() override
    {
        for (auto* slider : attached)
            pad.detachSlider (slider);
    }

    // Records the slider for the destructor, so tests using the fixture's pad should attach
    // through here rather than on the pad directly.
    void attach (juce::Slider& slider, int kind)
    {
        pad.attachSlider (&slider, kind);
        attached.push_back (&slider);
    }

    void attachAll()
    {
        auto kind = 0;

        // The order of this list is what gives each slider its kind: headX gets 0, sourceLX 2,
        // sourceRY 5 and the angle 6, matching listsByKind.
        for (auto* slider : { &headX, &headY, &sourceLX, &sourceLY, &sourceRX, &sourceRY, &angle })
            attach (*slider, kind++);
    }

    // Giving the pad its first size triggers the layout that places the markers, so sliders
    // attached before this call decide where they start. The offset of (50, 40) keeps window and
    // pad coordinates apart, so mixing them up would show.
    void layOut()
    {
        pad.setBounds (50, 40, 400, 300);
    }

    void drag (juce::Component& marker, juce::Point<float> by)
    {
        const auto start = window.centreOf (marker);
        window.press (start);
        window.dragTo (start + by);
        window.release();
    }

    HeadlessWindow window { { 0, 0, 500, 400 } };
    Gui::XyPad3h pad;
    juce::Slider headX, headY, sourceLX, sourceLY, sourceRX, sourceRY, angle, spare;
    std::vector<juce::Slider*> attached;
};

TEST_F (XyPad3hTest, HoldsTheHeadBehindTheTwoSourcesAndNoSliders)
{
    // Children are stacked in this order, so both sources lie in front of the head, and source R
    // in front of source L.
    ASSERT_EQ (pad.getNumChildComponents(), 3);
    EXPECT_EQ (pad.getChildComponent (0), &pad.head);
    EXPECT_EQ (pad.getChildComponent (1), &pad.sourceL);
    EXPECT_EQ (pad.getChildComponent (2), &pad.sourceR);

    for (const auto* marker : std::initializer_list<const Gui::PadMarker*> { &pad.head, &pad.sourceL, &pad.sourceR })
    {
        EXPECT_TRUE (marker->isVisible());
        EXPECT_TRUE (marker->onMove);
        EXPECT_FALSE (marker->onMouseDown);
        EXPECT_FALSE (marker->onMouseUp);
        EXPECT_EQ (marker->colour, juce::Colour (0x00000000));
    }

    EXPECT_EQ (pad.head.size, 30);
    EXPECT_EQ (pad.sourceL.size, 25);
    EXPECT_EQ (pad.sourceR.size, 25);

    for (auto list : listsByKind)
        EXPECT_TRUE ((pad.*list).empty());
}

class AttachKindTest : public XyPad3hTest, public ::testing::WithParamInterface<int> {};

TEST_P (AttachKindTest, ListsTheSliderUnderItsKindOnly)
{
    attach (headX, GetParam());

    for (std::size_t kind = 0; kind < listsByKind.size(); ++kind)
    {
        const auto expected = (int) kind == GetParam() ? std::vector<juce::Slider*> { &headX } : std::vector<juce::Slider*> {};
        EXPECT_EQ (pad.*listsByKind[kind], expected) << "list of kind " << kind;
    }
}

// Range stops before 7, giving the cases kind0 to kind6.
INSTANTIATE_TEST_SUITE_P (Kinds, AttachKindTest, ::testing::Range (0, 7), [] (const auto& kind) { return "kind" + std::to_string (kind.param); });

TEST_F (XyPad3hTest, ASliderOfAnUnknownKindIsListedNowhereButTurnsTheHead)
{
    // 7 is the first number past the angle's kind and -1 lies below the first. Neither names a
    // list, yet the pad still listens to both sliders.
    attach (headX, 7);
    attach (headY, -1);
    layOut();

    for (auto list : listsByKind)
        EXPECT_TRUE ((pad.*list).empty());

    // 0.75 is a quarter turn above the middle of the range and 0.25 a quarter turn below it, so
    // the head turns to pi / 2 and then to -pi / 2.
    headX.setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (pad.head.angle, pi / 2.0f, 1.0e-6f);
    headY.setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (pad.head.angle, -pi / 2.0f, 1.0e-6f);
}

TEST (XyPad3hListenerTest, ASliderAttachedTwiceIsListedTwiceButNotifiesOnce)
{
    auto notifications = 0;
    CountingPad pad (notifications);
    juce::Slider slider;
    slider.setRange (0.0, 1.0);

    pad.attachSlider (&slider, 0);
    pad.attachSlider (&slider, 0);
    pad.attachSlider (&slider, 3);
    EXPECT_EQ (pad.headXSliders, (std::vector<juce::Slider*> { &slider, &slider }));
    EXPECT_EQ (pad.sourceLYSliders, std::vector<juce::Slider*> { &slider });

    slider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);

    // One detach clears the double entry in one list and the entry in the other, along with the
    // listener.
    pad.detachSlider (&slider);
    EXPECT_TRUE (pad.headXSliders.empty());
    EXPECT_TRUE (pad.sourceLYSliders.empty());
    slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);
}

TEST (XyPad3hListenerTest, DetachingKeepsTheOrderOfTheOtherSliders)
{
    Gui::XyPad3h pad;
    juce::Slider first, second, third;

    // The repeated first slider shows that a detach removes every entry, not just the first one
    // found.
    for (auto* slider : { &first, &second, &first, &third })
        pad.attachSlider (slider, 4);

    pad.detachSlider (&first);
    EXPECT_EQ (pad.sourceRXSliders, (std::vector<juce::Slider*> { &second, &third }));

    pad.detachSlider (&second);
    pad.detachSlider (&third);
}

TEST (XyPad3hListenerTest, NoSliderKeepsListeningToADetachedAndDestroyedPad)
{
    auto notifications = 0;
    // Sized once and never grown, so the pointers handed to the pad stay valid.
    std::vector<juce::Slider> sliders (7);
    auto pad = std::make_unique<CountingPad> (notifications);

    for (auto kind = 0; kind < 7; ++kind)
    {
        sliders[(std::size_t) kind].setRange (0.0, 1.0);
        pad->attachSlider (&sliders[(std::size_t) kind], kind);
    }

    // Shows that the counter works while attached; without it, the unchanged counts below would
    // prove little.
    sliders[0].setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);

    for (auto& slider : sliders)
        pad->detachSlider (&slider);

    // Each round uses a value the sliders do not have yet, since setting the same value again
    // would notify nobody. This round runs with the pad alive but detached, the next one after it
    // has been destroyed.
    for (auto& slider : sliders)
        slider.setValue (0.75, juce::sendNotificationSync);

    EXPECT_EQ (notifications, 1);

    pad.reset();

    for (auto& slider : sliders)
        slider.setValue (0.25, juce::sendNotificationSync);

    EXPECT_EQ (notifications, 1);
}

TEST_F (XyPad3hTest, LayoutPlacesEachMarkerFromTheFirstSliderOfItsLists)
{
    headX.setValue (0.5, juce::dontSendNotification);
    headY.setValue (0.25, juce::dontSendNotification);
    sourceLX.setValue (1.0, juce::dontSendNotification);
    attach (headX, 0);
    attach (headY, 1);
    attach (sourceLX, 2);
    layOut();

    // The head travels 370 x 270: x is 0.5 * 370 = 185, and y is (1 - 0.25) * 270 = 202.5, cut to
    // 202.
    EXPECT_EQ (pad.head.getBounds(), juce::Rectangle<int> (185, 202, 30, 30));
    // Source L has no y slider and source R none at all: they keep their centred coordinates.
    EXPECT_EQ (pad.sourceL.getBounds(), juce::Rectangle<int> (375, 137, 25, 25));
    // A source travels 375 x 275, so its centred place is 187.5 and 137.5, cut to 187 and 137.
    EXPECT_EQ (pad.sourceR.getBounds(), juce::Rectangle<int> (187, 137, 25, 25));
}

TEST_F (XyPad3hTest, LayoutLeavesTheAngleAlone)
{
    attachAll();
    // The attached angle slider stands at 0, so a layout that read it would turn the head back
    // from 1.0.
    pad.head.angle = 1.0f;
    layOut();
    EXPECT_EQ (pad.head.angle, 1.0f);
}

TEST_F (XyPad3hTest, ASliderMovesItsOwnMarkerAlongItsOwnAxis)
{
    attachAll();
    layOut();

    // The rows build on each other: each changes one slider and lists the places of all three
    // markers after it, so the columns that stay the same matter as much as the one that moves.
    // The first row has no slider and checks the layout itself. Source L at x = 0.2 and y = 0.8
    // starts at 0.2 * 375 = 75 and 0.2 * 275 = 55; its y of 0.25 later gives 0.75 * 275 = 206.25,
    // cut to 206.
    const struct
    {
        juce::Slider* slider;
        double value;
        juce::Point<int> head, sourceL, sourceR;
    } changes[] = { { nullptr, 0.0, { 185, 135 }, { 75, 55 }, { 300, 220 } },
                    { &headX, 0.0, { 0, 135 }, { 75, 55 }, { 300, 220 } },
                    { &headY, 1.0, { 0, 0 }, { 75, 55 }, { 300, 220 } },
                    { &sourceLX, 0.5, { 0, 0 }, { 187, 55 }, { 300, 220 } },
                    { &sourceLY, 0.25, { 0, 0 }, { 187, 206 }, { 300, 220 } },
                    { &sourceRX, 1.0, { 0, 0 }, { 187, 206 }, { 375, 220 } },
                    { &sourceRY, 0.0, { 0, 0 }, { 187, 206 }, { 375, 275 } } };

    for (const auto& change : changes)
    {
        if (change.slider != nullptr)
            change.slider->setValue (change.value, juce::sendNotificationSync);

        EXPECT_EQ (pad.head.getPosition(), change.head);
        EXPECT_EQ (pad.sourceL.getPosition(), change.sourceL);
        EXPECT_EQ (pad.sourceR.getPosition(), change.sourceR);
    }

    EXPECT_EQ (pad.head.angle, 0.0f);
}

TEST_F (XyPad3hTest, AChangedSliderCountsAloneAmongTheSlidersOfItsList)
{
    attach (headX, 0);
    attach (spare, 0);
    layOut();

    // The spare slider is second in the list, while the first still says 0.5. The head goes to 370
    // all the same: the slider that changed decides, with no averaging and no precedence for the
    // first. Then 0.25 * 370 = 92.5 is cut to 92.
    spare.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (pad.head.getX(), 370);
    headX.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (pad.head.getX(), 92);
}

TEST_F (XyPad3hTest, TheAngleSliderTurnsTheHeadAndRepaints)
{
    attachAll();
    layOut();

    angle.setValue (90.0, juce::sendNotificationSync);
    EXPECT_NEAR (pad.head.angle, pi / 2.0f, 1.0e-6f);

    // Turning leaves the marker's bounds as they are, so no movement causes a redraw and the
    // repaint has to be asked for. The count is taken after the first turn so that only the second
    // one is measured.
    const auto repaints = window.repaintRequests();
    angle.setValue (0.0, juce::sendNotificationSync);
    EXPECT_NEAR (pad.head.angle, 0.0f, 1.0e-6f);
    EXPECT_GT (window.repaintRequests(), repaints);
}

TEST_F (XyPad3hTest, SlidersWithAnEmptyRangeNeitherMoveNorTurn)
{
    // A range from 5 to 5 has no proportion, as it would be 0 / 0. The head must keep its centred
    // x of 185 instead.
    setRange (headX, 5.0, 5.0, 5.0);
    attachAll();
    layOut();
    EXPECT_EQ (pad.head.getX(), 185);

    headX.setValue (5.0, juce::sendNotificationSync);
    // The setValue above changes nothing and so may notify nobody; calling the handler directly
    // makes sure that the empty range reaches it.
    pad.sliderValueChanged (&headX);
    EXPECT_EQ (pad.head.getX(), 185);

    setRange (spare, 1.0, 1.0, 1.0);
    attach (spare, 6);
    pad.head.angle = 0.5f;
    pad.sliderValueChanged (&spare);
    EXPECT_EQ (pad.head.angle, 0.5f);
}

TEST_F (XyPad3hTest, NoMarkerMovesWhileAnyMarkerIsHeld)
{
    attachAll();
    layOut();
    const auto sourceLAt = pad.sourceL.getPosition();
    const auto headAt = pad.head.getPosition();

    window.press (window.centreOf (pad.sourceR));
    // Everything below relies on the marker being held, so the test stops here if the press missed
    // it.
    ASSERT_TRUE (pad.sourceR.isMouseButtonDown());
    sourceLX.setValue (0.0, juce::sendNotificationSync);
    headY.setValue (1.0, juce::sendNotificationSync);
    angle.setValue (90.0, juce::sendNotificationSync);
    EXPECT_EQ (pad.sourceL.getPosition(), sourceLAt);
    EXPECT_EQ (pad.head.getPosition(), headAt);
    EXPECT_EQ (pad.head.angle, 0.0f);
    window.release();

    // The changes show at the slider's next change or the next layout.
    EXPECT_EQ (pad.sourceL.getPosition(), sourceLAt);
    // Releasing does not catch up on the changes that were ignored. It takes a new value to notify
    // again: 0.4 * 375 = 150. The head's y, changed during the hold, shows only once the pad is
    // laid out.
    sourceLX.setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (pad.sourceL.getX(), 150);
    pad.resized();
    EXPECT_EQ (pad.head.getY(), 0);
}

TEST_F (XyPad3hTest, DraggingTheHeadIntoACornerWritesTheEndsOfTheRanges)
{
    setRange (headX, 1.0, 10.0, 5.0);
    setRange (headY, 2.0, 8.0, 5.0);
    attachAll();
    layOut();

    // Far more than the pad's size, so the head stops in the upper left corner. That is the low
    // end of x but the high end of y, because y grows upwards.
    drag (pad.head, { -1000.0f, -1000.0f });
    EXPECT_EQ (pad.head.getPosition(), juce::Point<int> (0, 0));
    EXPECT_DOUBLE_EQ (headX.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (headY.getValue(), 8.0);

    drag (pad.head, { 1000.0f, 1000.0f });
    EXPECT_EQ (pad.head.getPosition(), juce::Point<int> (370, 270));
    EXPECT_DOUBLE_EQ (headX.getValue(), 10.0);
    EXPECT_DOUBLE_EQ (headY.getValue(), 2.0);
}

TEST_F (XyPad3hTest, DraggingASourceWritesEverySliderOfItsListsInItsOwnRange)
{
    setRange (spare, 0.0, 7.5, 1.0);
    attachAll();
    attach (spare, 4);
    layOut();

    // Source R starts at 0.8 * 375 = 300, so 75 more brings it exactly to the end of its travel.
    // Each x slider gets the end of its own range, 1.0 and 7.5, while y is written back as the 0.2
    // it already had.
    drag (pad.sourceR, { 75.0f, 0.0f });
    EXPECT_EQ (pad.sourceR.getPosition(), juce::Point<int> (375, 220));
    EXPECT_DOUBLE_EQ (sourceRX.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (spare.getValue(), 7.5);
    EXPECT_DOUBLE_EQ (sourceRY.getValue(), 0.2);
    EXPECT_DOUBLE_EQ (sourceLX.getValue(), 0.2);
    EXPECT_DOUBLE_EQ (sourceLY.getValue(), 0.8);
    EXPECT_DOUBLE_EQ (headX.getValue(), 0.5);
}

TEST_F (XyPad3hTest, DraggingTheHeadWritesItsAngle)
{
    attachAll();
    layOut();
    angle.setValue (90.0, juce::sendNotificationSync);
    ASSERT_NEAR (pad.head.angle, pi / 2.0f, 1.0e-6f);
    // Silent, so the head keeps its quarter turn while the slider says 30. Getting 90 back after a
    // purely sideways drag shows that moving the head writes its angle too.
    angle.setValue (30.0, juce::dontSendNotification);

    drag (pad.head, { 10.0f, 0.0f });
    EXPECT_NEAR (angle.getValue(), 90.0, 1.0e-4);

    // Out of step once more. This time the sources are dragged, and the 30 has to survive because
    // they have no angle to write.
    angle.setValue (30.0, juce::dontSendNotification);
    drag (pad.sourceL, { 10.0f, 0.0f });
    drag (pad.sourceR, { 10.0f, 0.0f });
    EXPECT_DOUBLE_EQ (angle.getValue(), 30.0);
}

TEST_F (XyPad3hTest, DoubleClickTurnsTheHeadUpAndTheNextDragWritesIt)
{
    attachAll();
    layOut();
    angle.setValue (90.0, juce::sendNotificationSync);

    // The double click turns the head without writing the slider, so the two disagree until the
    // next drag of the head passes the angle on.
    window.doubleClick (window.centreOf (pad.head));
    EXPECT_EQ (pad.head.angle, 0.0f);
    EXPECT_DOUBLE_EQ (angle.getValue(), 90.0);

    drag (pad.head, { 10.0f, 0.0f });
    EXPECT_NEAR (angle.getValue(), 0.0, 1.0e-4);
}

TEST_F (XyPad3hTest, NotificationsOfADragLandWhenTheyArriveAfterTheRelease)
{
    // With a step of 1 over 0..10, a drag to x = 100 writes 2.7 rounded to 3, which maps to 111.
    setRange (headX, 0.0, 10.0, 5.0, 1.0);
    attachAll();
    layOut();

    const auto start = window.centreOf (pad.head);
    window.press (start);
    window.dragTo (start + juce::Point<float> (100.0f - 185.0f, 0.0f));
    // Lets the drag's notification arrive while the head is still held. It is ignored then, so the
    // head stays at 100 instead of jumping to 3 / 10 * 370 = 111, even after the release.
    runMessageLoop (50);
    EXPECT_EQ (pad.head.getX(), 100);
    window.release();
    runMessageLoop (50);
    EXPECT_EQ (pad.head.getX(), 100);
    EXPECT_DOUBLE_EQ (headX.getValue(), 3.0);

    window.press (window.centreOf (pad.head));
    window.dragTo (window.centreOf (pad.head) + juce::Point<float> (-10.0f, 0.0f));
    // This time the release comes before the message loop runs, so the notification finds no
    // marker held. The drag to x = 90 writes 2.43 rounded to 2, and the head snaps to 2 / 10 * 370
    // = 74.
    window.release();
    runMessageLoop (50);
    EXPECT_DOUBLE_EQ (headX.getValue(), 2.0);
    EXPECT_EQ (pad.head.getX(), 74);
}

TEST_F (XyPad3hTest, AnAxisWithoutTravelWritesNothing)
{
    attachAll();
    // As wide as the head itself, which leaves 30 - 30 = 0 pixels of travel in x. A proportion of
    // that would divide by zero, so x must not be written, while y still has 270 pixels and goes
    // to its top value.
    pad.setBounds (50, 40, 30, 300);

    pad.head.onMove ({ 0.0, 0.0 });
    EXPECT_DOUBLE_EQ (headX.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (headY.getValue(), 1.0);
}

TEST_F (XyPad3hTest, PaintsABlackRoundedRoom)
{
    layOut();
    // Compares recorded drawing calls rather than pixels. Calling paint directly leaves the
    // markers out, and the rectangle starts at (0, 0) since a component draws in its own
    // coordinates, wherever it sits in the window.
    const auto expected = record ([] (juce::Graphics& g)
                                  {
                                      g.setColour (juce::Colour (0xff000000));
                                      g.fillRoundedRectangle (0.0f, 0.0f, 400.0f, 300.0f, 10.0f);
                                  });
    EXPECT_TRUE (sameDrawings (record ([this] (juce::Graphics& g) { pad.paint (g); }), expected));
}
} // namespace
