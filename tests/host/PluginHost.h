#pragma once

#include "FiniteAudio.h"
#include "HostPlatform.h"
#include "HostedEditions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

enum class PluginFormat
{
    vst3,
    vst2
};

inline std::string caseNamePart (PluginFormat format) { return format == PluginFormat::vst3 ? "VST3" : "VST2"; }

/** Most host tests run every edition in every format. */
using EditionAndFormat = std::tuple<HostedEdition, PluginFormat>;
inline const auto everyFormat = ::testing::Values (PluginFormat::vst3, PluginFormat::vst2);

struct LoadedPlugin
{
    const HostedEdition* edition = nullptr;
    PluginFormat format = PluginFormat::vst3;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** Scans an edition's built deliverable of a format and instantiates it, as a DAW would. */
LoadedPlugin loadPlugin (const HostedEdition& edition, PluginFormat format, double sampleRate, int blockSize);

/** Loads an edition's deliverable, sets those of the settings it has, prepares it and waits
    until its room is in use (see waitForResponses); a failure is reported and leaves the
    instance null. */
LoadedPlugin loadWithRoomInUse (const HostedEdition& edition, PluginFormat format, double sampleRate, int blockSize,
                                const std::vector<std::pair<const char*, float>>& settings = {});

/** Gives the instance its edition's buses, then prepares it. */
void prepare (LoadedPlugin& plugin, double sampleRate, int blockSize);

/** Switches the instance between real-time and offline processing, as a host does around an
    export: it releases and prepares it again, which sets VST3 processing up anew and lets a
    VST2 effect ask for the process level as it is resumed. */
void setRenderingOffline (LoadedPlugin& plugin, bool offline, double sampleRate, int blockSize);

/** Runs a command to its end; its output, or nothing if it failed. */
std::optional<juce::String> runToItsEnd (const juce::StringArray& command);

/** Runs the host's message loop for a while. */
void pumpMessages (int milliseconds);

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

/** Sets a parameter from a value in its own units. */
void setParameter (LoadedPlugin& plugin, const juce::String& name, float value);

/** A parameter's value in its own units. */
float parameterValue (LoadedPlugin& plugin, const juce::String& name);

/** The instance's output for `input`, one channel for each of its inputs, rendered in blocks of
    `blockSize` samples. `aroundBlock`, if given, is handed each block's index and the call that
    processes it, and makes that call itself: to time it or to pace it. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, int blockSize,
                                 const std::function<void (int block, const std::function<void()>& process)>& aroundBlock = {});

/** Noise between -0.5 and 0.5 on every channel, the same for the same seed. */
juce::AudioBuffer<float> noise (int channels, int length, int seed);

/** An impulse on the chosen inputs (the second is ignored with a mono input), then silence. */
juce::AudioBuffer<float> impulse (float left, float right, int length);

/** Renders an impulse on the chosen inputs (the second is ignored with a mono input) followed
    by silence; `length` samples of every output channel. */
juce::AudioBuffer<float> renderImpulse (juce::AudioPluginInstance& plugin, float left, float right, int length, int blockSize);

/** The rendering of an impulse once the instance's room is in use: offline, where every block
    waits for the far parts of the responses (a host rendering faster than real time would
    otherwise outrun them), then back to real time. */
juce::AudioBuffer<float> renderSettledImpulse (LoadedPlugin& plugin, float left, float right, int length, double sampleRate, int blockSize);

/** Brings the prepared instance's room up to date with its parameters: it renders one impulse
    offline, which waits until every response is computed and in use, then goes back to real
    time. True when that rendering was finite and not silent. */
bool waitForResponses (LoadedPlugin& plugin, double sampleRate, int blockSize);

/** For rooms whose response lasts for seconds: pumps messages and renders a second after each
    impulse in real time until the room's tail shows in its second half. */
bool waitForLongTail (juce::AudioPluginInstance& plugin, int blockSize, double sampleRate, int timeoutMs);

double energy (const juce::AudioBuffer<float>& audio, int channel, int start, int end);

/** First sample whose magnitude reaches a tenth of the channel's peak. */
int onset (const juce::AudioBuffer<float>& audio, int channel);
