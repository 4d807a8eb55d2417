#pragma once

#include "ParameterKnob.h"
#include "ParameterToggle.h"
#include "engine/ReverbAudioProcessor.h"
#include "gui/HorizontalBar.h"
#include "gui/XyPad3h.h"
#include "gui/ZentLogo.h"
#include "gui/ZentLookAndFeel.h"

#include <functional>
#include <memory>

/** The window of the stereo-input edition. It binds every control to its parameter, moves the
    pad's markers with the position sliders, and holds back recomputation while the user drags:
    a drag start clears the processor's update flag and its end sets it to the "Update" toggle. */
class ReverbAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit ReverbAudioProcessorEditor (ReverbAudioProcessor& processorToEdit);
    ~ReverbAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void setupPositionSlider (juce::Slider& slider, juce::Slider::SliderStyle style, juce::Colour colour, juce::Colour background);
    void attachLabelAbove (juce::Slider& slider, juce::Label& label);
    void setupKnob (Gui::ParameterKnob& knob);
    struct PositionSlider
    {
        juce::Slider& slider;
        std::unique_ptr<SliderAttachment>& attachment;
        const char* parameterId;
    };

    /** The x, y and z sliders of one marker, with the "Z" label above the last. */
    void setupPositionSliders (std::initializer_list<PositionSlider> sliders, juce::Colour colour, juce::Label& zLabel);
    void showBusy (bool busy);

    ReverbAudioProcessor& audioProcessor;

    // Each captures only the editor; the progress bars are built with the last two.
    std::function<void()> disableUpdates;
    std::function<void()> restoreUpdates;
    std::function<float()> getRoomIRLProgress;
    std::function<float()> getRoomIRRProgress;

    zent::ZentLookAndFeel zentLookAndFeel;

    Gui::ParameterKnob roomSizeXKnob, roomSizeYKnob, roomSizeZKnob, dampingKnob, hfDampingKnob, stereoWidthKnob,
        directLevelKnob, reflectionsLevelKnob, listenerOKnob;

    juce::Slider listenerXSlider;
    std::unique_ptr<SliderAttachment> listenerXAttachment;
    juce::Slider listenerYSlider;
    std::unique_ptr<SliderAttachment> listenerYAttachment;
    juce::Slider listenerZSlider;
    std::unique_ptr<SliderAttachment> listenerZAttachment;
    juce::Label listenerZLabel;

    juce::Slider sourceLXSlider;
    std::unique_ptr<SliderAttachment> sourceLXAttachment;
    juce::Slider sourceLYSlider;
    std::unique_ptr<SliderAttachment> sourceLYAttachment;
    juce::Slider sourceLZSlider;
    std::unique_ptr<SliderAttachment> sourceLZAttachment;
    juce::Label sourceLZLabel;

    juce::Slider sourceRXSlider;
    std::unique_ptr<SliderAttachment> sourceRXAttachment;
    juce::Slider sourceRYSlider;
    std::unique_ptr<SliderAttachment> sourceRYAttachment;
    juce::Slider sourceRZSlider;
    std::unique_ptr<SliderAttachment> sourceRZAttachment;
    juce::Label sourceRZLabel;

    juce::ComboBox reverbTypeBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> reverbTypeAttachment;
    juce::Label typeLabel;

    Gui::XyPad3h xyPad;
    Gui::ParameterToggle updateToggle;
    ZentLogo logo;
    Gui::HorizontalBar progressBarL;
    Gui::HorizontalBar progressBarR;

    friend struct EditorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbAudioProcessorEditor)
};
