#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

/** What the window needs of its processor, whatever the edition: the parameter tree its
    controls bind to, the flag that holds requests back while the user drags, and each
    engine's progress and busy state. The window uses all of it on the message thread. */
struct EditorBinding
{
    juce::AudioProcessorValueTreeState& parameters;
    /** The processor's update flag: cleared at the start of every drag, set to the "Update"
        toggle's state at its end and at every change of the toggle. Atomic, as an offline
        render reads it on the audio thread. */
    std::atomic<bool>& updateEnabled;
    /** One per engine, in the order left, right (or the single engine): its progress between
        0 and 1, where 1 means that nothing is being computed. One bar is shown for each. */
    std::vector<std::function<float()>> engineProgress;
    /** True while any engine is computing a response. */
    std::function<bool()> anyEngineCalculating;
};
