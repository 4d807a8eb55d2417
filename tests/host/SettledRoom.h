#pragma once

#include "PluginHost.h"

/** What a rendering of the first source's impulse holds once the room is in use. */

/** Samples the first source's direct sound travels to the listener at `sampleRate`. */
int travelSamples (LoadedPlugin& plugin, double sampleRate);

/** The first source's impulse carries the room: nothing before the direct sound, which arrives
    after the travel time, the kernel's offset and up to 1 ms of random delay, then reflections. */
void expectRoom (const juce::AudioBuffer<float>& out, const HostedEdition& edition, int travel, double sampleRate);

/** What another instance with the same settings renders of an impulse on the first source, once
    its room is in use at `sampleRate`. */
juce::AudioBuffer<float> settledElsewhere (LoadedPlugin& plugin, int length, double sampleRate, int blockSize);
