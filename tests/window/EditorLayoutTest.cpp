#include "EditorInspector.h"
#include "HeadlessWindow.h"

#include <gtest/gtest.h>

namespace
{
struct Expected
{
    const char* name;
    float x, y, width, height;
};

/** A component gets the truncated edges of its float rectangle; the expected rectangles are
    given to a tenth of a pixel, so each edge may fall either side of a whole pixel. */
void expectBounds (juce::Rectangle<int> actual, const Expected& e, const char* what = "")
{
    const auto near = [] (int edge, float expected) { return std::abs (static_cast<float> (edge) - expected) <= 1.05f; };
    EXPECT_TRUE (near (actual.getX(), e.x) && near (actual.getY(), e.y) && near (actual.getRight(), e.x + e.width)
                 && near (actual.getBottom(), e.y + e.height))
        << e.name << what << ": got " << actual.toString() << ", expected " << e.x << " " << e.y << " " << e.width << " " << e.height;
}

struct EditorLayout : ::testing::Test
{
    ReverbAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };
    EditorInspector inspect { *dynamic_cast<ReverbAudioProcessorEditor*> (editor.get()) };
};

TEST_F (EditorLayout, OpensAt650By480)
{
    EXPECT_EQ (editor->getWidth(), 650);
    EXPECT_EQ (editor->getHeight(), 480);
    EXPECT_TRUE (processor.hasEditor());
}

TEST_F (EditorLayout, PlacesEveryComponentAsTheFlexTreeSays)
{
    const Expected components[] = {
        { "SourceRX", 49.2f, 144.4f, 246.2f, 25.8f },   { "SourceLX", 49.2f, 170.3f, 246.2f, 25.8f },
        { "SourceLY", 0.0f, 196.1f, 24.6f, 258.1f },    { "SourceRY", 24.6f, 196.1f, 24.6f, 258.1f },
        { "xyPad", 49.2f, 196.1f, 246.2f, 258.1f },     { "ListenerY", 295.4f, 196.1f, 24.6f, 258.1f },
        { "ListenerX", 49.2f, 454.2f, 246.2f, 25.8f },  { "SourceLZ", 450.8f, 169.4f, 24.2f, 135.5f },
        { "SourceRZ", 475.0f, 169.4f, 24.2f, 135.5f },  { "ListenerZ", 499.2f, 169.4f, 24.2f, 135.5f },
        { "reverbTypeBox", 330.0f, 330.0f, 213.3f, 32.1f }, { "progressBarL", 330.0f, 422.2f, 213.3f, 28.9f },
        { "progressBarR", 330.0f, 451.1f, 213.3f, 28.9f }, { "logo", 548.3f, 400.1f, 96.7f, 75.0f },
    };
    for (const auto& e : components)
        expectBounds (inspect.component (e.name).getBounds(), e);
}

TEST_F (EditorLayout, NestsTheKnobAndToggleLayouts)
{
    // A knob's layout puts its name over the knob (0.2 to 1), so the knob fills its lower 5/6.
    const Expected knobLayouts[] = {
        { "Room Size X", 0.0f, 0.0f, 108.3f, 124.4f },          { "Room Size Y", 108.3f, 0.0f, 108.3f, 124.4f },
        { "Room Size Z", 216.7f, 0.0f, 108.3f, 124.4f },        { "Damping", 325.0f, 0.0f, 108.3f, 124.4f },
        { "HF Damping", 433.3f, 0.0f, 108.3f, 124.4f },         { "Stereo Width", 541.7f, 0.0f, 108.3f, 124.4f },
        { "ListenerO", 330.0f, 144.4f, 120.8f, 140.5f },        { "Direct Level", 543.3f, 144.4f, 106.7f, 115.3f },
        { "Reflections Level", 543.3f, 279.7f, 106.7f, 115.3f },
    };
    for (const auto& e : knobLayouts)
    {
        const Expected knobPart { e.name, e.x, e.y + e.height / 6.0f, e.width, e.height * 5.0f / 6.0f };
        expectBounds (inspect.knob (e.name).knob.getBounds(), knobPart, " knob");
    }

    expectBounds (inspect.updateToggle().button.getBounds(), { "Update", 350.0f, 382.1f, 173.3f, 40.1f });
}

