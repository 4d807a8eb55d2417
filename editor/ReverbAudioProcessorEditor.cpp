#include "ReverbAudioProcessorEditor.h"

namespace
{
const juce::Colour roomColour { 0xff008080 };
const juce::Colour dampingColour { 0xff008000 };
const juce::Colour levelColour { 0xffff8c00 };
const juce::Colour listenerColour { 0xff9400d3 };
const juce::Colour sourceLColour { 0xff0000ff };
const juce::Colour sourceRColour { 0xffff0000 };
const juce::Colour updateColour { 0xff00ffff };
const juce::Colour sliderBackground { 0xff000000 };

} // namespace

ReverbAudioProcessorEditor::ReverbAudioProcessorEditor (ReverbAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      disableUpdates ([this] { audioProcessor.updateEnabled = false; }),
      restoreUpdates ([this] { audioProcessor.updateEnabled = updateToggle.button.getToggleState(); }),
      getRoomIRLProgress ([this] { return audioProcessor.roomIRL.getProgress(); }),
      getRoomIRRProgress ([this] { return audioProcessor.roomIRR.getProgress(); }),
      roomSizeXKnob (processorToEdit.apvts, "Room Size X", roomColour),
      roomSizeYKnob (processorToEdit.apvts, "Room Size Y", roomColour),
      roomSizeZKnob (processorToEdit.apvts, "Room Size Z", roomColour),
      dampingKnob (processorToEdit.apvts, "Damping", dampingColour),
      hfDampingKnob (processorToEdit.apvts, "HF Damping", dampingColour),
      stereoWidthKnob (processorToEdit.apvts, "Stereo Width", dampingColour),
      directLevelKnob (processorToEdit.apvts, "Direct Level", levelColour),
      reflectionsLevelKnob (processorToEdit.apvts, "Reflections Level", levelColour),
      listenerOKnob (processorToEdit.apvts, "ListenerO", listenerColour),
      listenerZLabel ("listenerZLabel", "Z"),
      sourceLZLabel ("sourceLZLabel", "Z"),
      sourceRZLabel ("sourceRZLabel", "Z"),
      typeLabel ("typeLabel", "Microphones"),
      updateToggle (processorToEdit.apvts, "Update", updateColour),
      progressBarL (getRoomIRLProgress),
      progressBarR (getRoomIRRProgress)
{
    for (auto* knob : { &roomSizeXKnob, &roomSizeYKnob, &roomSizeZKnob, &dampingKnob, &hfDampingKnob, &stereoWidthKnob,
                        &directLevelKnob, &reflectionsLevelKnob })
        setupKnob (*knob);

    setupPositionSliders ({ { listenerXSlider, listenerXAttachment, "ListenerX" },
                            { listenerYSlider, listenerYAttachment, "ListenerY" },
                            { listenerZSlider, listenerZAttachment, "ListenerZ" } },
                          listenerColour, listenerZLabel);

    setupKnob (listenerOKnob);
    listenerOKnob.knob.setRotaryParameters (-juce::MathConstants<float>::pi, juce::MathConstants<float>::pi, true);

    setupPositionSliders ({ { sourceLXSlider, sourceLXAttachment, "SourceLX" },
                            { sourceLYSlider, sourceLYAttachment, "SourceLY" },
                            { sourceLZSlider, sourceLZAttachment, "SourceLZ" } },
                          sourceLColour, sourceLZLabel);
    setupPositionSliders ({ { sourceRXSlider, sourceRXAttachment, "SourceRX" },
                            { sourceRYSlider, sourceRYAttachment, "SourceRY" },
                            { sourceRZSlider, sourceRZAttachment, "SourceRZ" } },
                          sourceRColour, sourceRZLabel);

    // The items exist before the attachment, whose first update then selects the current choice.
    reverbTypeBox.addItemList ({ "XY", "MS with Cardio", "MS with Omni", "Binaural" }, 1);
    reverbTypeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        audioProcessor.apvts, "Reverb type", reverbTypeBox);
    typeLabel.attachToComponent (&reverbTypeBox, false);
    addAndMakeVisible (reverbTypeBox);
    addAndMakeVisible (typeLabel);
    addAndMakeVisible (xyPad);

    const std::pair<juce::Slider*, int> padSliders[] = { { &listenerXSlider, 0 }, { &listenerYSlider, 1 }, { &sourceLXSlider, 2 },
                                                         { &sourceLYSlider, 3 },  { &sourceRXSlider, 4 },  { &sourceRYSlider, 5 },
                                                         { &listenerOKnob.knob, 6 } };
    for (const auto& [slider, kind] : padSliders)
        xyPad.attachSlider (slider, kind);

    xyPad.head.colour = listenerColour;
    xyPad.sourceL.colour = sourceLColour;
    xyPad.sourceR.colour = sourceRColour;
    for (Gui::PadMarker* marker : { static_cast<Gui::PadMarker*> (&xyPad.head), static_cast<Gui::PadMarker*> (&xyPad.sourceL),
                                    static_cast<Gui::PadMarker*> (&xyPad.sourceR) })
        marker->onMouseUp = restoreUpdates;
    for (Gui::PadMarker* marker : { static_cast<Gui::PadMarker*> (&xyPad.head), static_cast<Gui::PadMarker*> (&xyPad.sourceL),
                                    static_cast<Gui::PadMarker*> (&xyPad.sourceR) })
        marker->onMouseDown = disableUpdates;

    // Assigned after the attachment's first synchronisation, so opening the window leaves the
    // flag alone; from now on every change of "Update" sets it.
    addAndMakeVisible (updateToggle.button);
    updateToggle.button.setLookAndFeel (&zentLookAndFeel);
    updateToggle.button.onClick = restoreUpdates;

    addAndMakeVisible (progressBarL);
    addAndMakeVisible (progressBarR);
    addAndMakeVisible (logo);

    setSize (650, 480);
}

