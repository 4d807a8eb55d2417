#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** One edition's processor as the window tests drive it. */
class ProcessorUnderTest
{
public:
    virtual ~ProcessorUnderTest() = default;

    virtual juce::AudioProcessor& processor() = 0;
    virtual juce::AudioProcessorValueTreeState& parameters() = 0;
    virtual std::atomic<bool>& updateEnabled() = 0;
    /** Makes this engine alone compute a new response. */
    virtual void startCalculation (std::size_t engine) = 0;
    /** Whether any engine is computing. */
    virtual bool calculating() = 0;
    /** Waits until every engine has finished and handed its response over; false if that
        takes too long. */
    virtual bool waitUntilIdle() = 0;
};

/** A rectangle of the layout at the window's opening size, to a tenth of a pixel. */
struct ExpectedBounds
{
    const char* name;
    float x, y, width, height;
};

/** The listener's or one source's sliders (x, y and the height if any), with the colour they
    share with their pad marker and the name of the "Z" label (null without a height). */
struct ExpectedPosition
{
    juce::Colour colour;
    std::vector<const char*> sliders;
    const char* zLabel;
};

/** What one edition's window must be. A new edition adds a row. */
struct EditionCase
{
    const char* name;
    std::function<std::unique_ptr<ProcessorUnderTest>()> make;
    int width, height;
    /** Every knob: the knob row, the level column and the orientation knob. */
    std::vector<const char*> knobs;
    std::vector<const char*> levelKnobs;
    /** Whether the level knobs are wired, and so come in the window's child order, after the
        position sliders rather than before them. */
    bool levelKnobsAfterPositions;
    /** The listener first, then the sources in the pad's order of markers. */
    std::vector<ExpectedPosition> positions;
    bool microphones;
    std::vector<const char*> knobsHeldWhileBusy;
    std::size_t engines;
    /** Components by name: "xyPad", "reverbTypeBox", "logo", "progressBar1"..., or a slider's
        parameter. */
    std::vector<ExpectedBounds> components;
    /** The knobs' layout boxes, of which a knob fills the lower five sixths under its name. */
    std::vector<ExpectedBounds> knobLayouts;
    ExpectedBounds updateLayout;
};

/** gtest prints a case by its name. */
void PrintTo (const EditionCase& edition, std::ostream* out);

const std::vector<EditionCase>& editionTable();

/** The rows that satisfy the test. */
std::vector<EditionCase> editionsWhere (const std::function<bool (const EditionCase&)>& test);
