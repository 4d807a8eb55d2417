/*
 * Walks the list of editions once, saving each processor as it was constructed and again after
 * shifting its parameters. The position in the list becomes the leading byte of both seeds, which
 * the fuzzer reduces modulo its number of instances, so both programs must go through AllEditions
 * in the same order.
 */
#include "EditionTypes.h"

#include <iostream>

// Writes the fuzzer's seed corpus: each edition's saved state with its default values and with
// every parameter moved, each behind the byte that selects the edition.

namespace
{
void write (const juce::File& folder, int edition, const juce::String& name, juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    juce::MemoryOutputStream seed;
    seed.writeByte (static_cast<char> (edition));
    seed.write (state.getData(), state.getSize());
    folder.getChildFile (juce::String (edition) + "-" + name).replaceWithData (seed.getData(), seed.getDataSize());
}

template <class... Editions>
struct SeedWriter
{
    static void writeAll (const juce::File& folder)
    {
        // The comma fold runs from left to right, so the numbers follow the order of the edition
        // list.
        int edition = 0;
        (writeEdition<Editions> (folder, edition++), ...);
    }

    template <class Edition>
    static void writeEdition (const juce::File& folder, int edition)
    {
        EditionProcessor<Edition> processor;
        write (folder, edition, "defaults", processor);
        // Normalised values climb in steps of 0.04: 0.1, 0.14, 0.18 and so on. They stay below 1
        // for up to 23 parameters, the last getting 0.98.
        int i = 0;
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.1f + 0.04f * static_cast<float> (i++));
        write (folder, edition, "moved", processor);
    }
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: write_seed_states <folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    AllEditions::As<SeedWriter>::writeAll (folder);
    return 0;
}
