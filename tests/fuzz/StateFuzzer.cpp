#include "EditionTypes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Feeds arbitrary bytes to every edition's setStateInformation, as a host would with a corrupt
// or crafted project. The first byte picks the edition, the rest is the state.

namespace
{
juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

/** Stops the run unless every parameter's value is finite and within its range. */
void checkValues (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float value = ranged->convertFrom0to1 (ranged->getValue());
        const auto& range = ranged->getNormalisableRange();
        if (! std::isfinite (value) || value < range.start || value > range.end)
            std::abort();
    }
}

/** One long-lived instance per edition (construction starts engines and a timer, far too slow
    to repeat for every input), with its default state, which every input starts from. */
template <class... Editions>
struct Instances
{
    Instances()
    {
        (processors.push_back (std::make_unique<EditionProcessor<Editions>>()), ...);
        for (auto& processor : processors)
            defaults.push_back (stateOf (*processor));
    }

    std::vector<std::unique_ptr<juce::AudioProcessor>> processors;
    std::vector<juce::MemoryBlock> defaults;
};

juce::AudioProcessor& freshInstanceFor (std::uint8_t selector)
{
    // Never destroyed: libFuzzer ends the process with exit(), and JUCE must outlive the instances.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto& instances = *new AllEditions::As<Instances>();
    juce::ignoreUnused (juce);
    const auto index = selector % instances.processors.size();
    auto& processor = *instances.processors[index];
    const auto& defaults = instances.defaults[index];
    processor.setStateInformation (defaults.getData(), static_cast<int> (defaults.getSize()));
    return processor;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 1 << 20)
        return 0;

    auto& processor = freshInstanceFor (data[0]);
    processor.setStateInformation (data + 1, static_cast<int> (size - 1));

    // Whatever was loaded, every parameter holds a value it can hold, also after the state
    // saved next has been loaded again.
    checkValues (processor);
    const auto saved = stateOf (processor);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    checkValues (processor);
    return 0;
}
