/*
 * Checks what each edition's window looks like when it opens and after resizing: its controls and
 * their order, bounds, labels, colours and background. The fixture makes a processor and its
 * editor directly, without a desktop window, as no mouse input is needed. The expected values come
 * from the edition's row, and the controls are found through EditorInspector. Most bounds are
 * compared at the opening size, because the table holds them for that size.
 */
#include "CaseName.h"
#include "EditionTable.h"
#include "EditorInspector.h"

#include "editor/gui/XyPad2h.h"
#include "editor/gui/XyPad3h.h"

#include <gtest/gtest.h>

namespace
{
/** A component gets the truncated edges of its float rectangle; the expected rectangles are
    given to a tenth of a pixel, so each edge may fall either side of a whole pixel. */
void expectBounds (juce::Rectangle<int> actual, const ExpectedBounds& e, const char* what = "")
{
    // Allows one pixel for truncation and 0.05 for rounding to a tenth. An edge at 99.97 is listed
    // as 100.0 but truncated to 99, which is off by 1.0 and passes; 98 would fail.
    const auto near = [] (int edge, float expected) { return std::abs (static_cast<float> (edge) - expected) <= 1.05f; };
    // Compares right and bottom edges rather than width and height, because each edge is truncated
    // separately and a size could be off by the errors of two.
    EXPECT_TRUE (near (actual.getX(), e.x) && near (actual.getY(), e.y) && near (actual.getRight(), e.x + e.width)
                 && near (actual.getBottom(), e.y + e.height))
        << e.name << what << ": got " << actual.toString() << ", expected " << e.x << " " << e.y << " " << e.width << " " << e.height;
}

/** The label attached to a component, if the editor holds one. */
juce::Label* labelAbove (juce::Component& editor, const juce::Component& control)
{
    // Searches the editor's direct children and returns null if none is attached to the control,
    // so callers check before use.
    for (auto* child : editor.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getAttachedComponent() == &control)
            return l;
    return nullptr;
}

// The members depend on their order: the editor needs the processor and the inspector needs the
// editor. They are destroyed in reverse, so the editor goes before its processor.
struct EditorLayout : ::testing::TestWithParam<EditionCase>
{
    const EditionCase& edition = GetParam();
    std::unique_ptr<ProcessorUnderTest> processor = edition.make();
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor->processor().createEditor() };
    EditorInspector inspect { *dynamic_cast<ReverbAudioProcessorEditor*> (editor.get()) };
};

// Resizing must be practically unlimited: no minimum, a very large maximum, and an aspect ratio of
// 0, which to JUCE means that none is fixed.
TEST_P (EditorLayout, OpensAtTheEditionsSizeAndLetsTheHostResizeIt)
{
    EXPECT_EQ (editor->getWidth(), edition.width);
    EXPECT_EQ (editor->getHeight(), edition.height);
    EXPECT_TRUE (processor->processor().hasEditor());

    EXPECT_TRUE (editor->isResizable());
    auto* limits = editor->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 0);
    EXPECT_EQ (limits->getMinimumHeight(), 0);
    EXPECT_GE (limits->getMaximumWidth(), 0x3fffffff);
    EXPECT_GE (limits->getMaximumHeight(), 0x3fffffff);
    EXPECT_EQ (limits->getFixedAspectRatio(), 0.0);

    const auto hasCorner = std::any_of (editor->getChildren().begin(), editor->getChildren().end(), [] (auto* child) {
        return dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr && child->isVisible();
    });
    EXPECT_TRUE (hasCorner);
}

// Compares whole lists in order, so a missing, extra or misplaced control fails.
TEST_P (EditorLayout, HasExactlyTheEditionsControls)
{
    std::vector<juce::String> knobs, expectedKnobs (edition.knobs.begin(), edition.knobs.end());
    for (auto* k : inspect.knobs())
        knobs.push_back (k->nameLabel.getText());
    EXPECT_EQ (knobs, expectedKnobs);

    std::vector<juce::String> sliders, expectedSliders;
    for (auto* s : inspect.positionSliders())
        sliders.push_back (s->parameterId);
    for (const auto& position : edition.positions)
        expectedSliders.insert (expectedSliders.end(), position.sliders.begin(), position.sliders.end());
    EXPECT_EQ (sliders, expectedSliders);

    EXPECT_EQ (inspect.reverbTypeBox() != nullptr, edition.microphones);
    EXPECT_EQ (inspect.progressBars().size(), edition.engines);
}

