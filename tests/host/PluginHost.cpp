/*
 * Loads built plug-ins through JUCE's hosting classes, feeds them audio block by block and
 * measures what comes back. loadPlugin creates the instance, and prepare must follow before
 * anything is rendered; setRenderingOffline prepares again by itself. The impulse helpers all go
 * through render, which works in whichever mode the instance was last prepared for. Loading
 * failures are recorded with GoogleTest and show as a null instance, so callers check that before
 * using it.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

LoadedPlugin loadPlugin (const HostedEdition& edition, PluginFormat format, double sampleRate, int blockSize)
{
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    // Except on Windows, three steps up from the library reach the bundle:
    // Name.vst3/Contents/x86_64-linux/Name.so becomes Name.vst3.
    juce::String path;
    if (format == PluginFormat::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
       #if JUCE_WINDOWS
        // JUCE 7.0.5's hosting on Windows opens the library inside the bundle.
        path = edition.vst3Library();
       #else
        // The library sits in Contents/x86_64-linux of the bundle, which is what hosts open.
        path = juce::File (edition.vst3Library()).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
       #endif
    }
    else
    {
        pluginFormat = std::make_unique<juce::VSTPluginFormat>();
        path = edition.vst2Library();
    }

    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, path);
    // Exactly one description is accepted: with none there is nothing to create, and with several
    // the choice would be arbitrary. The empty result has neither an edition nor an instance.
    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one plug-in in " << path << ", found " << found.size();
        return {};
    }

    juce::String error;
    // A failed creation returns null and fills in the error. The expectation records that without
    // leaving the function, so the result then has its edition and description but a null
    // instance. The edition is kept by address and must outlive the result.
    auto instance = pluginFormat->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return { &edition, format, *found[0], std::move (instance) };
}

LoadedPlugin loadWithRoomInUse (const HostedEdition& edition, PluginFormat format, double sampleRate, int blockSize,
                                const std::vector<std::pair<const char*, float>>& settings)
{
    auto plugin = loadPlugin (edition, format, sampleRate, blockSize);
    if (plugin.instance == nullptr)
        return plugin;
    // Settings go in before the instance is prepared and the room awaited, so the room that comes
    // into use is theirs. A name the edition lacks is skipped, which lets one list serve different
    // editions.
    for (const auto& [id, value] : settings)
        if (edition.has (id))
            setParameter (plugin, id, value);
    prepare (plugin, sampleRate, blockSize);
    if (! waitForResponses (plugin, sampleRate, blockSize))
    {
        ADD_FAILURE() << "the room did not come into use";
        // Dropping the instance leaves callers a single check for both kinds of failure.
        plugin.instance.reset();
    }
    return plugin;
}

void prepare (LoadedPlugin& plugin, double sampleRate, int blockSize)
{
    // The channel counts come first because render later sizes its buffers from what the instance
    // reports.
    plugin.instance->setPlayConfigDetails (plugin.edition->inputs.size(), plugin.edition->outputs.size(), sampleRate, blockSize);
    plugin.instance->prepareToPlay (sampleRate, blockSize);
}

void setRenderingOffline (LoadedPlugin& plugin, bool offline, double sampleRate, int blockSize)
{
    // The mode is set before the release, so that the preparation that follows already sees it.
    plugin.instance->setNonRealtime (offline);
    plugin.instance->releaseResources();
    prepare (plugin, sampleRate, blockSize);
}

std::optional<juce::String> runToItsEnd (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return std::nullopt;
    // Reading comes before waiting: it empties the pipe until the command closes it, so a long
    // output cannot block the command. The 20 seconds limit only the wait after that.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (20000);
    if (process.getExitCode() != 0)
        return std::nullopt;
    return output;
}

void pumpMessages (int milliseconds)
{
    // Must be called on the message thread, where JUCE delivers timers and asynchronous callbacks.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // Names are compared in full up to 100 characters, and the first match wins.
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}


void setParameter (LoadedPlugin& plugin, const juce::String& name, float value)
{
    // The edition's range maps the value to the 0 to 1 that hosts exchange with a plug-in. An
    // unknown name records a failure and changes nothing.
    if (auto* p = findParameter (*plugin.instance, name))
        p->setValueNotifyingHost (plugin.edition->rangeOf (name).convertTo0to1 (value));
}

float parameterValue (LoadedPlugin& plugin, const juce::String& name)
{
    auto* p = findParameter (*plugin.instance, name);
    // The 0 for an unknown name is only a filler; findParameter has already recorded the failure.
    return p != nullptr ? plugin.edition->rangeOf (name).convertFrom0to1 (p->getValue()) : 0.0f;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, int blockSize,
                                 const std::function<void (int block, const std::function<void()>& process)>& aroundBlock)
{
    const int inputs = plugin.getTotalNumInputChannels();
    const int outputs = plugin.getTotalNumOutputChannels();
    const int length = input.getNumSamples();
    juce::AudioBuffer<float> out (outputs, length);
    // The plug-in processes in place, so the block needs room for the larger channel count: one
    // input and two outputs take two channels.
    juce::AudioBuffer<float> block (std::max (inputs, outputs), blockSize);
    juce::MidiBuffer midi;

    for (int start = 0, index = 0; start < length; start += blockSize, ++index)
    {
        const int n = std::min (blockSize, length - start);
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and 488. The
        // existing storage is reused for it.
        block.setSize (block.getNumChannels(), n, false, false, true);
        // Without this, channels that receive no input would carry the previous block's output
        // into the plug-in.
        block.clear();
        for (int channel = 0; channel < std::min (inputs, input.getNumChannels()); ++channel)
            block.copyFrom (channel, 0, input, channel, start, n);
        // Refers to this turn's block, so aroundBlock has to call it before returning; otherwise
        // the unprocessed input is copied to the output.
        const auto process = [&] { plugin.processBlock (block, midi); };
        if (aroundBlock)
            aroundBlock (index, process);
        else
            process();
        for (int channel = 0; channel < outputs; ++channel)
            out.copyFrom (channel, start, block, channel, 0, n);
    }
    return out;
}

juce::AudioBuffer<float> noise (int channels, int length, int seed)
{
    juce::AudioBuffer<float> audio (channels, length);
    juce::Random random (seed);
    // Channels are filled one after another, so the first is the same for a given seed and length
    // however many follow.
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            audio.setSample (channel, i, random.nextFloat() - 0.5f);
    return audio;
}

juce::AudioBuffer<float> impulse (float left, float right, int length)
{
    // Always two channels and at least one sample long; render leaves out the second for a mono
    // input.
    juce::AudioBuffer<float> input (2, length);
    input.clear();
    input.setSample (0, 0, left);
    input.setSample (1, 0, right);
    return input;
}

juce::AudioBuffer<float> renderImpulse (juce::AudioPluginInstance& plugin, float left, float right, int length, int blockSize)
{
    return render (plugin, impulse (left, right, length), blockSize);
}

double energy (const juce::AudioBuffer<float>& audio, int channel, int start, int end)
{
    double sum = 0.0;
    // The end is cut to the buffer's length, and an empty range gives 0. Samples of 0.5 and -0.5
    // sum to 0.5.
    for (int i = start; i < std::min (end, audio.getNumSamples()); ++i)
        sum += audio.getSample (channel, i) * audio.getSample (channel, i);
    return sum;
}

int onset (const juce::AudioBuffer<float>& audio, int channel)
{
    const float threshold = 0.1f * audio.getMagnitude (channel, 0, audio.getNumSamples());
    // With a peak of 0.8 the first sample at or beyond 0.08 counts, of either sign. In a silent
    // channel every sample would reach a threshold of 0, so that case is excluded and ends in -1.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (channel, i)) >= threshold && threshold > 0.0f)
            return i;
    return -1;
}

juce::AudioBuffer<float> renderSettledImpulse (LoadedPlugin& plugin, float left, float right, int length, double sampleRate, int blockSize)
{
    setRenderingOffline (plugin, true, sampleRate, blockSize);
    auto out = renderImpulse (*plugin.instance, left, right, length, blockSize);
    // Prepares the instance once more, so the caller gets it back ready for real-time blocks.
    setRenderingOffline (plugin, false, sampleRate, blockSize);
    return out;
}

bool waitForResponses (LoadedPlugin& plugin, double sampleRate, int blockSize)
{
    setRenderingOffline (plugin, true, sampleRate, blockSize);
    const auto out = renderImpulse (*plugin.instance, 1.0f, 1.0f, static_cast<int> (sampleRate), blockSize);
    setRenderingOffline (plugin, false, sampleRate, blockSize);
    return allFinite (out) && out.getMagnitude (0, out.getNumSamples()) > 0.0f;
}

bool waitForLongTail (juce::AudioPluginInstance& plugin, int blockSize, double sampleRate, int timeoutMs)
{
    // Neither a path still silent nor the high-pass leaves anything a second after an impulse;
    // only a large room's response does, and its own tail from one render into the next can
    // only strengthen that.
    const int second = static_cast<int> (sampleRate);
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (juce::Time::getMillisecondCounter() < end)
    {
        // Lets timers and asynchronous callbacks run between renderings. The time limit is checked
        // only before each round, so the last one may end after it.
        pumpMessages (300);
        const auto out = renderImpulse (plugin, 1.0f, 1.0f, second, blockSize);
        if (! allFinite (out))
            return false;
        // At 48 kHz this sums samples 24000 to 47999 of the first channel.
        if (energy (out, 0, second / 2, second) > 1e-6)
            return true;
    }
    return false;
}
