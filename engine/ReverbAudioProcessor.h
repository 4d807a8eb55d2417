#pragma once

#include "BoxRoomIR.h"
#include "IrParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <mutex>

/** The plug-in instance: two sources, the left input channel feeding `roomIRL` and the right
    one `roomIRR`. Every 200 ms, while updates are enabled, the timer turns the parameters into
    one impulse-response request per engine. */
class ReverbAudioProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    ReverbAudioProcessor();
    ~ReverbAudioProcessor() override;

    void timerCallback() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void setIrLoaderL();
    void setIrLoaderR();

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The request for one engine from the parameters' current values. */
    IrParameters makeRequest (const char* sourceX, const char* sourceY, const char* sourceZ) const;

    bool updateEnabled = true;
    BoxRoomIR roomIRL;
    BoxRoomIR roomIRR;
    juce::dsp::ProcessSpec processSpec {};
    juce::AudioBuffer<float> rightInput;
    juce::AudioProcessorValueTreeState apvts;

private:
    /** Hands one engine the request for its source, between the lines that trace it. */
    void setIrLoader (BoxRoomIR& engine, const char* side, const std::array<const char*, 3>& source);
    void renderChunk (juce::AudioBuffer<float>& chunk);
    float parameterValue (const char* id) const;

    // A host may prepare on another thread than the message thread, where the timer ticks.
    std::mutex preparationLock;
    std::atomic<float>* directLevel = nullptr;
    std::atomic<float>* reflectionsLevel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbAudioProcessor)
};
