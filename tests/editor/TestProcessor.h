#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A processor that only carries a parameter tree with a few of the plug-in's parameters:
    "Room Size X" (1 to 10, step 0.01, default 3), "HF Damping" (0 to 1, default 0.5),
    "ListenerO" (-180 to 180, step 1, default 0) and "Update" (default on). */
class TestProcessor : public juce::AudioProcessor
{
public:
    TestProcessor();

    /** The parameter's current value in its own units. */
    float valueOf (const juce::String& parameterId) const;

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
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;

    juce::AudioProcessorValueTreeState tree;
};
