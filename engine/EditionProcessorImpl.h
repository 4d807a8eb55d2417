#pragma once

// The definitions of EditionProcessor; only an edition's own source file includes this, to
// instantiate the processor of that edition once.

#include "DiagnosticLog.h"
#include "EditionProcessor.h"
#include "SavedStateReader.h"
#include "editor/ReverbAudioProcessorEditor.h"

#include <algorithm>

template <class Edition>
EditionProcessor<Edition>::EditionProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", Edition::inputChannels(), true)
                                .withOutput ("Output", Edition::outputChannels(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout())
{
    directLevel = apvts.getRawParameterValue ("Direct Level");
    reflectionsLevel = apvts.getRawParameterValue ("Reflections Level");
    // A VST2 host is told at creation whether the plug-in sounds on after its input stops.
    handedOnTail = settingsTail();
    announcedTail = handedOnTail;
    startTimer (200);
}

template <class Edition>
EditionProcessor<Edition>::~EditionProcessor()
{
    // Neither a posted request nor a tick may reach the members while they are being destroyed.
    stateLoadRequest.cancel();
    stopTimer();
}

template <class Edition>
juce::AudioProcessorValueTreeState::ParameterLayout EditionProcessor<Edition>::createParameterLayout()
{
    return Edition::createParameterLayout();
}

template <class Edition>
const juce::String EditionProcessor<Edition>::getName() const
{
    return Edition::processorName;
}

template <class Edition>
void EditionProcessor<Edition>::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const std::lock_guard<std::mutex> lock (preparationLock);

    processSpec.sampleRate = sampleRate;
    tailRate = sampleRate > 0.0 ? sampleRate : rateBeforePreparation;
    processSpec.maximumBlockSize = static_cast<juce::uint32> (samplesPerBlock);
    processSpec.numChannels = static_cast<juce::uint32> (getTotalNumOutputChannels());

    // Sized here so that the audio thread never allocates.
    if constexpr (numSources == 2)
        rightInput.setSize (Engine::numChannels, samplesPerBlock);

    for (int source = 0; source < numSources; ++source)
        this->engine (source).initialize();
    for (int source = 0; source < numSources; ++source)
        this->engine (source).prepare (processSpec);
    audioLead.reset();

    Edition::afterPreparation();
}

template <class Edition>
void EditionProcessor<Edition>::releaseResources()
{
}

template <class Edition>
void EditionProcessor<Edition>::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int maxBlock = static_cast<int> (processSpec.maximumBlockSize);
    jassert (buffer.getNumChannels() >= Engine::numChannels);
    if (maxBlock <= 0)
    {
        buffer.clear();
        return;
    }

    // Offline the host does not wait for the room, so the room is waited for here.
    if (isNonRealtime())
        bringEnginesUpToDate();
    else
        farPartWaitUntilMs = spareTimeOfHost (buffer.getNumSamples());

    // A host that exceeds the block size it promised gets its block rendered in pieces.
    const int numSamples = buffer.getNumSamples();
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), Engine::numChannels, start,
                                        std::min (maxBlock, numSamples - start));
        renderChunk (chunk);
    }
}

template <class Edition>
void EditionProcessor<Edition>::bringEnginesUpToDate()
{
    const std::lock_guard<std::mutex> lock (preparationLock);

    if (updateEnabled)
    {
        for (int source = 0; source < numSources; ++source)
            if (this->engine (source).isNewRequest (makeRequest (source)))
                setIrLoader (source);
        handedOnTail = settingsTail();
    }

    for (int source = 0; source < numSources; ++source)
        this->engine (source).completePendingResponses();
}

template <class Edition>
double EditionProcessor<Edition>::spareTimeOfHost (int numSamples)
{
    const double nowMs = juce::Time::getMillisecondCounterHiRes();
    const double spare = audioLead.allowedWait (nowMs / 1000.0, numSamples, processSpec.sampleRate);
    if (spare <= 0.0)
        return 0.0;
    const double untilMs = nowMs + 1000.0 * spare;

    // So far ahead, the host may be exporting without saying so: the room it asks for is
    // handed on at once, but never by stopping a calculation, and waited for while time is to
    // spare. The timer holding the lock gets its turn.
    const std::unique_lock<std::mutex> lock (preparationLock, std::try_to_lock);
    if (! lock.owns_lock())
        return untilMs;
    for (int source = 0; source < numSources; ++source)
    {
        auto& engine = this->engine (source);
        if (updateEnabled && ! engine.hasPendingResponses() && engine.isNewRequest (makeRequest (source)))
            setIrLoader (source);
        engine.awaitPendingResponses (untilMs);
    }
    return untilMs;
}

