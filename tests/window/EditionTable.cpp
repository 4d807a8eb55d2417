/*
 * Describes each edition's window as data, so that one set of tests can run over all of them, and
 * wraps each edition's processor behind a common interface. A case holds a factory for its
 * processor beside the expected parameters, colours and rectangles, so copying a case makes no
 * processor. On a processor made this way, startCalculation gives an engine new work, calculating
 * reports whether one is busy, and waitUntilIdle blocks until the requested responses are loaded.
 * Tests reach the cases through editionTable, or through editionsWhere for a selection.
 */
#include "EditionTable.h"

#include "editions/ambisonic/AmbisonicEdition.h"
#include "editions/mono2d/Mono2dEdition.h"
#include "editions/stereo2d/Stereo2dEdition.h"
#include "editions/mono3d/Mono3dEdition.h"
#include "engine/Stereo3dEdition.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace
{
// Polls every 10 ms for about two minutes (12000 times 10 ms) and returns as soon as the condition
// holds. It dispatches no messages while it sleeps, so the condition has to come true through work
// on another thread.
bool waitFor (const std::function<bool()>& condition)
{
    for (int i = 0; i < 12000; ++i)
    {
        if (condition())
            return true;
        juce::Thread::sleep (10);
    }
    // One more look after the last sleep, so that a condition met during it still counts.
    return condition();
}

/** An edition's processor with its real engines. */
template <class Edition>
class EditionUnderTest : public ProcessorUnderTest
{
public:
    // The references handed out here and by the next two methods point into this object and are
    // valid only as long as it lives.
    juce::AudioProcessor& processor() override { return audioProcessor; }
    juce::AudioProcessorValueTreeState& parameters() override { return audioProcessor.apvts; }
    std::atomic<bool>& updateEnabled() override { return audioProcessor.updateEnabled; }

    // Prepares the processor on the first call, then changes the damping and asks the given engine
    // for a response. The index has to be below numSources, as it also selects the entry in asked.
    void startCalculation (std::size_t engine) override
    {
        // Runs once per object, so later calls keep the sample rate, the block size and the
        // microphone model. The check for null lets an edition without "Reverb type" through.
        if (! prepared)
        {
            // Binaural rooms with little damping take long enough to be seen computing.
            if (auto* model = audioProcessor.apvts.getParameter ("Reverb type"))
                model->setValueNotifyingHost (1.0f);
            audioProcessor.prepareToPlay (48000.0, 512);
        }
        prepared = true;

        // Each call asks for another room, so that the engine has something new to compute. A
        // floor plan has far fewer images per order than a box: only a lower damping keeps its
        // engine computing long enough to be seen at it.
        constexpr bool floorPlan = std::is_same_v<typename EditionProcessor<Edition>::Request, IrParameters2D>;
        // The floor for the damping, which the requests then climb from in steps of 0.002.
        const float lowestDamping = floorPlan ? 0.01f : 0.05f;
        auto* damping = audioProcessor.apvts.getParameter ("Damping");
        // The counter rises before it is used: the first request in a box asks for 0.052 and the
        // second for 0.054, in a floor plan for 0.012 and 0.014. The engines share the counter, so
        // starting one after the other also changes the room. The conversion is needed because
        // setValueNotifyingHost takes a value from 0 to 1, not the damping itself.
        damping->setValueNotifyingHost (damping->convertTo0to1 (lowestDamping + 0.002f * static_cast<float> (++requests)));

        // Comes after the new damping is set, so that the request is made with the changed room
        // already in the parameters.
        audioProcessor.setIrLoader (static_cast<int> (engine));
        // Makes waitUntilIdle insist on this engine's response; the mark is never cleared.
        asked[engine] = true;
    }

    bool calculating() override
    {
        // Looks at every engine, including those startCalculation was not called for, so any work
        // in progress counts.
        for (int source = 0; source < numSources; ++source)
            if (audioProcessor.engine (source).isCalculating())
                return true;
        return false;
    }

    bool waitUntilIdle() override
    {
        // Idle takes two things: no engine is calculating, and each engine asked has its response
        // loaded. The second check covers the time between the end of a calculation and the
        // loading of its result. The result is false if this is not reached before waitFor gives
        // up.
        return waitFor ([this] {
            if (calculating())
                return false;
            // Engines never asked are skipped, since waiting for a response nobody requested could
            // use up the whole time.
            for (int source = 0; source < numSources; ++source)
                if (asked[static_cast<size_t> (source)] && ! audioProcessor.engine (source).isBoxIrLoaded())
                    return false;
            return true;
        });
    }

private:
    // Has to stand before asked, whose type uses it as its size.
    static constexpr int numSources = EditionProcessor<Edition>::numSources;

    EditionProcessor<Edition> audioProcessor;
    bool prepared = false;
    int requests = 0;
    std::array<bool, static_cast<size_t> (numSources)> asked {};
};

// The colours are written as alpha, red, green, blue. Blue goes with the left source and red with
// the right one; the mono editions use red for their only source.
const juce::Colour listener { 0xff9400d3 };
const juce::Colour blue { 0xff0000ff };
const juce::Colour red { 0xffff0000 };

EditionCase stereo3d()
{
    // The values are positional, so their order has to follow the members of EditionCase.
    // Rectangles are x, y, width and height, rounded to a tenth, so neighbours may miss each other
    // by 0.1. Six knobs share the top row: 650 / 6 = 108.3. The pad's block is 320 wide and split
    // into 13 parts of 24.6: two source sliders, ten parts of pad (246.2) and the listener's
    // slider. In the control column, the button ends at 382.1 + 40.1 = 422.2, where the first bar
    // starts, and two bars of 28.9 reach the bottom at 480.
    return {
        "3D stereo in",
        [] { return std::make_unique<EditionUnderTest<Stereo3dEdition>>(); },
        650,
        480,
        { "Room Size X", "Room Size Y", "Room Size Z", "Damping", "HF Damping", "Stereo Width", "Direct Level",
          "Reflections Level", "ListenerO" },
        { "Direct Level", "Reflections Level" },
        false,
        { { listener, { "ListenerX", "ListenerY", "ListenerZ" }, "listenerZLabel" },
          { blue, { "SourceLX", "SourceLY", "SourceLZ" }, "sourceLZLabel" },
          { red, { "SourceRX", "SourceRY", "SourceRZ" }, "sourceRZLabel" } },
        true,
        { "Room Size X", "Room Size Y", "Room Size Z" },
        2,
        {
            { "SourceRX", 49.2f, 144.4f, 246.2f, 25.8f },       { "SourceLX", 49.2f, 170.3f, 246.2f, 25.8f },
            { "SourceLY", 0.0f, 196.1f, 24.6f, 258.1f },        { "SourceRY", 24.6f, 196.1f, 24.6f, 258.1f },
            { "xyPad", 49.2f, 196.1f, 246.2f, 258.1f },         { "ListenerY", 295.4f, 196.1f, 24.6f, 258.1f },
            { "ListenerX", 49.2f, 454.2f, 246.2f, 25.8f },      { "SourceLZ", 450.8f, 169.4f, 24.2f, 135.5f },
            { "SourceRZ", 475.0f, 169.4f, 24.2f, 135.5f },      { "ListenerZ", 499.2f, 169.4f, 24.2f, 135.5f },
            { "reverbTypeBox", 330.0f, 330.0f, 213.3f, 32.1f }, { "progressBar1", 330.0f, 422.2f, 213.3f, 28.9f },
            { "progressBar2", 330.0f, 451.1f, 213.3f, 28.9f },  { "logo", 548.3f, 400.1f, 96.7f, 75.0f },
        },
        {
            { "Room Size X", 0.0f, 0.0f, 108.3f, 124.4f },   { "Room Size Y", 108.3f, 0.0f, 108.3f, 124.4f },
            { "Room Size Z", 216.7f, 0.0f, 108.3f, 124.4f }, { "Damping", 325.0f, 0.0f, 108.3f, 124.4f },
            { "HF Damping", 433.3f, 0.0f, 108.3f, 124.4f },  { "Stereo Width", 541.7f, 0.0f, 108.3f, 124.4f },
            { "ListenerO", 330.0f, 144.4f, 120.8f, 140.5f }, { "Direct Level", 543.3f, 144.4f, 106.7f, 115.3f },
            { "Reflections Level", 543.3f, 279.7f, 106.7f, 115.3f },
        },
        { "Update", 350.0f, 382.1f, 173.3f, 40.1f },
    };
}

/** The base edition's window with "Diffusion" in the stereo width's place and no microphone box,
    whose room the control column's other items share by their grow factors. */
EditionCase ambisonic()
{
    // Without the box, the orientation knob grows from 140.5 to 176.0, the button from 40.1 to
    // 49.0 and each bar from 28.9 to 35.3. They still fill the column: 360.4 + 49.0 = 409.4, and
    // two bars end at 480. The height sliders grow with the knob's row, from 135.5 to 171.0. The
    // pad's block and the level knobs keep the base edition's places.
    return {
        "3D Ambisonic stereo in",
        [] { return std::make_unique<EditionUnderTest<AmbisonicEdition>>(); },
        650,
        480,
        { "Room Size X", "Room Size Y", "Room Size Z", "Damping", "HF Damping", "Diffusion", "Direct Level", "Reflections Level",
          "ListenerO" },
        { "Direct Level", "Reflections Level" },
        false,
        { { listener, { "ListenerX", "ListenerY", "ListenerZ" }, "listenerZLabel" },
          { blue, { "SourceLX", "SourceLY", "SourceLZ" }, "sourceLZLabel" },
          { red, { "SourceRX", "SourceRY", "SourceRZ" }, "sourceRZLabel" } },
        false,
        { "Room Size X", "Room Size Y", "Room Size Z" },
        2,
        {
            { "SourceRX", 49.2f, 144.4f, 246.2f, 25.8f },  { "SourceLX", 49.2f, 170.3f, 246.2f, 25.8f },
            { "SourceLY", 0.0f, 196.1f, 24.6f, 258.1f },   { "SourceRY", 24.6f, 196.1f, 24.6f, 258.1f },
            { "xyPad", 49.2f, 196.1f, 246.2f, 258.1f },    { "ListenerY", 295.4f, 196.1f, 24.6f, 258.1f },
            { "ListenerX", 49.2f, 454.2f, 246.2f, 25.8f }, { "SourceLZ", 450.8f, 169.4f, 24.2f, 171.0f },
            { "SourceRZ", 475.0f, 169.4f, 24.2f, 171.0f }, { "ListenerZ", 499.2f, 169.4f, 24.2f, 171.0f },
            { "progressBar1", 330.0f, 409.4f, 213.3f, 35.3f }, { "progressBar2", 330.0f, 444.7f, 213.3f, 35.3f },
            { "logo", 548.3f, 400.1f, 96.7f, 75.0f },
        },
        {
            { "Room Size X", 0.0f, 0.0f, 108.3f, 124.4f },   { "Room Size Y", 108.3f, 0.0f, 108.3f, 124.4f },
            { "Room Size Z", 216.7f, 0.0f, 108.3f, 124.4f }, { "Damping", 325.0f, 0.0f, 108.3f, 124.4f },
            { "HF Damping", 433.3f, 0.0f, 108.3f, 124.4f },  { "Diffusion", 541.7f, 0.0f, 108.3f, 124.4f },
            { "ListenerO", 330.0f, 144.4f, 120.8f, 176.0f }, { "Direct Level", 543.3f, 144.4f, 106.7f, 115.3f },
            { "Reflections Level", 543.3f, 279.7f, 106.7f, 115.3f },
        },
        { "Update", 350.0f, 360.4f, 173.3f, 49.0f },
    };
}

/** Rectangles worked out from the layout's rules: 550 wide, two source sliders beside the pad
    on the left, five knobs in the top row, the orientation knob alone in its row. */
EditionCase stereo2d()
{
    // The top row gives each knob 550 / 5 = 110. The pad's block is 270 wide here, again in 13
    // parts: 20.8 for a slider and 207.7 for the pad. A floor plan has no height, so the listener
    // and the sources name two parameters each and have nullptr for the label.
    return {
        "2D stereo in",
        [] { return std::make_unique<EditionUnderTest<Stereo2dEdition>>(); },
        550,
        480,
        { "Room Size X", "Room Size Y", "Damping", "HF Damping", "Stereo Width", "Direct Level", "Reflections Level", "ListenerO" },
        { "Direct Level", "Reflections Level" },
        true,
        { { listener, { "ListenerX", "ListenerY" }, nullptr },
          { blue, { "SourceLX", "SourceLY" }, nullptr },
          { red, { "SourceRX", "SourceRY" }, nullptr } },
        true,
        { "Room Size X", "Room Size Y" },
        2,
        {
            { "SourceRX", 41.5f, 144.4f, 207.7f, 25.8f },       { "SourceLX", 41.5f, 170.3f, 207.7f, 25.8f },
            { "SourceLY", 0.0f, 196.1f, 20.8f, 258.1f },        { "SourceRY", 20.8f, 196.1f, 20.8f, 258.1f },
            { "xyPad", 41.5f, 196.1f, 207.7f, 258.1f },         { "ListenerY", 249.2f, 196.1f, 20.8f, 258.1f },
            { "ListenerX", 41.5f, 454.2f, 207.7f, 25.8f },      { "reverbTypeBox", 280.0f, 330.0f, 180.0f, 32.1f },
            { "progressBar1", 280.0f, 422.2f, 180.0f, 28.9f },  { "progressBar2", 280.0f, 451.1f, 180.0f, 28.9f },
            { "logo", 465.0f, 400.1f, 80.0f, 74.9f },
        },
        {
            { "Room Size X", 0.0f, 0.0f, 110.0f, 124.4f },   { "Room Size Y", 110.0f, 0.0f, 110.0f, 124.4f },
            { "Damping", 220.0f, 0.0f, 110.0f, 124.4f },     { "HF Damping", 330.0f, 0.0f, 110.0f, 124.4f },
            { "Stereo Width", 440.0f, 0.0f, 110.0f, 124.4f }, { "ListenerO", 280.0f, 144.4f, 160.0f, 140.5f },
            { "Direct Level", 460.0f, 144.4f, 90.0f, 115.3f }, { "Reflections Level", 460.0f, 279.7f, 90.0f, 115.3f },
        },
        { "Update", 300.0f, 382.1f, 140.0f, 40.1f },
    };
}

/** One source with its height: the empty boxes beside the horizontal sliders match the one
    vertical slider on each side of the pad. */
EditionCase mono3d()
{
    // With one source the pad's block has 12 parts instead of 13: 320 / 12 = 26.7 for a slider and
    // 266.7 for the pad. The single horizontal source slider takes the height of two, 51.6, so the
    // pad still starts at 196.1. One bar fewer leaves more height for the rest of the control
    // column, and the remaining bar still ends at 447.9 + 32.1 = 480.
    return {
        "3D mono in",
        [] { return std::make_unique<EditionUnderTest<Mono3dEdition>>(); },
        650,
        480,
        { "Room Size X", "Room Size Y", "Room Size Z", "Damping", "HF Damping", "Stereo Width", "Direct Level",
          "Reflections Level", "ListenerO" },
        { "Direct Level", "Reflections Level" },
        false,
        { { listener, { "ListenerX", "ListenerY", "ListenerZ" }, "listenerZLabel" },
          { red, { "SourceX", "SourceY", "SourceZ" }, "sourceZLabel" } },
        true,
        { "Room Size X", "Room Size Y", "Room Size Z" },
        1,
        {
            { "SourceX", 26.7f, 144.4f, 266.7f, 51.6f },        { "SourceY", 0.0f, 196.1f, 26.7f, 258.1f },
            { "xyPad", 26.7f, 196.1f, 266.7f, 258.1f },         { "ListenerY", 293.3f, 196.1f, 26.7f, 258.1f },
            { "ListenerX", 26.7f, 454.2f, 266.7f, 25.8f },      { "SourceZ", 468.1f, 169.4f, 27.6f, 153.3f },
            { "ListenerZ", 495.7f, 169.4f, 27.6f, 153.3f },     { "reverbTypeBox", 330.0f, 347.7f, 213.3f, 35.7f },
            { "progressBar1", 330.0f, 447.9f, 213.3f, 32.1f },  { "logo", 548.3f, 400.1f, 96.7f, 75.0f },
        },
        {
            { "Room Size X", 0.0f, 0.0f, 108.3f, 124.4f },   { "Room Size Y", 108.3f, 0.0f, 108.3f, 124.4f },
            { "Room Size Z", 216.7f, 0.0f, 108.3f, 124.4f }, { "Damping", 325.0f, 0.0f, 108.3f, 124.4f },
            { "HF Damping", 433.3f, 0.0f, 108.3f, 124.4f },  { "Stereo Width", 541.7f, 0.0f, 108.3f, 124.4f },
            { "ListenerO", 330.0f, 144.4f, 138.1f, 158.3f }, { "Direct Level", 543.3f, 144.4f, 106.7f, 115.3f },
            { "Reflections Level", 543.3f, 279.7f, 106.7f, 115.3f },
        },
        { "Update", 350.0f, 403.4f, 173.3f, 44.6f },
    };
}

/** Rectangles worked out from the layout's rules: 550 wide, one source slider beside the pad on
    each side, no heights beside the orientation knob, the microphone box and one bar. */
EditionCase mono2d()
{
    // Combines the two variations: 270 / 12 = 22.5 for a slider and 225 for the pad, with the five
    // knobs of 110 above. The heights in the control column equal those of the 3D mono window, as
    // the same items are stacked there.
    return {
        "2D mono in",
        [] { return std::make_unique<EditionUnderTest<Mono2dEdition>>(); },
        550,
        480,
        { "Room Size X", "Room Size Y", "Damping", "HF Damping", "Stereo Width", "Direct Level", "Reflections Level", "ListenerO" },
        { "Direct Level", "Reflections Level" },
        false,
        { { listener, { "ListenerX", "ListenerY" }, nullptr }, { red, { "SourceX", "SourceY" }, nullptr } },
        true,
        { "Room Size X", "Room Size Y" },
        1,
        {
            { "SourceX", 22.5f, 144.4f, 225.0f, 51.6f },       { "SourceY", 0.0f, 196.1f, 22.5f, 258.1f },
            { "xyPad", 22.5f, 196.1f, 225.0f, 258.1f },        { "ListenerY", 247.5f, 196.1f, 22.5f, 258.1f },
            { "ListenerX", 22.5f, 454.2f, 225.0f, 25.8f },     { "reverbTypeBox", 280.0f, 347.7f, 180.0f, 35.7f },
            { "progressBar1", 280.0f, 447.9f, 180.0f, 32.1f }, { "logo", 465.0f, 400.1f, 80.0f, 74.9f },
        },
        {
            { "Room Size X", 0.0f, 0.0f, 110.0f, 124.4f },    { "Room Size Y", 110.0f, 0.0f, 110.0f, 124.4f },
            { "Damping", 220.0f, 0.0f, 110.0f, 124.4f },      { "HF Damping", 330.0f, 0.0f, 110.0f, 124.4f },
            { "Stereo Width", 440.0f, 0.0f, 110.0f, 124.4f }, { "ListenerO", 280.0f, 144.4f, 160.0f, 158.3f },
            { "Direct Level", 460.0f, 144.4f, 90.0f, 115.3f }, { "Reflections Level", 460.0f, 279.7f, 90.0f, 115.3f },
        },
        { "Update", 300.0f, 403.4f, 140.0f, 44.6f },
    };
}
} // namespace

// GoogleTest finds this overload through the namespace of its argument, so it has to stay outside
// the unnamed namespace. Without it, a failing case could be printed as raw bytes instead of its
// name.
void PrintTo (const EditionCase& edition, std::ostream* out)
{
    *out << edition.name;
}

const std::vector<EditionCase>& editionTable()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is also the order of what editionsWhere returns.
    static const std::vector<EditionCase> table { stereo3d(), ambisonic(), stereo2d(), mono3d(), mono2d() };
    return table;
}

std::vector<EditionCase> editionsWhere (const std::function<bool (const EditionCase&)>& test)
{
    std::vector<EditionCase> result;
    // Copies the matching cases in table order; if none match, the result is empty.
    std::copy_if (editionTable().begin(), editionTable().end(), std::back_inserter (result), test);
    return result;
}
