#include "PluginHost.h"

#include <gtest/gtest.h>

LoadedPlugin loadPlugin (PluginFormat format, double sampleRate, int blockSize)
{
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::String path;
    if (format == PluginFormat::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        // The library sits in Contents/x86_64-linux of the bundle, which is what hosts open.
        path = juce::File (ORVO_VST3_LIBRARY).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
    }
    else
    {
        pluginFormat = std::make_unique<juce::VSTPluginFormat>();
        path = ORVO_VST2_LIBRARY;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, path);
    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one plug-in in " << path << ", found " << found.size();
        return {};
    }

    juce::String error;
    auto instance = pluginFormat->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return { *found[0], std::move (instance) };
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

namespace
{
/** The plug-in's ranges, as a host learns them from its documentation: a VST2 host can only
    send values between 0 and 1. */
juce::NormalisableRange<float> rangeOf (const juce::String& name)
{
    if (name.startsWith ("Room Size"))
        return { 1.0f, 10.0f, 0.01f };
    if (name == "ListenerO")
        return { -180.0f, 180.0f, 1.0f };
    if (name == "Damping")
        return { 0.02f, 0.99f, 0.001f, 0.3f };
    if (name == "HF Damping")
        return { 0.01f, 0.3f, 0.001f, 0.3f };
    if (name.endsWith ("Level"))
        return { -90.0f, 6.0f, 0.1f };
    if (name == "Reverb type")
        return { 0.0f, 3.0f, 1.0f };
    if (name == "Stereo Width" || name == "Update")
        return { 0.0f, 1.0f };
    return { 0.01f, 0.99f, 0.01f }; // listener and source positions
}
} // namespace

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float value)
{
    if (auto* p = findParameter (plugin, name))
        p->setValueNotifyingHost (rangeOf (name).convertTo0to1 (value));
}

float parameterValue (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    auto* p = findParameter (plugin, name);
    return p != nullptr ? rangeOf (name).convertFrom0to1 (p->getValue()) : 0.0f;
}

juce::AudioBuffer<float> renderImpulse (juce::AudioPluginInstance& plugin, float left, float right, int length, int blockSize)
{
    juce::AudioBuffer<float> out (2, length);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        block.setSize (2, n, false, false, true);
        block.clear();
        if (start == 0)
        {
            block.setSample (0, 0, left);
            block.setSample (1, 0, right);
        }
        plugin.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom (channel, start, block, channel, 0, n);
    }
    return out;
}

double energy (const juce::AudioBuffer<float>& audio, int channel, int start, int end)
{
    double sum = 0.0;
    for (int i = start; i < std::min (end, audio.getNumSamples()); ++i)
        sum += audio.getSample (channel, i) * audio.getSample (channel, i);
    return sum;
}

int onset (const juce::AudioBuffer<float>& audio, int channel)
{
    const float threshold = 0.1f * audio.getMagnitude (channel, 0, audio.getNumSamples());
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (channel, i)) >= threshold && threshold > 0.0f)
            return i;
    return -1;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;
    return true;
}

bool waitForResponses (juce::AudioPluginInstance& plugin, int blockSize, int timeoutMs)
{
    // Until a response is loaded the convolutions pass their input on, so the output peaks at
    // its first sample; every computed response starts at least ten samples late. A switch
    // still cross-fading also shows at the first sample.
    const auto loaded = [] (const juce::AudioBuffer<float>& out) {
        const float peak = out.getMagnitude (0, out.getNumSamples());
        return allFinite (out) && peak > 0.0f && std::abs (out.getSample (0, 0)) < 0.01f * peak
            && std::abs (out.getSample (1, 0)) < 0.01f * out.getMagnitude (1, 0, out.getNumSamples());
    };

    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages (300);
        renderImpulse (plugin, 0.0f, 0.0f, 16384, blockSize); // hands over what is ready
        if (loaded (renderImpulse (plugin, 1.0f, 1.0f, 16384, blockSize)))
            return true;
    }
    return false;
}

bool waitForLongTail (juce::AudioPluginInstance& plugin, int blockSize, double sampleRate, int timeoutMs)
{
    // Neither a convolution that passes its input on nor the high-pass leaves anything a
    // second after an impulse; only a large room's response does, and its own tail from one
    // render into the next can only strengthen that.
    const int second = static_cast<int> (sampleRate);
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (juce::Time::getMillisecondCounter() < end)
    {
        pumpMessages (300);
        const auto out = renderImpulse (plugin, 1.0f, 1.0f, second, blockSize);
        if (! allFinite (out))
            return false;
        if (energy (out, 0, second / 2, second) > 1e-6)
            return true;
    }
    return false;
}
