/*
 * Tests the pad base class through a small pad defined here, to show that naming markers and lists
 * is enough to get the whole behaviour. The constructor hands both to the base once, and their
 * order there settles the kinds and the stacking. The fixture attaches one slider per kind plus a
 * spare one and then sizes the pad, so each test starts with markers already placed. The tests
 * then send values from sliders to markers and, by dragging, back again.
 */
#include "HeadlessWindow.h"

#include "editor/gui/Head.h"
#include "editor/gui/Thumb.h"
#include "editor/gui/XyPad.h"

#include <gtest/gtest.h>

namespace
{
constexpr float pi = 3.1415927f;

/** A pad with a head and one source, made the way a concrete pad is made: by naming its
    markers and lists, nothing else. */
class TwoMarkerPad : public Gui::XyPad
{
public:
    TwoMarkerPad()
    {
        // Runs in the constructor body because the markers and lists are members and have to exist
        // before the base is given them. The order decides the kinds: x and y of the first marker
        // are 0 and 1, those of the second 2 and 3, and the angle comes after them as 4. The order
        // of the declarations below plays no part.
        setMarkers ({ { head, headXSliders, headYSliders }, { source, sourceXSliders, sourceYSliders } }, headAngleSliders);
    }

    Gui::Head head;
    Gui::Thumb source;
    std::vector<juce::Slider*> headXSliders, sourceXSliders, headYSliders, sourceYSliders, headAngleSliders;
};

class XyPadConfigurationTest : public ::testing::Test
{
protected:
    XyPadConfigurationTest()
    {
        window.addAndMakeVisible (pad);

        for (auto* slider : { &headX, &headY, &sourceX, &sourceY })
            slider->setRange (0.0, 1.0);

        // The spare slider gets no range and keeps JUCE's default of 0 to 10.
        angle.setRange (-180.0, 180.0);
        const std::pair<juce::Slider*, int> kinds[] = { { &headX, 0 }, { &headY, 1 }, { &sourceX, 2 },
                                                         { &sourceY, 3 }, { &angle, 4 }, { &other, 5 } };

        for (const auto& [slider, kind] : kinds)
            pad.attachSlider (slider, kind);

        // Sized after attaching, so the first layout already reads the sliders. With x and y at 0
        // both markers start in the lower left corner.
        pad.setBounds (0, 0, 400, 300);
    }

    // The pad holds plain pointers to the sliders, so they are taken off it before the members are
    // destroyed.
    ~XyPadConfigurationTest() override
    {
        for (auto* slider : { &headX, &headY, &sourceX, &sourceY, &angle, &other })
            pad.detachSlider (slider);
    }

    HeadlessWindow window { { 0, 0, 400, 300 } };
    TwoMarkerPad pad;
    juce::Slider headX, headY, sourceX, sourceY, angle, other;
};

TEST_F (XyPadConfigurationTest, KindsFollowTheMarkersWithTheAngleLast)
{
    EXPECT_EQ (pad.headXSliders, std::vector<juce::Slider*> { &headX });
    EXPECT_EQ (pad.headYSliders, std::vector<juce::Slider*> { &headY });
    EXPECT_EQ (pad.sourceXSliders, std::vector<juce::Slider*> { &sourceX });
    EXPECT_EQ (pad.sourceYSliders, std::vector<juce::Slider*> { &sourceY });
    EXPECT_EQ (pad.headAngleSliders, std::vector<juce::Slider*> { &angle });
}

TEST_F (XyPadConfigurationTest, MarkersAreChildrenInTheirOrder)
{
    ASSERT_EQ (pad.getNumChildComponents(), 2);
    EXPECT_EQ (pad.getChildComponent (0), &pad.head);
    EXPECT_EQ (pad.getChildComponent (1), &pad.source);
}

TEST_F (XyPadConfigurationTest, SlidersDriveTheirMarkersAndUnlistedOnesTheHeadsAngle)
{
    sourceX.setValue (1.0, juce::sendNotificationSync);
    headY.setValue (1.0, juce::sendNotificationSync);
    angle.setValue (90.0, juce::sendNotificationSync);
    // The source is 25 wide, so its full travel ends at 400 - 25 = 375.
    EXPECT_EQ (pad.source.getX(), 375);
    EXPECT_EQ (pad.head.getY(), 0);
    EXPECT_NEAR (pad.head.angle, pi / 2.0f, 1.0e-6f);

    // Kind 5 is past the angle's, so this slider is in no list and turns the head; 5 of 10 is the
    // middle, angle 0.
    other.setValue (5.0, juce::sendNotificationSync);
    EXPECT_NEAR (pad.head.angle, 0.0f, 1.0e-6f);
}

TEST_F (XyPadConfigurationTest, DraggingEachMarkerWritesItsOwnSliders)
{
    const auto dragBy = [this] (juce::Component& marker, juce::Point<float> by)
    {
        const auto start = window.centreOf (marker);
        window.press (start);
        window.dragTo (start + by);
        window.release();
    };

    // Goes before the head's drag, since the source covers the head's centre until it has moved
    // away.
    dragBy (pad.source, { 1000.0f, 1000.0f });
    EXPECT_DOUBLE_EQ (sourceX.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (sourceY.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (headX.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (angle.getValue(), 0.0);

    // Changes the marker but not the slider, so the 90 degrees below must come from the drag.
    pad.head.angle = pi / 2.0f;
    dragBy (pad.head, { -1000.0f, -1000.0f });
    EXPECT_DOUBLE_EQ (headX.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (headY.getValue(), 1.0);
    EXPECT_NEAR (angle.getValue(), 90.0, 1.0e-4);
    EXPECT_DOUBLE_EQ (sourceX.getValue(), 1.0);
}
} // namespace
