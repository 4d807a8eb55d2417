/*
 * Builds a minimal audio processor around a parameter tree, so that code needing a processor and
 * its parameters can run without the plug-in. The layout is made once, in the constructor, and
 * handed to the tree, which registers the parameters with the processor. Values are then read back
 * through the tree. The audio, program and state callbacks do nothing or return fixed answers, so
 * the tree holds the object's whole state.
 */
#include "TestProcessor.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout testLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Room Size X", 1 }, "Room Size X",
                                                             juce::NormalisableRange<float> (1.0f, 10.0f, 0.01f), 3.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "HF Damping", 1 }, "HF Damping",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "ListenerO", 1 }, "ListenerO",
                                                             juce::NormalisableRange<float> (-180.0f, 180.0f, 1.0f), 0.0f));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Update", 1 }, "Update", true));
    return layout;
}
} // namespace

TestProcessor::TestProcessor()
    : tree (*this, nullptr, "Parameters", testLayout())
{
}

float TestProcessor::valueOf (const juce::String& parameterId) const
{
    // The raw value is an atomic float in the parameter's own range, not 0 to 1, and "Update"
    // reads as 1 or 0. The id must be one of the four in the layout, since the tree returns a null
    // pointer for others.
    return tree.getRawParameterValue (parameterId)->load();
}

const juce::String TestProcessor::getName() const { return "TestProcessor"; }
void TestProcessor::prepareToPlay (double, int) {}
void TestProcessor::releaseResources() {}
void TestProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double TestProcessor::getTailLengthSeconds() const { return 0.0; }
bool TestProcessor::acceptsMidi() const { return false; }
bool TestProcessor::producesMidi() const { return false; }
juce::AudioProcessorEditor* TestProcessor::createEditor() { return nullptr; }
bool TestProcessor::hasEditor() const { return false; }
// One program rather than none, because some hosts cannot cope with zero.
int TestProcessor::getNumPrograms() { return 1; }
int TestProcessor::getCurrentProgram() { return 0; }
void TestProcessor::setCurrentProgram (int) {}
const juce::String TestProcessor::getProgramName (int) { return {}; }
void TestProcessor::changeProgramName (int, const juce::String&) {}
void TestProcessor::getStateInformation (juce::MemoryBlock&) {}
void TestProcessor::setStateInformation (const void*, int) {}