template <class Edition>
void EditionProcessor<Edition>::renderChunk (juce::AudioBuffer<float>& chunk)
{
    const int n = chunk.getNumSamples();

    // Every channel an engine renders starts as its source's input channel.
    if constexpr (numSources == 2)
    {
        rightInput.makeCopyOf (chunk, true);
        for (int channel = 0; channel < Engine::numChannels; ++channel)
            if (channel != 1)
                rightInput.copyFrom (channel, 0, rightInput, 1, 0, n);
    }
    for (int channel = 1; channel < Engine::numChannels; ++channel)
        chunk.copyFrom (channel, 0, chunk, 0, 0, n);

    for (int source = 0; source < numSources; ++source)
    {
        auto& engine = this->engine (source);
        engine.directGain = juce::Decibels::decibelsToGain (directLevel->load());
        engine.reflectionsGain = juce::Decibels::decibelsToGain (reflectionsLevel->load());
        engine.offline = isNonRealtime();
        engine.farPartWaitUntilMs = farPartWaitUntilMs;
    }

    this->engine (0).process (chunk);

    if constexpr (numSources == 2)
    {
        this->engine (1).process (rightInput);
        for (int channel = 0; channel < Engine::numChannels; ++channel)
            chunk.addFrom (channel, 0, rightInput, channel, 0, n);
    }
}

template <class Edition>
double EditionProcessor<Edition>::getTailLengthSeconds() const
{
    // Hosts may ask on any thread, the audio thread too.
    return updateEnabled ? settingsTail() : handedOnTail.load();
}

template <class Edition>
double EditionProcessor<Edition>::settingsTail() const
{
    const double rate = tailRate;
    int longest = 0;
    for (int source = 0; source < numSources; ++source)
        longest = std::max (longest, Engine::longestResponseLength (Edition::makeRequest (apvts, source, rate)));
    return longest / rate;
}

template <class Edition>
void EditionProcessor<Edition>::announceTailChange()
{
    const double tail = getTailLengthSeconds();
    if (tail == announcedTail)
        return;

    announcedTail = tail;
    // JUCE's VST2 client passes this on as the notice that makes a host read the plug-in's
    // processing properties again. Its VST3 client passes it on only with a new latency, so a
    // VST3 host learns the tail when it asks for it.
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withLatencyChanged (true));
}

template <class Edition>
bool EditionProcessor<Edition>::acceptsMidi() const
{
    return false;
}

template <class Edition>
bool EditionProcessor<Edition>::producesMidi() const
{
    return false;
}

template <class Edition>
bool EditionProcessor<Edition>::isMidiEffect() const
{
    return false;
}

template <class Edition>
juce::AudioProcessorEditor* EditionProcessor<Edition>::createEditor()
{
    EditorBinding binding { apvts, updateEnabled, {}, [this] {
                               for (int source = 0; source < numSources; ++source)
                                   if (this->engine (source).isCalculating())
                                       return true;
                               return false;
                           } };
    for (int source = 0; source < numSources; ++source)
        binding.engineProgress.push_back ([this, source] { return this->engine (source).getProgress(); });

    return new ReverbAudioProcessorEditor (*this, std::move (binding), Edition::window());
}

template <class Edition>
bool EditionProcessor<Edition>::hasEditor() const
{
    return true;
}

template <class Edition>
int EditionProcessor<Edition>::getNumPrograms()
{
    return 1;
}

template <class Edition>
int EditionProcessor<Edition>::getCurrentProgram()
{
    return 0;
}

template <class Edition>
void EditionProcessor<Edition>::setCurrentProgram (int)
{
}

template <class Edition>
const juce::String EditionProcessor<Edition>::getProgramName (int)
{
    return {};
}

template <class Edition>
void EditionProcessor<Edition>::changeProgramName (int, const juce::String&)
{
}

template <class Edition>
void EditionProcessor<Edition>::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream stream (destData, true);
    apvts.copyState().writeToStream (stream);
}

template <class Edition>
void EditionProcessor<Edition>::setStateInformation (const void* data, int sizeInBytes)
{
    const auto tree = readStateTree (data, sizeInBytes);
    if (tree.isValid())
        apvts.replaceState (tree);

    // What was loaded (or, for unreadable data, what stands) reaches the engines even while
    // updates are held back.
    if constexpr (RequestsAfterStateLoad<Edition>::value)
        stateLoadRequest.request();
}

template <class Edition>
bool EditionProcessor<Edition>::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == Edition::outputChannels()
        && layouts.getMainInputChannelSet() == Edition::inputChannels();
}

template <class Edition>
void EditionProcessor<Edition>::timerCallback()
{
    if (updateEnabled)
        requestForEverySource();
    announceTailChange();
    for (int source = 0; source < numSources; ++source)
        this->engine (source).releaseRetiredResponses();
}

template <class Edition>
void EditionProcessor<Edition>::requestForEverySource()
{
    const std::lock_guard<std::mutex> lock (preparationLock);
    for (int source = 0; source < numSources; ++source)
        setIrLoader (source);
    handedOnTail = settingsTail();
}

template <class Edition>
typename EditionProcessor<Edition>::Request EditionProcessor<Edition>::makeRequest (int source) const
{
    return Edition::makeRequest (apvts, source, processSpec.sampleRate);
}

template <class Edition>
void EditionProcessor<Edition>::setIrLoader (int source)
{
    if constexpr (Edition::tracesRequests)
    {
        const char* side = Edition::sourceSides[static_cast<size_t> (source)];
        orvo::logLine ("In setIrLoader ", side);
        orvo::logLine ("Set parameters");
        const auto request = makeRequest (source);
        orvo::logLine ("Start roomIR", side, ".calculate in setIrLoader", side);
        this->engine (source).calculate (request);
        orvo::logLine ("Finished");
    }
    else
    {
        this->engine (source).calculate (makeRequest (source));
    }
}
