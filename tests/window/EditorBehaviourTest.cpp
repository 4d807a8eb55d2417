#include "CaseName.h"
#include "EditorInspector.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
void setUpdate (ReverbAudioProcessor& processor, bool on)
{
    processor.apvts.getParameter ("Update")->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

/** The window inside a stand-in desktop window, so that the mouse reaches its controls. */
struct OpenEditor : ::testing::Test
{
    ReverbAudioProcessor processor;
    std::unique_ptr<HeadlessWindow> window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    void open()
    {
        window = std::make_unique<HeadlessWindow> (juce::Rectangle<int> (0, 0, 650, 480));
        editor.reset (processor.createEditor());
        window->addAndMakeVisible (*editor);
    }

    void close()
    {
        editor.reset();
        window.reset();
    }

    EditorInspector inspect() { return { *dynamic_cast<ReverbAudioProcessorEditor*> (editor.get()) }; }

    void TearDown() override { close(); }
};

struct Press
{
    const char* what;
    std::function<juce::Component& (const EditorInspector&)> target;
};

std::string caseNamePart (const Press& press) { return press.what; }

class DragGating : public OpenEditor, public ::testing::WithParamInterface<std::tuple<Press, bool>> {};

TEST_P (DragGating, PressClearsTheFlagAndReleaseRestoresTheToggle)
{
    const auto& [press, updateOn] = GetParam();
    setUpdate (processor, updateOn);
    open();
    auto& target = press.target (inspect());
    const auto centre = window->centreOf (target);

    window->press (centre);
    EXPECT_FALSE (processor.updateEnabled) << press.what;
    window->dragTo (centre + juce::Point<float> (3.0f, -3.0f));
    window->release();
    EXPECT_EQ (processor.updateEnabled, updateOn) << press.what;
}

std::vector<Press> everyDraggable()
{
    std::vector<Press> presses;
    for (const auto* id : { "Room Size X", "Room Size Y", "Room Size Z", "Damping", "HF Damping", "Stereo Width", "Direct Level",
                            "Reflections Level", "ListenerO" })
        presses.push_back ({ id, [id] (const EditorInspector& i) -> juce::Component& { return i.knob (id).knob; } });
    for (const auto* id : { "ListenerX", "ListenerY", "ListenerZ", "SourceLX", "SourceLY", "SourceLZ", "SourceRX", "SourceRY", "SourceRZ" })
        presses.push_back ({ id, [id] (const EditorInspector& i) -> juce::Component& { return i.slider (id); } });
    presses.push_back ({ "head", [] (const EditorInspector& i) -> juce::Component& { return i.pad().head; } });
    presses.push_back ({ "source L", [] (const EditorInspector& i) -> juce::Component& { return i.pad().sourceL; } });
    presses.push_back ({ "source R", [] (const EditorInspector& i) -> juce::Component& { return i.pad().sourceR; } });
    return presses;
}

INSTANTIATE_TEST_SUITE_P (EveryControl, DragGating, ::testing::Combine (::testing::ValuesIn (everyDraggable()), ::testing::Bool()),
                          CaseName());

TEST_F (OpenEditor, UpdateToggleSetsTheFlagDirectly)
{
    open();
    auto& button = inspect().updateToggle().button;
    window->press (window->centreOf (button));
    window->release();
    EXPECT_FALSE (processor.updateEnabled);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("Update")->load(), 0.0f);
    window->press (window->centreOf (button));
    window->release();
    EXPECT_TRUE (processor.updateEnabled);
}

TEST_F (OpenEditor, HostChangesOfUpdateReachTheFlagWhileOpen)
{
    open();
    setUpdate (processor, false);
    runMessageLoop (50);
    EXPECT_FALSE (processor.updateEnabled);
    setUpdate (processor, true);
    runMessageLoop (50);
    EXPECT_TRUE (processor.updateEnabled);
}

TEST_F (OpenEditor, OpeningTheWindowLeavesTheFlagAlone)
{
    processor.updateEnabled = false;
    open();
    runMessageLoop (50);
    EXPECT_FALSE (processor.updateEnabled);
}

TEST_F (OpenEditor, ChoosingAMicrophoneLeavesTheFlagAlone)
{
    open();
    processor.updateEnabled = false;
    inspect().reverbTypeBox().setSelectedId (4, juce::sendNotificationSync);
    runMessageLoop (50);
    EXPECT_FALSE (processor.updateEnabled);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("Reverb type")->load(), 3.0f);
}

