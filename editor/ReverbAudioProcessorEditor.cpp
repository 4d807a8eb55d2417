/*
 * Builds the plug-in window from an edition's description and connects its controls to the
 * processor. The constructor creates the controls, then styles, binds and shows them group by
 * group, links the position sliders to the pad and finally sets the size. Two shared callbacks
 * clear and restore the processor's update flag around every drag, whether it happens on a knob, a
 * slider or a pad marker. Raw pointers to sliders and knobs are kept for the pad and the busy
 * display, so those controls must stay at fixed addresses while the window lives.
 */
#include "ReverbAudioProcessorEditor.h"

#include "gui/XyPad2h.h"
#include "gui/XyPad3h.h"

#include <algorithm>

namespace
{
const juce::Colour updateColour { 0xff00ffff };
const juce::Colour sliderBackground { 0xff000000 };

/** The head and a marker per source. */
std::unique_ptr<Gui::XyPad> makePad (std::size_t sources)
{
    // `wirePad` expects one marker for the listener plus one per source.
    jassert (sources == 1 || sources == 2);

    if (sources == 1)
        return std::make_unique<Gui::XyPad2h>();

    return std::make_unique<Gui::XyPad3h>();
}
} // namespace

// Members are initialised in their declared order, which matters here: `binding` comes first
// because the knobs, the toggle and the progress bars read it. `restoreUpdates` refers to
// `updateToggle`, which is built later, so it must not be called until the initialiser list is
// done.
ReverbAudioProcessorEditor::ReverbAudioProcessorEditor (juce::AudioProcessor& processorToEdit, EditorBinding processorBinding,
                                                        const EditorDescription& description)
    : juce::AudioProcessorEditor (processorToEdit),
      binding (std::move (processorBinding)),
      disableUpdates ([this] { binding.updateEnabled = false; }),
      restoreUpdates ([this] { binding.updateEnabled = updateToggle.button.getToggleState(); }),
      knobRow (makeKnobs (description.knobRow)),
      levelKnobs (makeKnobs (description.levelKnobs)),
      listenerOKnob (binding.parameters, description.orientationKnob.parameterId, description.orientationKnob.colour),
      listener (description.listener),
      sources (makeSources (description.sources)),
      microphones (description.microphones ? std::make_unique<MicrophoneChoice>() : nullptr),
      xyPad (makePad (description.sources.size())),
      updateToggle (binding.parameters, "Update", updateColour),
      progressBars (makeProgressBars())
{
    jassert (binding.anyEngineCalculating != nullptr);

    // The order of the setup calls below is the order in which the controls become children of the
    // window.
    for (auto& knob : knobRow)
        setupKnob (*knob);

    if (! description.levelKnobsWiredAfterSources)
        for (auto& knob : levelKnobs)
            setupKnob (*knob);

    setupPositionSliders (listener);

    setupKnob (listenerOKnob);
    // One full turn, from the bottom through the top and back to the bottom; `true` stops the knob
    // at the ends instead of letting it wrap round.
    listenerOKnob.knob.setRotaryParameters (-juce::MathConstants<float>::pi, juce::MathConstants<float>::pi, true);

    for (auto& source : sources)
        setupPositionSliders (*source);

    if (description.levelKnobsWiredAfterSources)
        for (auto& knob : levelKnobs)
            setupKnob (*knob);

    if (microphones != nullptr)
        setupMicrophones();

    addAndMakeVisible (*xyPad);
    wirePad();

    // Assigned after the attachment's first synchronisation, so opening the window leaves the
    // flag alone; from now on every change of "Update" sets it.
    addAndMakeVisible (updateToggle.button);
    updateToggle.button.setLookAndFeel (&zentLookAndFeel);
    updateToggle.button.onClick = restoreUpdates;

    for (auto& bar : progressBars)
        addAndMakeVisible (*bar);

    addAndMakeVisible (logo);

    holdWhileBusy (description.knobsHeldWhileBusy);

    // Comes after all controls have been added, because setting the size calls `resized`, which
    // places them.
    setSize (description.width, description.height);
    setResizable (true, true);
}

ReverbAudioProcessorEditor::~ReverbAudioProcessorEditor()
{
    // The pad goes before the sliders it listens to.
    for (auto* slider : padSliders)
        xyPad->detachSlider (slider);
}

// Called from the initialiser list, so it may use only `binding`. Each knob lives on the heap, so
// its address holds when the vector grows or moves.
ReverbAudioProcessorEditor::Knobs ReverbAudioProcessorEditor::makeKnobs (const std::vector<EditorDescription::Knob>& knobs)
{
    Knobs result;

    for (const auto& knob : knobs)
        result.push_back (std::make_unique<Gui::ParameterKnob> (binding.parameters, knob.parameterId, knob.colour));

    return result;
}

std::vector<std::unique_ptr<PositionSliders>>
    ReverbAudioProcessorEditor::makeSources (const std::vector<EditorDescription::Position>& positions)
{
    std::vector<std::unique_ptr<PositionSliders>> result;

    // The order is kept: it decides which pad marker and which colour each source gets.
    for (const auto& position : positions)
        result.push_back (std::make_unique<PositionSliders> (position));

    return result;
}

std::vector<std::unique_ptr<Gui::HorizontalBar>> ReverbAudioProcessorEditor::makeProgressBars()
{
    std::vector<std::unique_ptr<Gui::HorizontalBar>> result;

    // Without engines there are no bars, and the layout simply adds none.
    for (const auto& progress : binding.engineProgress)
        result.push_back (std::make_unique<Gui::HorizontalBar> (progress));

    return result;
}

