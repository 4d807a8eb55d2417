/*
 * Opens each edition's window, plays mouse presses, parameter changes, state loads and
 * calculations into it, and checks the processor's update flag, the parameters, the pad's markers,
 * the knobs and the progress bars. OpenEditor owns the processor and, apart from it, the window,
 * so a test can close and reopen the window and see what outlasts it. Controls are reached through
 * EditorInspector, which needs an open window. Where a change may be delivered later, the tests
 * run the message loop before they read the flag.
 */
#include "CaseName.h"
#include "EditionTable.h"
#include "EditorInspector.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// Goes through the parameter, as a host would, and leaves the flag itself alone, so a test can see
// whether anything carries the change over to it.
void setUpdate (ProcessorUnderTest& processor, bool on)
{
    processor.parameters().getParameter ("Update")->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

/** An edition's window inside a stand-in desktop window, so that the mouse reaches its controls. */
struct OpenEditor
{
    // Makes the processor only. The window waits for open(), so that a test can first set
    // parameters, load a state or set the flag.
    explicit OpenEditor (const EditionCase& editionToOpen) : edition (editionToOpen), processor (edition.make()) {}
    ~OpenEditor() { close(); }

    // Close an open window before calling this again: reset() gets the new editor built before it
    // deletes the old one, so two editors would exist at once.
    void open()
    {
        window = std::make_unique<HeadlessWindow> (juce::Rectangle<int> (0, 0, edition.width, edition.height));
        editor.reset (processor->processor().createEditor());
        window->addAndMakeVisible (*editor);
    }

    // The editor goes before the window that shows it, and the processor stays for the next
    // open(). Calling this twice is harmless, which the destructor relies on after a test has
    // closed the window itself.
    void close()
    {
        editor.reset();
        window.reset();
    }

    // Needs an open window, since the cast result is dereferenced at once. The inspector refers to
    // this editor, so it must not be used after close().
    EditorInspector inspect() const { return { *dynamic_cast<ReverbAudioProcessorEditor*> (editor.get()) }; }
    bool updateEnabled() const { return processor->updateEnabled(); }

    // Presses and releases without a drag between. On a knob or a marker that is enough to clear
    // the flag and then set it from the toggle.
    void click (juce::Component& target)
    {
        window->press (window->centreOf (target));
        window->release();
    }

    // Declared before the processor because members are initialised in this order and the
    // constructor makes the processor from it. It is a reference, so the case must outlive this
    // object.
    const EditionCase& edition;
    std::unique_ptr<ProcessorUnderTest> processor;
    std::unique_ptr<HeadlessWindow> window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** Something the user can drag in one edition's window. */
struct Draggable
{
    std::string name;
    const EditionCase* edition;
    // A function rather than a pointer, because the list is built before any window exists. Each
    // test looks its control up in the window it has opened.
    std::function<juce::Component& (const EditorInspector&)> target;
};

// Lets gtest print the short name when a case fails.
void PrintTo (const Draggable& draggable, std::ostream* out)
{
    *out << draggable.name;
}

// Lists the knobs, position sliders and pad markers of each edition. The entries keep pointers
// into the vector behind editionTable(), so that vector must stay in place while the tests run.
std::vector<Draggable> everyDraggable()
{
    std::vector<Draggable> result;
    for (const auto& edition : editionTable())
    {
        // Captures the current edition by reference, so it is used only within this pass of the
        // loop. The target functions outlive the pass and therefore capture their id or index by
        // value.
        const auto add = [&] (const std::string& what, std::function<juce::Component& (const EditorInspector&)> target)
        { result.push_back ({ std::string (edition.name) + " " + what, &edition, std::move (target) }); };

        for (const auto* id : edition.knobs)
            add (id, [id] (const EditorInspector& i) -> juce::Component& { return i.knob (id).knob; });
        for (const auto& position : edition.positions)
            for (const auto* id : position.sliders)
                add (id, [id] (const EditorInspector& i) -> juce::Component& { return i.slider (id); });
        // Markers come in the order of the positions, listener first. An edition with three
        // positions gives "head", "marker 1" and "marker 2".
        for (std::size_t m = 0; m < edition.positions.size(); ++m)
            add (m == 0 ? "head" : "marker " + std::to_string (m),
                 [m] (const EditorInspector& i) -> juce::Component& { return *i.markers()[m]; });
    }
    return result;
}

// The bool is the state of the Update toggle during the drag.
class DragGating : public ::testing::TestWithParam<std::tuple<Draggable, bool>> {};

// The release has to copy the toggle, not merely switch the flag on. The run with the toggle off
// shows the difference, as the flag must then still be false after the release.
TEST_P (DragGating, PressClearsTheFlagAndReleaseRestoresTheToggle)
{
    const auto& [draggable, updateOn] = GetParam();
    OpenEditor window (*draggable.edition);
    // Set before the window opens, so the press and release work with a toggle that already stood
    // this way.
    setUpdate (*window.processor, updateOn);
    window.open();
    auto& target = draggable.target (window.inspect());
    const auto centre = window.window->centreOf (target);

    window.window->press (centre);
    EXPECT_FALSE (window.updateEnabled()) << draggable.name;
    window.window->dragTo (centre + juce::Point<float> (3.0f, -3.0f));
    window.window->release();
    EXPECT_EQ (window.updateEnabled(), updateOn) << draggable.name;
}

// Combine pairs each control with both toggle states, so each control is tested twice.
INSTANTIATE_TEST_SUITE_P (EveryControl, DragGating, ::testing::Combine (::testing::ValuesIn (everyDraggable()), ::testing::Bool()),
                          CaseName());

// The window is not open yet when a test starts. It is declared before the processor reference,
// which is bound to what the window owns.
struct EditorBehaviour : ::testing::TestWithParam<EditionCase>
{
    OpenEditor window { GetParam() };
    ProcessorUnderTest& processor = *window.processor;
};

// The flag and the parameter are read straight after the click without running the message loop,
// so the button has to set both synchronously. The first click switches off, because the toggle
// starts on.
TEST_P (EditorBehaviour, UpdateToggleSetsTheFlagDirectly)
{
    window.open();
    auto& button = window.inspect().updateToggle().button;
    window.click (button);
    EXPECT_FALSE (window.updateEnabled());
    EXPECT_EQ (processor.parameters().getRawParameterValue ("Update")->load(), 0.0f);
    window.click (button);
    EXPECT_TRUE (window.updateEnabled());
}

// Here the change comes from the parameter instead of a click, so the message loop runs before
// each check to let a deferred callback arrive.
TEST_P (EditorBehaviour, HostChangesOfUpdateReachTheFlagWhileOpen)
{
    window.open();
    setUpdate (processor, false);
    runMessageLoop (50);
    EXPECT_FALSE (window.updateEnabled());
    setUpdate (processor, true);
    runMessageLoop (50);
    EXPECT_TRUE (window.updateEnabled());
}

// The flag is put at odds with the toggle, which is still on. A window that copied the toggle into
// the flag on opening would turn it back to true.
TEST_P (EditorBehaviour, OpeningTheWindowLeavesTheFlagAlone)
{
    processor.updateEnabled() = false;
    window.open();
    runMessageLoop (50);
    EXPECT_FALSE (window.updateEnabled());
}

// Uses a second processor of the same edition, so the one under test learns of the change only by
// loading the state.
juce::MemoryBlock stateWithUpdateOff (const EditionCase& edition)
{
    auto source = edition.make();
    setUpdate (*source, false);
    juce::MemoryBlock state;
    source->processor().getStateInformation (state);
    return state;
}

// Loading changes the Update parameter, but with no window open the flag keeps its old value.
// Opening does not make up for that; the next release does.
TEST_P (EditorBehaviour, StateLoadedWithoutAWindowTakesEffectOnlyAtTheNextRelease)
{
    const auto state = stateWithUpdateOff (GetParam());
    processor.processor().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_TRUE (window.updateEnabled());

    window.open();
    runMessageLoop (50);
    EXPECT_TRUE (window.updateEnabled()) << "opening the window does not change it";

    // The press clears the flag and the release copies the toggle, which the loaded state has
    // switched off. The flag therefore stays false.
    window.click (window.inspect().knob ("Damping").knob);
    EXPECT_FALSE (window.updateEnabled());
}

// The same state as in the test above, but with the window open the flag follows without any mouse
// action.
TEST_P (EditorBehaviour, StateLoadedWhileOpenClearsTheFlagAtOnce)
{
    window.open();
    const auto state = stateWithUpdateOff (GetParam());
    processor.processor().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    runMessageLoop (50);
    EXPECT_FALSE (window.updateEnabled());
}

// The window is destroyed between press and release, so no release restores the flag. Neither
// closing nor reopening does so, and a full click in the new window brings it back to the toggle's
// value, which is on.
TEST_P (EditorBehaviour, ClosingWhileAMarkerIsHeldKeepsTheFlagClearedUntilTheNextRelease)
{
    window.open();
    // Index 0 is the listener's head, so this holds the first source's marker.
    window.window->press (window.window->centreOf (*window.inspect().markers()[1]));
    EXPECT_FALSE (window.updateEnabled());
    window.close();
    EXPECT_FALSE (window.updateEnabled());

    window.open();
    runMessageLoop (50);
    EXPECT_FALSE (window.updateEnabled());
    window.click (*window.inspect().markers().front());
    EXPECT_TRUE (window.updateEnabled());
}

// Parameters move in each new window after earlier ones were destroyed, so a listener left behind
// by a closed window would be called here.
TEST_P (EditorBehaviour, RepeatedOpeningWhileParametersMoveLeavesNoDanglingListener)
{
    const auto& edition = GetParam();
    std::vector<const char*> padParameters { "ListenerO" };
    // The first two sliders of a position are x and y, the ones the pad follows. A height slider,
    // if there is one, comes third and is left out.
    for (const auto& position : edition.positions)
        padParameters.insert (padParameters.end(), position.sliders.begin(), position.sliders.begin() + 2);

    for (int i = 0; i < 5; ++i)
    {
        window.open();
        // The normalised value grows from 0.1 in the first round to 0.5 in the fifth, so it
        // differs from round to round and the listeners have a change to react to.
        for (const auto* id : padParameters)
            processor.parameters().getParameter (id)->setValueNotifyingHost (0.1f * static_cast<float> (i + 1));
        runMessageLoop (20);
        auto& lastMarker = *window.inspect().markers().back();
        // The window closes with the marker still held in mid-drag, so its destruction also has to
        // cope with an unfinished gesture.
        window.window->press (window.window->centreOf (lastMarker));
        window.window->dragTo (window.window->centreOf (lastMarker) + juce::Point<float> (10.0f, 10.0f));
        window.close();
    }

    // The sliders' values still reach the parameters through fresh windows.
    window.open();
    const auto* sourceX = edition.positions[1].sliders.front();
    auto& slider = window.inspect().slider (sourceX);
    // Notifies synchronously, so the parameter must hold the value by the next line. Position 1 is
    // the first source, as the listener is position 0.
    slider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_NEAR (processor.parameters().getRawParameterValue (sourceX)->load(), 0.5f, 1e-6f);
}

/** Where the pad's markers stand and which way the head turns. */
std::vector<float> markerPlaces (const std::vector<Gui::PadMarker*>& markers)
{
    // Holds the head's angle followed by x and y per marker, so three markers give seven numbers.
    // Two such lists can be compared directly.
    std::vector<float> places { markers.front()->angle };
    for (auto* marker : markers)
        places.insert (places.end(), { static_cast<float> (marker->getX()), static_cast<float> (marker->getY()) });
    return places;
}

/** Moves a slider to the far end of its range from where it stands. */
void moveFar (juce::Slider& slider)
{
    // The jump covers at least half the range, enough to show in the markers' whole-pixel places.
    // With a range of 0 to 1, a slider at 0.7 goes to 0 and one at 0.5 goes to 1.
    const auto middle = (slider.getMinimum() + slider.getMaximum()) / 2.0;
    slider.setValue (slider.getValue() > middle ? slider.getMinimum() : slider.getMaximum(), juce::sendNotificationSync);
}

/** Moves every slider the pad followed at the moment the logo goes, which is after the window's
    destructor has run and before the pad and the sliders go, and notes whether any marker
    followed. */
struct SlidersMovedAsTheWindowCloses : juce::ComponentListener
{
    // The places are compared within the callback, because the markers are destroyed soon after it
    // and cannot be read once close() has returned.
    void componentBeingDeleted (juce::Component&) override
    {
        const auto before = markerPlaces (markers);
        for (auto* slider : sliders)
            moveFar (*slider);
        markersFollowed = markerPlaces (markers) != before;
        ran = true;
    }

    // Neither list owns its objects. The pointers are good only until the window has closed.
    std::vector<juce::Slider*> sliders;
    std::vector<Gui::PadMarker*> markers;
    // Tells a pad that did not follow from a callback that was not called, since both leave
    // markersFollowed false.
    bool ran = false;
    bool markersFollowed = false;
};

// First shows that each slider does reach the pad while the window is open. Without that, markers
// that stay put during closing would prove nothing.
TEST_P (EditorBehaviour, ClosingDetachesEverySliderFromThePadBeforeThePadGoes)
{
    const auto& edition = GetParam();
    window.open();
    const auto inspect = window.inspect();
    SlidersMovedAsTheWindowCloses probe;
    probe.markers = inspect.markers();
    std::vector<const char*> ids { "ListenerO" };
    probe.sliders.push_back (&inspect.knob ("ListenerO").knob);
    for (const auto& position : edition.positions)
        for (std::size_t axis = 0; axis < 2; ++axis)
        {
            ids.push_back (position.sliders[axis]);
            probe.sliders.push_back (&inspect.slider (position.sliders[axis]));
        }

    // While the window is open, each of them moves a marker or turns the head.
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        // Taken anew for each slider, so each has to cause a change of its own.
        const auto before = markerPlaces (probe.markers);
        moveFar (*probe.sliders[i]);
        EXPECT_NE (markerPlaces (probe.markers), before) << ids[i];
    }

    // The probe must outlive the logo, which calls it while being destroyed. Closing the window
    // inside the test ensures that.
    inspect.component ("logo").addComponentListener (&probe);
    window.close();
    ASSERT_TRUE (probe.ran);
    EXPECT_FALSE (probe.markersFollowed) << "a slider, the head's angle included, still reached the pad";
}

// Moves each control to both ends of its range and reads the parameter after each move. Wherever a
// slider starts, at least one of the two moves is a real change.
TEST_P (EditorBehaviour, EveryControlIsBoundToItsParameter)
{
    window.open();
    std::vector<std::pair<juce::String, juce::Slider*>> controls;
    // A knob's label text is also its parameter's id, so it serves for the lookup below.
    for (auto* knob : window.inspect().knobs())
        controls.emplace_back (knob->nameLabel.getText(), &knob->knob);
    for (auto* slider : window.inspect().positionSliders())
        controls.emplace_back (slider->parameterId, &slider->slider);

    for (const auto& [id, slider] : controls)
    {
        auto* parameter = processor.parameters().getParameter (id);
        // Stops here for an unknown id, because the checks below dereference what the lookup
        // returns.
        ASSERT_NE (parameter, nullptr) << id;
        const auto range = processor.parameters().getParameterRange (id);
        EXPECT_DOUBLE_EQ (slider->getMaximum(), range.end) << id;

        slider->setValue (slider->getMaximum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.parameters().getRawParameterValue (id)->load(), range.end) << id;
        slider->setValue (slider->getMinimum(), juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.parameters().getRawParameterValue (id)->load(), range.start) << id;
    }
}

/** While an engine computes, the knobs the edition holds are disabled and grey; all others stay. */
void expectHeld (const EditionCase& edition, const EditorInspector& inspect, bool busy, const std::string& when)
{
    // Goes through all knobs and not just the held ones, so a knob greyed out by mistake is
    // noticed too.
    for (auto* knob : inspect.knobs())
    {
        const auto id = knob->nameLabel.getText();
        const auto held = std::find_if (edition.knobsHeldWhileBusy.begin(), edition.knobsHeldWhileBusy.end(),
                                        [&] (const char* h) { return id == h; })
                       != edition.knobsHeldWhileBusy.end();
        if (held)
        {
            EXPECT_EQ (knob->knob.isEnabled(), ! busy) << id << " " << when;
            EXPECT_EQ (knob->knob.findColour (juce::Slider::thumbColourId), juce::Colour (busy ? 0xff555555 : 0xff00ffff)) << id << " " << when;
        }
        else
        {
            // Knobs that are not held may have colours of their own, so the check is only that
            // they are not grey.
            EXPECT_TRUE (knob->knob.isEnabled()) << id << " " << when;
            EXPECT_NE (knob->knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xff555555)) << id << " " << when;
        }
    }
}