TEST_F (EditorLayout, LabelsSitAboveTheirControls)
{
    for (const auto* id : { "SourceLZ", "SourceRZ", "ListenerZ" })
    {
        auto& slider = inspect.slider (id);
        bool found = false;
        for (auto* child : editor->getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getAttachedComponent() == &slider)
            {
                found = true;
                EXPECT_EQ (l->getText(), "Z");
                EXPECT_EQ (l->getJustificationType(), juce::Justification::centred);
                EXPECT_EQ (l->getBottom(), slider.getY()) << id;
            }
        EXPECT_TRUE (found) << id;
    }

    bool microphones = false;
    for (auto* child : editor->getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getAttachedComponent() == &inspect.reverbTypeBox())
            microphones = l->getText() == "Microphones" && l->getBottom() == inspect.reverbTypeBox().getY();
    EXPECT_TRUE (microphones);
}

TEST_F (EditorLayout, FollowsAnySize)
{
    editor->setSize (1000, 700);
    const auto pad = inspect.component ("xyPad").getBounds();
    EXPECT_GT (pad.getWidth(), 350);
    EXPECT_EQ (inspect.component ("ListenerX").getWidth(), pad.getWidth()) << "the x slider spans the pad";
    EXPECT_LE (inspect.knob ("Stereo Width").knob.getRight(), 1000);
}

TEST_F (EditorLayout, ShowsTheChoiceAndMarkerColours)
{
    EXPECT_EQ (inspect.reverbTypeBox().getSelectedId(), 2);
    EXPECT_EQ (inspect.reverbTypeBox().getText(), "MS with Cardio");
    EXPECT_EQ (inspect.pad().head.colour, juce::Colour (0xff9400d3));
    EXPECT_EQ (inspect.pad().sourceL.colour, juce::Colour (0xff0000ff));
    EXPECT_EQ (inspect.pad().sourceR.colour, juce::Colour (0xffff0000));
    EXPECT_EQ (inspect.slider ("SourceLY").findColour (juce::Slider::thumbColourId), juce::Colour (0xff0000ff));
    EXPECT_EQ (inspect.slider ("ListenerZ").findColour (juce::Slider::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (inspect.slider ("SourceRX").getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (inspect.slider ("SourceRZ").getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (inspect.slider ("ListenerX").getTextBoxPosition(), juce::Slider::NoTextBox);

    auto& orientation = inspect.knob ("ListenerO").knob;
    EXPECT_FLOAT_EQ (orientation.getRotaryParameters().startAngleRadians, -juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (orientation.getRotaryParameters().endAngleRadians, juce::MathConstants<float>::pi);
    EXPECT_TRUE (orientation.getRotaryParameters().stopAtEnd);
}

TEST_F (EditorLayout, PaintsTheDiagonalGradient)
{
    juce::Image image (juce::Image::RGB, 650, 480, true);
    juce::Graphics g (image);
    editor->paint (g);

    const auto base = juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.25f, 1.0f);
    EXPECT_EQ (base, juce::Colour (0xff262640));
    const auto shadow = juce::Colour (0xff0d0d16);
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    EXPECT_TRUE (near (image.getPixelAt (649, 0), shadow)) << image.getPixelAt (649, 0).toString();
    EXPECT_TRUE (near (image.getPixelAt (0, 479), base)) << image.getPixelAt (0, 479).toString();
    EXPECT_TRUE (near (image.getPixelAt (0, 0), shadow.interpolatedWith (base, 0.5f))) << image.getPixelAt (0, 0).toString();
    EXPECT_TRUE (near (image.getPixelAt (649, 479), shadow.interpolatedWith (base, 0.5f)));
}
} // namespace