TEST_P (EditorLayout, ThePadHasAMarkerPerPositionInItsColour)
{
    const auto markers = inspect.markers();
    ASSERT_EQ (markers.size(), edition.positions.size());
    // The kind of pad has to match the number of markers: XyPad3h for three and XyPad2h for two.
    EXPECT_EQ (dynamic_cast<Gui::XyPad3h*> (&inspect.pad()) != nullptr, markers.size() == 3);
    EXPECT_EQ (dynamic_cast<Gui::XyPad2h*> (&inspect.pad()) != nullptr, markers.size() == 2);

    for (std::size_t i = 0; i < markers.size(); ++i)
        EXPECT_EQ (markers[i]->colour, edition.positions[i].colour) << "marker " << i;
}

// Relies on the editor still having its opening size, for which these rectangles are given.
TEST_P (EditorLayout, PlacesEveryComponentAsTheFlexTreeSays)
{
    for (const auto& e : edition.components)
        expectBounds (inspect.component (e.name).getBounds(), e);
}

TEST_P (EditorLayout, NestsTheKnobAndToggleLayouts)
{
    // A knob's layout puts its name over the knob (0.2 to 1), so the knob fills its lower 5/6.
    for (const auto& e : edition.knobLayouts)
    {
        // The name takes 0.2 parts and the knob 1, so the name gets 0.2 / 1.2, one sixth. A layout
        // at y 60 with height 120 puts the knob at y 80 with height 100.
        const ExpectedBounds knobPart { e.name, e.x, e.y + e.height / 6.0f, e.width, e.height * 5.0f / 6.0f };
        expectBounds (inspect.knob (e.name).knob.getBounds(), knobPart, " knob");
    }

    // The button fills its whole layout, so no part is taken off for a name.
    expectBounds (inspect.updateToggle().button.getBounds(), edition.updateLayout);
}

// Checks each expected label on its control, then counts the attached labels by text, so that a
// surplus one is found as well.
TEST_P (EditorLayout, LabelsSitAboveTheirControls)
{
    for (const auto& position : edition.positions)
    {
        if (position.zLabel == nullptr)
            continue;

        // The height slider is the last of its position, after x and y.
        auto& slider = inspect.slider (position.sliders.back());
        auto* label = labelAbove (*editor, slider);
        ASSERT_NE (label, nullptr) << position.sliders.back();
        EXPECT_EQ (label->getName(), position.zLabel);
        EXPECT_EQ (label->getText(), "Z");
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
        // The label ends exactly where the slider begins, with neither gap nor overlap.
        EXPECT_EQ (label->getBottom(), slider.getY()) << position.sliders.back();
    }

    std::vector<juce::String> labels;
    for (auto* child : editor->getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getAttachedComponent() != nullptr)
            labels.push_back (l->getText());
    // An edition without microphones must have no such label at all, hence the expected count of
    // 0.
    EXPECT_EQ (std::count (labels.begin(), labels.end(), "Microphones"), edition.microphones ? 1 : 0);
    const auto heights = std::count_if (edition.positions.begin(), edition.positions.end(), [] (auto& p) { return p.zLabel != nullptr; });
    EXPECT_EQ (std::count (labels.begin(), labels.end(), "Z"), heights);

    if (auto* box = inspect.reverbTypeBox())
    {
        auto* label = labelAbove (*editor, *box);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getName(), "typeLabel");
        EXPECT_EQ (label->getText(), "Microphones");
        EXPECT_EQ (label->getBottom(), box->getY());
    }
}

TEST_P (EditorLayout, FollowsAnySizeWithTheHorizontalSlidersSpanningThePad)
{
    // Goes to another size and then back to the opening one, so the layout must also recover from
    // a resize.
    for (const auto size : { juce::Point<int> (1000, 700), juce::Point<int> (edition.width, edition.height) })
    {
        editor->setSize (size.x, size.y);
        const auto pad = inspect.component ("xyPad").getBounds();
        for (const auto& position : edition.positions)
        {
            // The first slider of a position is its horizontal one, which must keep the pad's left
            // edge and width.
            const auto x = inspect.slider (position.sliders.front()).getBounds();
            EXPECT_EQ (x.getX(), pad.getX()) << position.sliders.front() << " at " << size.toString();
            EXPECT_EQ (x.getWidth(), pad.getWidth()) << position.sliders.front() << " at " << size.toString();
        }
        for (auto* knob : inspect.knobs())
            EXPECT_LE (knob->knob.getRight(), size.x) << knob->nameLabel.getText() << " at " << size.toString();
    }

    editor->setSize (1000, 700);
    EXPECT_GT (inspect.component ("xyPad").getWidth(), 350);
}