juce::MemoryBlock stateWithUpdateOff()
{
    ReverbAudioProcessor source;
    setUpdate (source, false);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

TEST_F (OpenEditor, StateLoadedWithoutAWindowTakesEffectOnlyAtTheNextRelease)
{
    const auto state = stateWithUpdateOff();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_TRUE (processor.updateEnabled);

    open();
    runMessageLoop (50);
    EXPECT_TRUE (processor.updateEnabled) << "opening the window does not change it";

    auto& knob = inspect().knob ("Damping").knob;
    window->press (window->centreOf (knob));
    window->release();
    EXPECT_FALSE (processor.updateEnabled);
}

TEST_F (OpenEditor, StateLoadedWhileOpenClearsTheFlagAtOnce)
{
    open();
    const auto state = stateWithUpdateOff();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    runMessageLoop (50);
    EXPECT_FALSE (processor.updateEnabled);
}

TEST_F (OpenEditor, ClosingWhileAMarkerIsHeldKeepsTheFlagClearedUntilTheNextRelease)
{
    open();
    window->press (window->centreOf (inspect().pad().sourceL));
    EXPECT_FALSE (processor.updateEnabled);
    close();
    EXPECT_FALSE (processor.updateEnabled);

    open();
    runMessageLoop (50);
    EXPECT_FALSE (processor.updateEnabled);
    window->press (window->centreOf (inspect().pad().head));
    window->release();
    EXPECT_TRUE (processor.updateEnabled);
}

TEST_F (OpenEditor, RepeatedOpeningWhileParametersMoveLeavesNoDanglingListener)
{
    for (int i = 0; i < 5; ++i)
    {
        open();
        for (const auto* id : { "ListenerX", "SourceLY", "SourceRX", "ListenerO" })
        {
            auto* p = processor.apvts.getParameter (id);
            p->setValueNotifyingHost (0.1f * static_cast<float> (i + 1));
        }
        runMessageLoop (20);
        window->press (window->centreOf (inspect().pad().sourceR));
        window->dragTo (window->centreOf (inspect().pad().sourceR) + juce::Point<float> (10.0f, 10.0f));
        close();
    }

    // The sliders' values still reach the parameters through fresh windows.
    open();
    auto& slider = inspect().slider ("SourceLX");
    slider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("SourceLX")->load(), 0.5f, 1e-6f);
}

TEST (EditorBusy, RoomSizeKnobsGreyOutWhileAnEngineComputes)
{
    ReverbAudioProcessor processor;
    processor.apvts.getParameter ("Damping")->setValueNotifyingHost (
        processor.apvts.getParameter ("Damping")->convertTo0to1 (0.05f));
    processor.apvts.getParameter ("Reverb type")->setValueNotifyingHost (1.0f);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EditorInspector inspect { *dynamic_cast<ReverbAudioProcessorEditor*> (editor.get()) };
    juce::Image image (juce::Image::RGB, 650, 480, true);
    const auto paint = [&] {
        juce::Graphics g (image);
        editor->paint (g);
    };
    const auto roomKnobs = [&] { return std::vector<Gui::ParameterKnob*> { &inspect.knob ("Room Size X"), &inspect.knob ("Room Size Y"), &inspect.knob ("Room Size Z") }; };

    paint();
    for (auto* k : roomKnobs())
    {
        EXPECT_TRUE (k->knob.isEnabled());
        EXPECT_EQ (k->knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff00ffff));
    }

    testing::internal::CaptureStdout();
    processor.prepareToPlay (48000.0, 512);
    processor.timerCallback();
    ASSERT_TRUE (processor.roomIRL.isCalculating());
    paint();
    for (auto* k : roomKnobs())
    {
        EXPECT_FALSE (k->knob.isEnabled());
        EXPECT_EQ (k->knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff555555));
    }
    EXPECT_TRUE (inspect.knob ("Damping").knob.isEnabled()) << "only the room size is held";

    for (int i = 0; i < 6000 && (processor.roomIRL.isCalculating() || processor.roomIRR.isCalculating()); ++i)
        juce::Thread::sleep (10);
    testing::internal::GetCapturedStdout();
    paint();
    for (auto* k : roomKnobs())
    {
        EXPECT_TRUE (k->knob.isEnabled());
        EXPECT_EQ (k->knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff00ffff));
    }
}
} // namespace
