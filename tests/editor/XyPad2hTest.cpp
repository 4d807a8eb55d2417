/*
 * Tests a pad with a head and one source, whose markers and sliders drive each other. Sliders are
 * attached under a kind number that picks one of five lists, and the tests follow a value both
 * ways: from a slider to a marker's place or angle, and from a drag back to the sliders. A marker
 * travels the pad's size less its own, and y runs upwards, so a slider's maximum is at the top.
 * The pad keeps plain pointers to its sliders, so much of the code is about attaching, detaching
 * and the order of destruction.
 */
#include "CaseName.h"
#include "HeadlessWindow.h"

#include "editor/gui/XyPad2h.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
constexpr float pi = 3.1415927f;

using SliderList = std::vector<juce::Slider*> Gui::XyPad2h::*;

/** The pad's lists in the order of their kinds. */
constexpr std::array<SliderList, 5> listsByKind { &Gui::XyPad2h::headXSliders, &Gui::XyPad2h::headYSliders,
                                                  &Gui::XyPad2h::sourceXSliders, &Gui::XyPad2h::sourceYSliders,
                                                  &Gui::XyPad2h::headAngleSliders };

/** A pad that counts its slider notifications, in a counter that may outlive it. */
class CountingPad : public Gui::XyPad2h
{
public:
    explicit CountingPad (int& counter) : notifications (counter) {}

    // Counts first, then forwards to the real pad, so the markers still react as they would
    // without the counter.
    void sliderValueChanged (juce::Slider* slider) override
    {
        ++notifications;
        XyPad2h::sliderValueChanged (slider);
    }

private:
    int& notifications;
};

/** A 400 x 300 pad filling a window, with a slider for each kind and one of no kind. */
class XyPad2hTest : public ::testing::Test
{
protected:
    XyPad2hTest()
    {
        window.addAndMakeVisible (pad);

        // The spare slider "other" is left out here and keeps JUCE's default range of 0 to 10,
        // which makes 5 its middle.
        for (auto* slider : { &headX, &headY, &sourceX, &sourceY })
            slider->setRange (0.0, 1.0);

        angle.setRange (-180.0, 180.0);
    }

    // Runs before the members are destroyed, while pad and sliders are both still alive. Tests
    // that attached nothing get here too, which is fine because detaching an unknown slider
    // changes nothing.
    ~XyPad2hTest() override
    {
        for (auto* slider : { &headX, &headY, &sourceX, &sourceY, &angle, &other })
            pad.detachSlider (slider);
    }

    void attachAll()
    {
        const std::pair<juce::Slider*, int> kinds[] = { { &headX, 0 },   { &headY, 1 }, { &sourceX, 2 },
                                                         { &sourceY, 3 }, { &angle, 4 }, { &other, 5 } };

        for (const auto& [slider, kind] : kinds)
            pad.attachSlider (slider, kind);

        // The bounds come after the attaching, so that the layout they trigger places the markers
        // from the sliders' values. JUCE lays out again only when the size changes, so on a pad
        // that already measures 400 x 300 this call moves nothing.
        pad.setBounds (0, 0, 400, 300);
    }

    // Presses the marker in its centre and moves the mouse by the given distance. A distance well
    // beyond the pad, such as 1000, puts the marker at the edge, since markers stop there.
    void dragBy (juce::Component& marker, juce::Point<float> by)
    {
        const auto start = window.centreOf (marker);
        window.press (start);
        window.dragTo (start + by);
        window.release();
    }

    HeadlessWindow window { { 0, 0, 400, 300 } };
    Gui::XyPad2h pad;
    juce::Slider headX, headY, sourceX, sourceY, angle, other;
};

TEST_F (XyPad2hTest, HoldsTheHeadBelowTheSourceAndNoSliders)
{
    // Child order is also stacking order: the later child, the source, lies in front of the head.
    ASSERT_EQ (pad.getNumChildComponents(), 2);
    EXPECT_EQ (pad.getChildComponent (0), &pad.head);
    EXPECT_EQ (pad.getChildComponent (1), &pad.source);
    EXPECT_EQ (pad.getMarkers(), (std::vector<Gui::PadMarker*> { &pad.head, &pad.source }));
    EXPECT_EQ (pad.getHeadAngleKind(), 4);

    for (const auto* marker : std::initializer_list<const Gui::PadMarker*> { &pad.head, &pad.source })
    {
        EXPECT_TRUE (marker->isVisible());
        EXPECT_TRUE (marker->onMove);
        EXPECT_FALSE (marker->onMouseDown);
        EXPECT_FALSE (marker->onMouseUp);
        EXPECT_EQ (marker->colour, juce::Colour (0x00000000));
        EXPECT_EQ (marker->angle, 0.0f);
    }

    EXPECT_EQ (pad.head.size, 30);
    EXPECT_EQ (pad.source.size, 25);

    for (auto list : listsByKind)
        EXPECT_TRUE ((pad.*list).empty());
}

class XyPad2hKindTest : public ::testing::TestWithParam<int> {};