TEST_P (EditorLayout, ColoursEachPositionsSlidersAsItsMarker)
{
    for (const auto& position : edition.positions)
    {
        // Only a position's first slider lies horizontally; those after it are vertical.
        auto horizontal = true;
        for (const auto* id : position.sliders)
        {
            auto& slider = inspect.slider (id);
            EXPECT_EQ (slider.findColour (juce::Slider::thumbColourId), position.colour) << id;
            EXPECT_EQ (slider.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff000000)) << id;
            EXPECT_EQ (slider.getSliderStyle(), horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical) << id;
            EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox) << id;
            horizontal = false;
        }
    }

    // The knob covers a full turn, from -pi to pi. Both ends point the same way, and stopAtEnd
    // keeps a drag from jumping across from one to the other.
    auto& orientation = inspect.knob ("ListenerO").knob;
    EXPECT_FLOAT_EQ (orientation.getRotaryParameters().startAngleRadians, -juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (orientation.getRotaryParameters().endAngleRadians, juce::MathConstants<float>::pi);
    EXPECT_TRUE (orientation.getRotaryParameters().stopAtEnd);
}

// The position in the editor's child list shows when a control was added. Each level knob has to
// come after the last position slider or before the first one, as the edition says.
TEST_P (EditorLayout, WiresTheLevelKnobsWhereTheEditionSays)
{
    const auto indexOf = [this] (juce::Component& c) { return editor->getIndexOfChildComponent (&c); };
    const auto lastPosition = indexOf (inspect.positionSliders().back()->slider);
    const auto firstPosition = indexOf (inspect.positionSliders().front()->slider);

    for (const auto* id : edition.levelKnobs)
    {
        const auto level = indexOf (inspect.knob (id).knob);
        if (edition.levelKnobsAfterPositions)
            EXPECT_GT (level, lastPosition) << id;
        else
            EXPECT_LT (level, firstPosition) << id;
    }
}

// Calls the editor's paint alone, which leaves out the child components, so the corner pixels show
// only the background.
TEST_P (EditorLayout, PaintsTheDiagonalGradient)
{
    const auto w = edition.width, h = edition.height;
    juce::Image image (juce::Image::RGB, w, h, true);
    juce::Graphics g (image);
    editor->paint (g);

    const auto base = juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.25f, 1.0f);
    // Ties the float colour to its stored bytes: 0.15 of 255 is 38.25, stored as 0x26, and 0.25 of
    // 255 is 63.75, stored as 0x40.
    EXPECT_EQ (base, juce::Colour (0xff262640));
    const auto shadow = juce::Colour (0xff0d0d16);
    // Allows a difference of two steps for the gradient's rounding. Green equals red in both end
    // colours, so red and blue are enough.
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    EXPECT_TRUE (near (image.getPixelAt (w - 1, 0), shadow)) << image.getPixelAt (w - 1, 0).toString();
    EXPECT_TRUE (near (image.getPixelAt (0, h - 1), base)) << image.getPixelAt (0, h - 1).toString();
    // The gradient runs from the top right to the bottom left, so the other two corners lie
    // halfway. Red there is about 25, between 13 and 38.
    EXPECT_TRUE (near (image.getPixelAt (0, 0), shadow.interpolatedWith (base, 0.5f))) << image.getPixelAt (0, 0).toString();
    EXPECT_TRUE (near (image.getPixelAt (w - 1, h - 1), shadow.interpolatedWith (base, 0.5f)));
}

INSTANTIATE_TEST_SUITE_P (Editions, EditorLayout, ::testing::ValuesIn (editionTable()), CaseName());

// Separate from EditorLayout so that only editions with a microphone choice run it.
struct MicrophoneChoice : EditorLayout {};

TEST_P (MicrophoneChoice, ShowsTheDefaultChoice)
{
    auto* box = inspect.reverbTypeBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getNumItems(), 4);
    // Item indices start at 0 but ids at 1, so this is the fourth item, while the selected id 2
    // below is the second.
    EXPECT_EQ (box->getItemText (3), "Binaural");
    EXPECT_EQ (box->getSelectedId(), 2);
    EXPECT_EQ (box->getText(), "MS with Cardio");
}

INSTANTIATE_TEST_SUITE_P (Editions, MicrophoneChoice,
                          ::testing::ValuesIn (editionsWhere ([] (const EditionCase& e) { return e.microphones; })), CaseName());
} // namespace
