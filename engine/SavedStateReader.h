#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads a juce::ValueTree from a host's state bytes. JUCE's reader trusts the counts and
    sizes written in the data, so crafted bytes could make it loop for billions of steps or
    allocate gigabytes; the bytes are therefore walked first, and every count and size must fit
    in what was actually given. A parameter's value or ID that is not a finite number is
    dropped, so that the parameter takes its default. Returns an invalid tree when the data
    cannot be read. */
juce::ValueTree readStateTree (const void* data, int sizeInBytes);