TEST_P (EditorBehaviour, HeldKnobsGreyOutWhileAnyEngineComputes)
{
    const auto& edition = GetParam();
    window.open();
    // Paints into an image on demand, so the checks do not depend on when a repaint would arrive
    // by itself.
    const auto paint = [this] {
        juce::Image image (juce::Image::RGB, window.edition.width, window.edition.height, true);
        juce::Graphics g (image);
        window.editor->paint (g);
    };

    paint();
    expectHeld (edition, window.inspect(), false, "before any calculation");

    // Runs the engines one at a time, so each must hold the knobs alone and release them when it
    // finishes.
    for (std::size_t engine = 0; engine < edition.engines; ++engine)
    {
        processor.startCalculation (engine);
        // Confirms that the engine is still computing; otherwise the busy check below would say
        // nothing.
        ASSERT_TRUE (processor.calculating());
        paint();
        expectHeld (edition, window.inspect(), true, "while engine " + std::to_string (engine) + " computes");

        ASSERT_TRUE (processor.waitUntilIdle());
        paint();
        expectHeld (edition, window.inspect(), false, "after engine " + std::to_string (engine) + " finished");
    }
}

TEST_P (EditorBehaviour, EachBarShowsItsOwnEngine)
{
    const auto& edition = GetParam();
    window.open();
    const auto bars = window.inspect().progressBars();
    ASSERT_EQ (bars.size(), edition.engines);

    // Lets each engine finish once, so that all bars start from full before a single one is
    // restarted.
    for (std::size_t engine = 0; engine < edition.engines; ++engine)
        processor.startCalculation (engine);
    ASSERT_TRUE (processor.waitUntilIdle());
    for (auto* bar : bars)
        EXPECT_EQ (bar->valueSource(), 1.0f) << "every response handed over";

    // Only engine 0 restarts, so only the first bar may drop. This relies on the bars being in the
    // order of the engines.
    processor.startCalculation (0);
    EXPECT_LT (bars.front()->valueSource(), 1.0f);
    for (std::size_t other = 1; other < bars.size(); ++other)
        EXPECT_EQ (bars[other]->valueSource(), 1.0f) << "bar " << other << " while only the first engine computes";

    ASSERT_TRUE (processor.waitUntilIdle());
    EXPECT_EQ (bars.front()->valueSource(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Editions, EditorBehaviour, ::testing::ValuesIn (editionTable()), CaseName());

// A type of its own, so that its tests can be instantiated for just the editions with a microphone
// choice.
struct MicrophoneBehaviour : EditorBehaviour {};

TEST_P (MicrophoneBehaviour, ChoosingAMicrophoneLeavesTheFlagAlone)
{
    window.open();
    // The toggle is still on, so a choice that restored the flag from it would show up as true.
    processor.updateEnabled() = false;
    auto* box = window.inspect().reverbTypeBox();
    ASSERT_NE (box, nullptr);
    box->setSelectedId (4, juce::sendNotificationSync);
    runMessageLoop (50);
    EXPECT_FALSE (window.updateEnabled());
    // Item ids in the box start at 1 and the parameter's choices at 0, so id 4 is stored as 3.
    EXPECT_EQ (processor.parameters().getRawParameterValue ("Reverb type")->load(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P (Editions, MicrophoneBehaviour,
                          ::testing::ValuesIn (editionsWhere ([] (const EditionCase& e) { return e.microphones; })), CaseName());
} // namespace
