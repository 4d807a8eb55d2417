#pragma once

#include "AudioLead.h"
#include "EngineSet.h"
#include "MessageThreadCall.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <mutex>
#include <type_traits>

/** Whether an edition hands its engines a request after every state load, whatever the update
    flag holds (its descriptor's `requestsAfterStateLoad`). An edition that does not say so
    leaves a loaded state to the timer's next tick. */
template <class Edition, class = void>
struct RequestsAfterStateLoad : std::false_type
{
};

template <class Edition>
struct RequestsAfterStateLoad<Edition, std::void_t<decltype (Edition::requestsAfterStateLoad)>>
    : std::bool_constant<Edition::requestsAfterStateLoad>
{
};

/** The plug-in instance of an edition. Input channel s feeds engine s: with one source the
    block is rendered in place, with two the right input runs through a copy and is added to
    the left source's rendering. Every 200 ms, while updates are enabled, the timer turns the
    parameters into one impulse-response request per engine.

    A host that renders offline runs faster than the timer: there each block first hands on
    what the timer would and waits until every engine renders its current room. A host that
    runs far ahead of the clock in real time has time to spare, and gets the same, for as long
    as it has it: its blocks wait for their far parts and for the room they ask for.

    The tail a host is told is the length of the longest response that the engines' current
    requests produce, known from the settings before any room is computed; the timer tells the
    host when it changes.

    `Edition` describes what sets an edition apart: its engine type, number of sources, buses,
    parameter layout, request, name, window, diagnostic lines and whether a state load makes a
    request of its own. */
template <class Edition>
class EditionProcessor : public juce::AudioProcessor,
                         public juce::Timer,
                         public EngineSet<typename Edition::Engine, Edition::numSources>
{
public:
    using Engine = typename Edition::Engine;
    using Request = typename Engine::Request;
    static constexpr int numSources = Edition::numSources;

    EditionProcessor();
    ~EditionProcessor() override;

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

    /** Hands engine `source` the request for its source. */
    void setIrLoader (int source);

    /** The request for engine `source` from the parameters' current values. */
    Request makeRequest (int source) const;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Read by the timer and, when rendering offline, by the audio thread. */
    std::atomic<bool> updateEnabled { true };
    juce::dsp::ProcessSpec processSpec {};
    juce::AudioBuffer<float> rightInput; ///< the second source's copy of the block; unused with one source
    juce::AudioProcessorValueTreeState apvts;

private:
    void renderChunk (juce::AudioBuffer<float>& chunk);
    /** Hands every engine its request, never while an engine is being prepared. */
    void requestForEverySource();
    /** Offline, hands on what the timer would and waits until every engine renders it. */
    void bringEnginesUpToDate();
    /** In real time, before a block: until when (juce::Time's high-resolution counter) it may
        wait, 0 for not at all; when it may, first hands on a request the timer has not and
        waits for the rooms on their way until then. */
    double spareTimeOfHost (int numSamples);
    /** Seconds of the longest response that the requests the settings make now produce. Reads
        only atomics, so any thread may ask. */
    double settingsTail() const;
    /** Tells the host when the tail it was last told of has changed. */
    void announceTailChange();

    // A host may prepare, or render offline, on another thread than the message thread, where
    // the timer ticks.
    std::mutex preparationLock;
    /** Hosts ask for the tail before they prepare the plug-in, at the rate most of them start at. */
    static constexpr double rateBeforePreparation = 44100.0;
    std::atomic<double> tailRate { rateBeforePreparation };
    /** The tail of the requests last handed to the engines, which stands while updates are held back. */
    std::atomic<double> handedOnTail { 0.0 };
    double announcedTail = 0.0; ///< message thread
    AudioLead audioLead; ///< audio thread, and the preparing thread while it does not run
    double farPartWaitUntilMs = 0.0; ///< audio thread: of the block being rendered
    std::atomic<float>* directLevel = nullptr;
    std::atomic<float>* reflectionsLevel = nullptr;
    // The timer and the state load's request enter the engines on the message thread only, so
    // never both at once.
    MessageThreadCall stateLoadRequest { [this] { requestForEverySource(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditionProcessor)
};
