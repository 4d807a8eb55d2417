#pragma once

#include "engine/ReverbAudioProcessor.h"
#include "engine/RoomGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

std::vector<std::string> captureLines (const std::function<void()>& action);

/** A new processor of an edition, for tables of cases over editions. */
template <class Edition>
std::unique_ptr<juce::AudioProcessor> makeProcessor()
{
    return std::make_unique<EditionProcessor<Edition>>();
}

/** Sets a parameter to a value in its own units, as a host or the editor would. */
template <class Processor>
void setParameter (Processor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

template <class Processor>
float parameterValue (const Processor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** Prepares quietly (the engines write their preparation lines). */
template <class Processor>
void prepareQuietly (Processor& processor, double sampleRate, int blockSize)
{
    captureLines ([&] { processor.prepareToPlay (sampleRate, blockSize); });
}

/** Runs the audio through the processor in blocks of at most blockSize samples. */
template <class Processor>
void processInBlocks (Processor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, audio.getNumSamples() - start);
        // Faster than real time: as a host slower than the machine, it waits for the far parts
        // of what the engines render first.
        const int first = std::min (n, static_cast<int> (processor.processSpec.maximumBlockSize));
        for (int source = 0; source < Processor::numSources; ++source)
            while (! processor.engine (source).isFarPartReady (first))
                juce::Thread::yield();
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        processor.processBlock (block, midi);
    }
}

/** Runs the audio through the processor in blocks of blockSize samples, each when the one
    before has been heard, as a host that plays in real time sends them. */
template <class Processor>
void processAtThePaceOfAudio (Processor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    const double blockMs = 1000.0 * blockSize / processor.processSpec.sampleRate;
    double due = juce::Time::getMillisecondCounterHiRes();
    for (int start = 0; start < audio.getNumSamples(); start += blockSize, due += blockMs)
    {
        while (juce::Time::getMillisecondCounterHiRes() < due)
            juce::Thread::sleep (1);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

/** The output of a unit impulse on the first input channel, the first source's, followed by
    silence, in blocks. */
template <class Processor>
juce::AudioBuffer<float> renderImpulse (Processor& processor, int length, int blockSize)
{
    juce::AudioBuffer<float> audio (Processor::Engine::numChannels, length);
    audio.clear();
    audio.setSample (0, 0, 1.0f);
    processInBlocks (processor, audio, blockSize);
    return audio;
}

/** The output of an impulse of the given heights on the two sources' input channels (0 and 1),
    followed by silence, in blocks of 512 samples. */
template <class Processor>
juce::AudioBuffer<float> renderImpulsePair (Processor& processor, float left, float right, int length = 24000)
{
    juce::AudioBuffer<float> audio (Processor::Engine::numChannels, length);
    audio.clear();
    audio.setSample (0, 0, left);
    audio.setSample (1, 0, right);
    processInBlocks (processor, audio, 512);
    return audio;
}

/** Samples at `sampleRate` that the first source's direct sound travels to the listener. */
template <class Processor>
int travelSamples (const Processor& processor, double sampleRate)
{
    const auto room = geometryOf (processor.makeRequest (0));
    const double distance = std::sqrt (std::pow (room.sourceX - room.listenerX, 2.0) + std::pow (room.sourceY - room.listenerY, 2.0)
                                       + std::pow (room.sourceZ - room.listenerZ, 2.0));
    return static_cast<int> (distance / 340.0 * sampleRate);
}

/** The sum of squares of one channel. */
double energy (const juce::AudioBuffer<float>& audio, int channel);

/** One timer tick, with its lines swallowed; waits until every engine has computed its
    response and the convolutions, fed silent blocks of blockSize samples, use them. */
template <class Processor>
bool tickAndWaitForResponses (Processor& processor, int blockSize = 512, int timeoutMs = 30000)
{
    testing::internal::CaptureStdout();
    processor.timerCallback();
    const auto allLoaded = [&] {
        for (int source = 0; source < Processor::numSources; ++source)
            if (processor.engine (source).getProgress() < 1.0f)
                return false;
        return true;
    };
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    bool loaded = false;
    while (! (loaded = allLoaded()) && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    juce::Thread::sleep (600); // the direct hand-over's last poll

    // The first block hands the responses over; the convolutions load them and cross-fade.
    juce::AudioBuffer<float> silence (Processor::Engine::numChannels, 48000);
    silence.clear();
    processInBlocks (processor, silence, blockSize);
    juce::Thread::sleep (500);
    silence.clear();
    processInBlocks (processor, silence, blockSize);
    testing::internal::GetCapturedStdout();
    return loaded;
}

/** Polls the condition every 10 ms until it holds; false when the time runs out first. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

/** Every parameter's value in its own units, in the processor's order. */
std::vector<float> allValues (juce::AudioProcessor& processor);

/** Moves every parameter away from its default, each to another place of its range. */
void moveEverything (juce::AudioProcessor& processor);

juce::MemoryBlock stateOf (juce::AudioProcessor& processor);

/** A float parameter as a layout row gives it. */
struct ExpectedFloat
{
    const char* id;
    float start, end, interval, skew, defaultValue;
};

/** Checks that a parameter is that float: its ID, also its name, with version hint 0, its range
    without a symmetric skew, its default as its value, automatable, not meta, no label. */
void expectFloatParameter (juce::AudioProcessorParameter* parameter, const ExpectedFloat& expected);
