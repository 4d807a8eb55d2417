#pragma once

#include "EditorDescription.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** A slider with the attachment that binds it, declared after it so that it goes first. */
struct BoundSlider
{
    explicit BoundSlider (juce::String id) : parameterId (std::move (id)) {}

    juce::String parameterId;
    juce::Slider slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE (BoundSlider)
};

/** The position sliders of the listener or of one source: x across, y up and, where the
    edition has heights, z with its "Z" label, declared after the sliders so that it goes
    first. The owner sets them up, adds them to itself and binds them. */
struct PositionSliders
{
    explicit PositionSliders (const EditorDescription::Position& position);

    /** x, y and, if present, z. */
    std::vector<BoundSlider*> all();

    juce::Colour colour;
    BoundSlider x, y;
    std::unique_ptr<BoundSlider> z;
    std::unique_ptr<juce::Label> zLabel;

    JUCE_DECLARE_NON_COPYABLE (PositionSliders)
};
