// The edition's own processor header, chosen by its settings block.
#include ORVO_PROCESSOR_HEADER

// JUCE's plug-in clients create every instance of the edition they are built for through this.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ReverbAudioProcessor();
}