TEST_P (XyPad2hKindTest, ListsTheSliderUnderItsKindOnly)
{
    Gui::XyPad2h pad;
    juce::Slider slider;
    pad.attachSlider (&slider, GetParam());

    for (std::size_t kind = 0; kind < listsByKind.size(); ++kind)
    {
        // Exactly one of the five lists may hold the slider, and the others must stay empty, so a
        // slider filed under two kinds by mistake would show up here.
        const auto expected = (int) kind == GetParam() ? std::vector<juce::Slider*> { &slider } : std::vector<juce::Slider*> {};
        EXPECT_EQ (pad.*listsByKind[kind], expected) << "list of kind " << kind;
    }

    pad.detachSlider (&slider);
}

// Range leaves out its end, so the kinds run from 0 to 4.
INSTANTIATE_TEST_SUITE_P (Kinds, XyPad2hKindTest, ::testing::Range (0, 5), CaseName());

class XyPad2hUnknownKindTest : public ::testing::TestWithParam<int> {};

TEST_P (XyPad2hUnknownKindTest, ListsTheSliderNowhereButListensToIt)
{
    auto notifications = 0;
    CountingPad pad (notifications);
    juce::Slider slider;
    slider.setRange (0.0, 1.0);
    pad.attachSlider (&slider, GetParam());

    for (auto list : listsByKind)
        EXPECT_TRUE ((pad.*list).empty());

    // A synchronous notification calls the listeners before setValue returns, so the count and the
    // angle can be checked at once. The value 0.75 lies a quarter of the range above the middle,
    // which is a quarter turn: (0.75 - 0.5) * 2 pi = pi / 2.
    slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);
    EXPECT_NEAR (pad.head.angle, pi / 2.0f, 1.0e-6f) << "a slider of no marker turns the head";

    pad.detachSlider (&slider);
    // The new value has to differ from the last one, because a slider that does not change
    // notifies nobody and the check would pass for the wrong reason.
    slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);
}

// Covers one below the first kind, the first one past the last, its neighbour and a distant
// number.
INSTANTIATE_TEST_SUITE_P (Kinds, XyPad2hUnknownKindTest, ::testing::Values (-1, 5, 6, 100), CaseName());

TEST (XyPad2hListenerTest, ASliderAttachedTwiceIsListedTwiceButNotifiesOnceUntilOneDetach)
{
    auto notifications = 0;
    CountingPad pad (notifications);
    juce::Slider slider;
    slider.setRange (0.0, 1.0);

    pad.attachSlider (&slider, 2);
    pad.attachSlider (&slider, 2);
    EXPECT_EQ (pad.sourceXSliders, (std::vector<juce::Slider*> { &slider, &slider }));

    slider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);

    // A single detach removes both entries and the listener, so attach and detach calls need not
    // be paired.
    pad.detachSlider (&slider);
    EXPECT_TRUE (pad.sourceXSliders.empty());
    slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 1);
}

TEST (XyPad2hListenerTest, ASliderUnderTwoKindsStandsInBothListsUntilDetached)
{
    Gui::XyPad2h pad;
    juce::Slider slider;

    pad.attachSlider (&slider, 1);
    pad.attachSlider (&slider, 4);
    EXPECT_EQ (pad.headYSliders, std::vector<juce::Slider*> { &slider });
    EXPECT_EQ (pad.headAngleSliders, std::vector<juce::Slider*> { &slider });

    pad.detachSlider (&slider);
    EXPECT_TRUE (pad.headYSliders.empty());
    EXPECT_TRUE (pad.headAngleSliders.empty());
}

TEST (XyPad2hListenerTest, DetachingKeepsTheOrderOfTheOthersAndIgnoresStrangers)
{
    Gui::XyPad2h pad;
    juce::Slider first, second, third, stranger;

    // The first slider goes in twice, with another in between, so that removing it has to close
    // two gaps without reordering the rest.
    for (auto* slider : { &first, &second, &first, &third })
        pad.attachSlider (slider, 3);

    pad.detachSlider (&stranger);
    EXPECT_EQ (pad.sourceYSliders, (std::vector<juce::Slider*> { &first, &second, &first, &third }));

    pad.detachSlider (&first);
    EXPECT_EQ (pad.sourceYSliders, (std::vector<juce::Slider*> { &second, &third }));

    pad.detachSlider (&second);
    pad.detachSlider (&third);
}

TEST (XyPad2hListenerTest, NoSliderKeepsListeningToADetachedAndDestroyedPad)
{
    auto notifications = 0;
    std::array<juce::Slider, 5> sliders;
    auto pad = std::make_unique<CountingPad> (notifications);
    for (auto kind = 0; kind < 5; ++kind)
        pad->attachSlider (&sliders[(std::size_t) kind], kind);

    for (auto& slider : sliders)
        pad->detachSlider (&slider);
    // The pad goes before the sliders do. A slider that still had it as a listener would call into
    // a destroyed object at its next change.
    pad.reset();

    // A fresh slider stands at 0, so 0.25 is a real change and would notify any listener left.
    for (auto& slider : sliders)
        slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (notifications, 0);
}

