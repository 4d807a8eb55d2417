#pragma once

#include "editor/EditorDescription.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>


/** A window that no edition has, to show that a new window is data: one source without
    heights on the two-marker pad, five knobs with "Diffusion" last, no microphone box, the
    level knobs wired after the sources, 550 pixels wide. */
EditorDescription oneSourceFlatWindow();

/** A processor with just the parameters that window names and a stand-in engine whose busy
    state and progress the test sets. */
class OneSourceProcessor : public juce::AudioProcessor
{
public:
    OneSourceProcessor();

    const juce::String getName() const override;
    void prepareToPlay (double, int) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    std::atomic<bool> updateEnabled { true };
    bool engineBusy = false;
    float engineProgress = 1.0f;
    juce::AudioProcessorValueTreeState apvts;
};
