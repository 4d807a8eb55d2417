/*
 * Supplies a test window and the processor it opens on. oneSourceFlatWindow() only fills in a
 * description, oneSourceLayout() declares the parameters under the same names, and createEditor()
 * hands both to the editor. No audio is computed: the progress and busy state that the editor asks
 * for are read from public members through callbacks. Saving and restoring both go through the
 * parameter tree, so what getStateInformation() writes, setStateInformation() can read back.
 */
#include "OneSourceEdition.h"

#include "editor/ReverbAudioProcessorEditor.h"

EditorDescription oneSourceFlatWindow()
{
    using namespace WindowColours;

    EditorDescription window;
    // These strings are also the parameter IDs in oneSourceLayout(), so a knob renamed here has to
    // be renamed there too.
    window.knobRow = { { "Room Size X", room }, { "Room Size Y", room }, { "Damping", damping }, { "HF Damping", damping },
                       { "Diffusion", damping } };
    window.listener.height = false;
    window.sources = { { "Source", source, false } };
    window.microphones = false;
    window.knobsHeldWhileBusy = { "Room Size X", "Room Size Y" };
    window.levelKnobsWiredAfterSources = true;
    window.width = 550;
    window.height = 480;
    return window;
}

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout oneSourceLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The ID doubles as the displayed name, and the 1 is JUCE's version hint for the parameter.
    // The third number of each range is its step.
    const auto add = [&layout] (const char* id, juce::NormalisableRange<float> range, float value)
    { layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id, range, value)); };

    add ("Room Size X", { 1.0f, 10.0f, 0.01f }, 5.0f);
    add ("Room Size Y", { 1.0f, 10.0f, 0.01f }, 4.0f);
    add ("Damping", { 0.02f, 0.99f, 0.001f }, 0.5f);
    add ("HF Damping", { 0.01f, 0.3f, 0.001f }, 0.1f);
    // The range is only 0.01 wide, so the step is much finer than the others: 0.01 / 0.00001 gives
    // 1000 steps.
    add ("Diffusion", { 0.0f, 0.01f, 0.00001f }, 0.001f);
    add ("Direct Level", { -90.0f, 6.0f, 0.1f }, 0.0f);
    add ("Reflections Level", { -90.0f, 6.0f, 0.1f }, 0.0f);
    add ("ListenerO", { -180.0f, 180.0f, 1.0f }, 0.0f);
    // The head and the source apart, so that each can be pressed.
    add ("ListenerX", { 0.01f, 0.99f, 0.01f }, 0.5f);
    add ("ListenerY", { 0.01f, 0.99f, 0.01f }, 0.3f);
    add ("SourceX", { 0.01f, 0.99f, 0.01f }, 0.5f);
    add ("SourceY", { 0.01f, 0.99f, 0.01f }, 0.8f);
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Update", 1 }, "Update", true));
    return layout;
}
} // namespace

OneSourceProcessor::OneSourceProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::mono(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", oneSourceLayout())
{
}

juce::AudioProcessorEditor* OneSourceProcessor::createEditor()
{
    // The callbacks capture this and read the members anew on each call, so a test can change them
    // while the window is open. The editor must therefore be deleted before the processor.
    return new ReverbAudioProcessorEditor (
        *this, { apvts, updateEnabled, { [this] { return engineProgress; } }, [this] { return engineBusy; } }, oneSourceFlatWindow());
}

void OneSourceProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // With false the stream overwrites the block from its start instead of appending to what the
    // host left in it.
    juce::MemoryOutputStream stream (destData, false);
    apvts.copyState().writeToStream (stream);
}

void OneSourceProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Data that does not parse gives an invalid tree, whose type does not match, so the current
    // state is kept.
    const auto tree = juce::ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
    if (tree.hasType (apvts.state.getType()))
        apvts.replaceState (tree);
}

const juce::String OneSourceProcessor::getName() const { return "OneSourceProcessor"; }
void OneSourceProcessor::prepareToPlay (double, int) {}
void OneSourceProcessor::releaseResources() {}
void OneSourceProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double OneSourceProcessor::getTailLengthSeconds() const { return 0.0; }
bool OneSourceProcessor::acceptsMidi() const { return false; }
bool OneSourceProcessor::producesMidi() const { return false; }
bool OneSourceProcessor::hasEditor() const { return true; }
// JUCE asks for at least one program even without presets, as some hosts cope badly with zero.
int OneSourceProcessor::getNumPrograms() { return 1; }
int OneSourceProcessor::getCurrentProgram() { return 0; }
void OneSourceProcessor::setCurrentProgram (int) {}
const juce::String OneSourceProcessor::getProgramName (int) { return {}; }
void OneSourceProcessor::changeProgramName (int, const juce::String&) {}