TEST (XyPad2hListenerTest, DestructionTouchesNoSlider)
{
    // The pad is not told when a slider goes, and on its own way out it must not reach for the
    // sliders it still lists (the address sanitizer sees any such access).
    auto pad = std::make_unique<Gui::XyPad2h>();
    auto sliders = std::make_unique<std::array<juce::Slider, 5>>();
    for (auto kind = 0; kind < 5; ++kind)
        pad->attachSlider (&(*sliders)[(std::size_t) kind], kind);

    // From here on the pad's lists hold dangling pointers. Asking for their sizes reads the
    // vectors alone and follows none of those pointers.
    sliders.reset();
    for (auto list : listsByKind)
        EXPECT_EQ (((*pad).*list).size(), 1u);
    pad.reset();
}

TEST_F (XyPad2hTest, KindsFollowTheMarkersWithTheAngleLast)
{
    attachAll();
    EXPECT_EQ (pad.headXSliders, std::vector<juce::Slider*> { &headX });
    EXPECT_EQ (pad.headYSliders, std::vector<juce::Slider*> { &headY });
    EXPECT_EQ (pad.sourceXSliders, std::vector<juce::Slider*> { &sourceX });
    EXPECT_EQ (pad.sourceYSliders, std::vector<juce::Slider*> { &sourceY });
    EXPECT_EQ (pad.headAngleSliders, std::vector<juce::Slider*> { &angle });
}

TEST_F (XyPad2hTest, AttachingMovesNoMarkerUntilTheLayout)
{
    // Laying the pad out first, with no sliders, gives the markers a place to keep. The bounds set
    // again in attachAll are the same and cause no new layout, so any movement there would come
    // from attaching.
    pad.setBounds (0, 0, 400, 300);
    headX.setValue (1.0, juce::dontSendNotification);
    sourceY.setValue (1.0, juce::dontSendNotification);
    const auto headAt = pad.head.getPosition();
    const auto sourceAt = pad.source.getPosition();

    attachAll();
    EXPECT_EQ (pad.head.getPosition(), headAt);
    EXPECT_EQ (pad.source.getPosition(), sourceAt);

    // Called directly because setting equal bounds would not lay out again. Head x is 1.0 * (400 -
    // 30) = 370, and a source y of 1.0 is the top edge, 0.
    pad.resized();
    EXPECT_EQ (pad.head.getX(), 370);
    EXPECT_EQ (pad.source.getY(), 0);
}

TEST_F (XyPad2hTest, SlidersDriveTheirMarkersAndUnlistedOnesTheHeadsAngle)
{
    attachAll();
    sourceX.setValue (1.0, juce::sendNotificationSync);
    headY.setValue (1.0, juce::sendNotificationSync);
    angle.setValue (90.0, juce::sendNotificationSync);
    EXPECT_EQ (pad.source.getX(), 375);
    EXPECT_EQ (pad.head.getY(), 0);
    EXPECT_NEAR (pad.head.angle, pi / 2.0f, 1.0e-6f);

    // The spare slider is in no list, so its change goes to the head's angle. The value 5 is the
    // middle of 0 to 10, which points the head straight up and undoes the 90 degrees from before.
    other.setValue (5.0, juce::sendNotificationSync);
    EXPECT_NEAR (pad.head.angle, 0.0f, 1.0e-6f);
}

TEST_F (XyPad2hTest, DraggingEachMarkerWritesItsOwnSliders)
{
    attachAll();
    // The source has to be dragged first. With all sliders at 0 both markers sit in the lower left
    // corner, where the source covers the centre of the head and would take a press meant for it.
    // Sent to the lower right, it ends at x = 1 and y = 0, and the head is free.
    dragBy (pad.source, { 1000.0f, 1000.0f });
    EXPECT_DOUBLE_EQ (sourceX.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (sourceY.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (headX.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (angle.getValue(), 0.0);

    // Set on the marker itself, leaving the slider at 0, so the 90 degrees found later can only
    // have been written by the drag. The conversion goes through float, hence the wider tolerance.
    pad.head.angle = pi / 2.0f;
    dragBy (pad.head, { -1000.0f, -1000.0f });
    EXPECT_DOUBLE_EQ (headX.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (headY.getValue(), 1.0);
    EXPECT_NEAR (angle.getValue(), 90.0, 1.0e-4);
    EXPECT_DOUBLE_EQ (sourceX.getValue(), 1.0);
}

TEST_F (XyPad2hTest, WhereTheMarkersOverlapTheSourceTakesTheMouse)
{
    attachAll();
    auto headPresses = 0, sourcePresses = 0;
    pad.head.onMouseDown = [&] { ++headPresses; };
    pad.source.onMouseDown = [&] { ++sourcePresses; };
    pad.head.onMouseUp = pad.source.onMouseUp = [] {};
    // Guards the setup: unless the press lands on both markers, the counts below would say nothing
    // about which one is in front.
    ASSERT_TRUE (pad.head.getBounds().contains (pad.source.getBounds().getCentre()));

    window.press (window.centreOf (pad.source));
    window.release();
    EXPECT_EQ (sourcePresses, 1);
    EXPECT_EQ (headPresses, 0);
}
} // namespace