ReverbAudioProcessorEditor::~ReverbAudioProcessorEditor()
{
    // The pad goes before the sliders it listens to.
    for (auto* slider : { &listenerXSlider, &listenerYSlider, &sourceLXSlider, &sourceLYSlider, &sourceRXSlider,
                          &sourceRYSlider, &listenerOKnob.knob })
        xyPad.detachSlider (slider);
}

void ReverbAudioProcessorEditor::setupKnob (Gui::ParameterKnob& knob)
{
    addAndMakeVisible (knob.knob);
    knob.knob.setLookAndFeel (&zentLookAndFeel);
    knob.knob.onDragEnd = restoreUpdates;
    knob.knob.onDragStart = disableUpdates;
}

void ReverbAudioProcessorEditor::setupPositionSlider (juce::Slider& slider, juce::Slider::SliderStyle style, juce::Colour colour,
                                                      juce::Colour background)
{
    slider.setSliderStyle (style);
    slider.setColour (juce::Slider::thumbColourId, colour);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    slider.setColour (juce::Slider::trackColourId, background);
    slider.setColour (juce::Slider::backgroundColourId, background);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, background);
    addAndMakeVisible (slider);
}

void ReverbAudioProcessorEditor::attachLabelAbove (juce::Slider& slider, juce::Label& label)
{
    addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
    label.attachToComponent (&slider, false);
}

void ReverbAudioProcessorEditor::setupPositionSliders (std::initializer_list<PositionSlider> sliders, juce::Colour colour,
                                                       juce::Label& zLabel)
{
    bool horizontal = true; // x runs across, y and z up
    for (const auto& position : sliders)
    {
        auto& slider = position.slider;
        setupPositionSlider (slider, horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical, colour,
                             sliderBackground);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        position.attachment = std::make_unique<SliderAttachment> (audioProcessor.apvts, position.parameterId, slider);
        slider.onDragStart = disableUpdates;
        slider.onDragEnd = restoreUpdates;
        horizontal = false;
    }
    attachLabelAbove ((sliders.end() - 1)->slider, zLabel);
}