void ReverbAudioProcessorEditor::setupKnob (Gui::ParameterKnob& knob)
{
    addAndMakeVisible (knob.knob);
    knob.knob.setLookAndFeel (&zentLookAndFeel);
    // With "Update" on, the flag goes from true to false at the start of a drag and back to true
    // at its end. With "Update" off it is false throughout, so dragging never switches updates on.
    knob.knob.onDragEnd = restoreUpdates;
    knob.knob.onDragStart = disableUpdates;
}

void ReverbAudioProcessorEditor::setupPositionSlider (juce::Slider& slider, juce::Slider::SliderStyle style, juce::Colour colour,
                                                      juce::Colour background)
{
    slider.setSliderStyle (style);
    slider.setColour (juce::Slider::thumbColourId, colour);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    // Track, background and outline share one colour, so the thumb stands out as the marker's
    // colour.
    slider.setColour (juce::Slider::trackColourId, background);
    slider.setColour (juce::Slider::backgroundColourId, background);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, background);
    addAndMakeVisible (slider);
}

void ReverbAudioProcessorEditor::attachLabelAbove (juce::Slider& slider, juce::Label& label)
{
    addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
    // `false` puts the label above the slider rather than to its left. The layout reserves a
    // margin there for it.
    label.attachToComponent (&slider, false);
}

void ReverbAudioProcessorEditor::setupPositionSliders (PositionSliders& sliders)
{
    // True for the first slider only, which relies on `all` returning x first.
    bool horizontal = true; // x runs across, y and z up

    for (auto* position : sliders.all())
    {
        auto& slider = position->slider;
        setupPositionSlider (slider, horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical, sliders.colour,
                             sliderBackground);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // Binding gives the slider the parameter's range and current value. It comes before the
        // drag callbacks, and the attachment is stored beside its slider so that it is released
        // first.
        position->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            binding.parameters, position->parameterId, slider);
        slider.onDragStart = disableUpdates;
        slider.onDragEnd = restoreUpdates;
        horizontal = false;
    }

    if (sliders.z != nullptr)
        attachLabelAbove (sliders.z->slider, *sliders.zLabel);
}

// Item IDs start at 1 because a combo box uses 0 for "nothing selected".
void ReverbAudioProcessorEditor::setupMicrophones()
{
    auto& box = microphones->box;

    // The items exist before the attachment, whose first update then selects the current choice.
    box.addItemList ({ "XY", "MS with Cardio", "MS with Omni", "Binaural" }, 1);
    // The attachment spreads the parameter's normalised range over the items: with four of them, 0
    // selects "XY" and 1 selects "Binaural". The number and order of the items must therefore
    // match the parameter's choices.
    microphones->attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        binding.parameters, "Reverb type", box);
    microphones->label.attachToComponent (&box, false);
    addAndMakeVisible (box);
    addAndMakeVisible (microphones->label);
}

void ReverbAudioProcessorEditor::wirePad()
{
    // The listener leads and the sources follow in order; the kinds and the marker colours below
    // both depend on this sequence.
    std::vector<PositionSliders*> positions { &listener };

    for (auto& source : sources)
        positions.push_back (source.get());

    // Marker i follows kinds 2i (x) and 2i + 1 (y); the head comes first.
    auto kind = 0;

    for (auto* position : positions)
    {
        for (auto* slider : { &position->x.slider, &position->y.slider })
        {
            // The listener takes kinds 0 and 1, the first source 2 and 3, and a second source 4
            // and 5.
            xyPad->attachSlider (slider, kind++);
            padSliders.push_back (slider);
        }
    }

    // The head's angle has a kind of its own, outside the x and y numbering, and follows the
    // orientation knob.
    xyPad->attachSlider (&listenerOKnob.knob, xyPad->getHeadAngleKind());
    padSliders.push_back (&listenerOKnob.knob);

    const auto markers = xyPad->getMarkers();
    jassert (markers.size() == positions.size());

    // The smaller count bounds the loop, so a mismatch cannot index past either list where
    // assertions are compiled out.
    for (std::size_t i = 0; i < std::min (markers.size(), positions.size()); ++i)
        markers[i]->colour = positions[i]->colour;

    // Pressing a marker is not a drag on a slider, so the markers need the same pair of callbacks
    // to hold updates back.
    for (auto* marker : markers)
        marker->onMouseUp = restoreUpdates;

    for (auto* marker : markers)
        marker->onMouseDown = disableUpdates;
}

// Resolves the IDs once, so that `showBusy` can walk plain pointers at each repaint. An unknown ID
// asserts in debug builds and is otherwise skipped.
void ReverbAudioProcessorEditor::holdWhileBusy (const std::vector<juce::String>& knobIds)
{
    for (const auto& id : knobIds)
    {
        auto* knob = findKnob (id);
        jassert (knob != nullptr);

        if (knob != nullptr)
            knobsHeldWhileBusy.push_back (knob);
    }
}

// Searches the top row, then the level knobs, then the orientation knob, and returns the first
// whose label matches, or null. The editor keeps ownership of the result.
Gui::ParameterKnob* ReverbAudioProcessorEditor::findKnob (const juce::String& parameterId)
{
    for (auto* knobs : { &knobRow, &levelKnobs })
        for (auto& knob : *knobs)
            if (knob->nameLabel.getText() == parameterId)
                return knob.get();

    return listenerOKnob.nameLabel.getText() == parameterId ? &listenerOKnob : nullptr;
}
