#include "MessageLoop.h"
#include "editions/ambisonic/AmbisonicEdition.h"
#include "editions/mono2d/Mono2dEdition.h"
#include "editions/mono3d/Mono3dEdition.h"
#include "editions/stereo2d/Stereo2dEdition.h"
#include "engine/Stereo3dEdition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <map>

// Draws an edition's window as the host tests show it, for them to compare with what the
// screen shows: window_snapshot <edition file name> <width> <height> <image.png> [<parameter>=<value>...]
// The room of the settings is computed first, so that the progress bars are full.

namespace
{
using Settings = std::vector<std::pair<juce::String, float>>;

template <class Edition>
juce::Image drawWindow (int width, int height, const Settings& settings)
{
    EditionProcessor<Edition> processor;
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor.apvts.getParameter (id);
        if (parameter == nullptr)
        {
            std::cerr << "no parameter " << id << "\n";
            return {};
        }
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    processor.prepareToPlay (48000.0, 512);
    // An offline block waits until every engine renders the settings' room.
    processor.setNonRealtime (true);
    juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), 512);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    processor.setNonRealtime (false);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (width, height);
    runMessageLoop (1000); // the bars and the knobs' greying follow the engines every 200 ms
    return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
}

const std::map<juce::String, std::function<juce::Image (int, int, const Settings&)>> editions {
    { "Orvo3D_stereoin", drawWindow<Stereo3dEdition> }, { "Orvo3DA_stereoin", drawWindow<AmbisonicEdition> },
    { "Orvo2D_stereoin", drawWindow<Stereo2dEdition> }, { "Orvo3D_monoin", drawWindow<Mono3dEdition> },
    { "Orvo2D_monoin", drawWindow<Mono2dEdition> },
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto edition = editions.find (argc > 4 ? argv[1] : "");
    if (edition == editions.end())
    {
        std::cerr << "usage: window_snapshot <edition file name> <width> <height> <image.png> [<parameter>=<value>...]\n";
        return 2;
    }

    Settings settings;
    for (int i = 5; i < argc; ++i)
    {
        const juce::String setting (argv[i]);
        settings.push_back ({ setting.upToLastOccurrenceOf ("=", false, false), setting.fromLastOccurrenceOf ("=", false, false).getFloatValue() });
    }

    const auto image = edition->second (juce::String (argv[2]).getIntValue(), juce::String (argv[3]).getIntValue(), settings);
    juce::File file (argv[4]);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return image.isValid() && stream.openedOk() && png.writeImageToStream (image, stream) ? 0 : 1;
}
