#pragma once

#include "EditorBinding.h"
#include "EditorDescription.h"
#include "ParameterKnob.h"
#include "ParameterToggle.h"
#include "PositionSliders.h"
#include "gui/HorizontalBar.h"
#include "gui/XyPad.h"
#include "gui/ZentLogo.h"
#include "gui/ZentLookAndFeel.h"

#include <functional>
#include <memory>
#include <vector>

/** The plug-in window of every edition, built from the edition's description. It binds every
    control to its parameter, moves the pad's markers with the position sliders, and holds back
    recomputation while the user drags: a drag start clears the processor's update flag and its
    end sets it to the "Update" toggle's state. */
class ReverbAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    /** The processor, and everything the binding refers to, must outlive the window. The
        description is read during construction only. */
    ReverbAudioProcessorEditor (juce::AudioProcessor& processorToEdit, EditorBinding processorBinding,
                                const EditorDescription& description);
    ~ReverbAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using Knobs = std::vector<std::unique_ptr<Gui::ParameterKnob>>;

    /** The "Reverb type" box with the "Microphones" label above it. */
    struct MicrophoneChoice
    {
        juce::ComboBox box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
        juce::Label label { "typeLabel", "Microphones" };
    };

    Knobs makeKnobs (const std::vector<EditorDescription::Knob>& knobs);
    std::vector<std::unique_ptr<PositionSliders>> makeSources (const std::vector<EditorDescription::Position>& positions);
    std::vector<std::unique_ptr<Gui::HorizontalBar>> makeProgressBars();

    void setupKnob (Gui::ParameterKnob& knob);
    void setupPositionSlider (juce::Slider& slider, juce::Slider::SliderStyle style, juce::Colour colour, juce::Colour background);
    void attachLabelAbove (juce::Slider& slider, juce::Label& label);
    /** The x, y and z sliders of one marker, with the "Z" label above the last. */
    void setupPositionSliders (PositionSliders& sliders);
    void setupMicrophones();
    void wirePad();
    void holdWhileBusy (const std::vector<juce::String>& knobIds);
    Gui::ParameterKnob* findKnob (const juce::String& parameterId);
    void showBusy (bool busy);

    EditorBinding binding;

    // Each captures only the editor.
    std::function<void()> disableUpdates;
    std::function<void()> restoreUpdates;

    zent::ZentLookAndFeel zentLookAndFeel;

    Knobs knobRow;
    Knobs levelKnobs;
    Gui::ParameterKnob listenerOKnob;
    PositionSliders listener;
    std::vector<std::unique_ptr<PositionSliders>> sources;
    std::unique_ptr<MicrophoneChoice> microphones;
    std::unique_ptr<Gui::XyPad> xyPad;
    Gui::ParameterToggle updateToggle;
    ZentLogo logo;
    std::vector<std::unique_ptr<Gui::HorizontalBar>> progressBars;

    /** What the destructor detaches from the pad before anything goes. */
    std::vector<juce::Slider*> padSliders;
    std::vector<Gui::ParameterKnob*> knobsHeldWhileBusy;

    friend struct EditorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbAudioProcessorEditor)
};
