/*
 * Renders a stereo input as two sources in one room: each input channel feeds its own BoxRoomIR,
 * and the two stereo results are summed. Audio passes through processBlock, which splits it into
 * chunks that renderChunk processes in place. Separately, a timer turns the parameters into one
 * request per engine and starts the calculation. Preparation and timer ticks share processSpec and
 * the engines, so both hold preparationLock; the audio path doesn't take it. The two level
 * parameters bypass the requests and act directly on the next chunk.
 */
#include "ReverbAudioProcessor.h"

#include "DiagnosticLog.h"
#include "editor/ReverbAudioProcessorEditor.h"
#include "editor/Stereo3dWindow.h"
#include "SavedStateReader.h"

namespace
{
constexpr int tickIntervalMs = 200;
} // namespace

ReverbAudioProcessor::ReverbAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout())
{
    // Keeps the pointers to the atomic values, so that the audio thread needs no lookup by name
    // for each chunk.
    directLevel = apvts.getRawParameterValue ("Direct Level");
    reflectionsLevel = apvts.getRawParameterValue ("Reflections Level");
    startTimer (tickIntervalMs);
}

ReverbAudioProcessor::~ReverbAudioProcessor()
{
    // No tick may reach the members while they are being destroyed.
    stopTimer();
}

const juce::String ReverbAudioProcessor::getName() const { return "Orvo3D stereo in"; }

void ReverbAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Keeps a timer tick from starting a calculation while the spec and the engines change; a tick
    // already running is waited for.
    const std::lock_guard<std::mutex> lock (preparationLock);

    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = static_cast<juce::uint32> (samplesPerBlock);
    processSpec.numChannels = static_cast<juce::uint32> (getTotalNumOutputChannels());

    // Sized here so that the audio thread never allocates.
    rightInput.setSize (2, samplesPerBlock);

    roomIRL.initialize();
    roomIRR.initialize();
    roomIRL.prepare (processSpec);
    roomIRR.prepare (processSpec);
}

void ReverbAudioProcessor::releaseResources() {}

void ReverbAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int maxBlock = static_cast<int> (processSpec.maximumBlockSize);
    // Without a prepared block size the loop below could not advance, so the block is silenced
    // instead.
    if (maxBlock <= 0)
    {
        buffer.clear();
        return;
    }

    // A host that exceeds the block size it promised gets its block rendered in pieces.
    const int numSamples = buffer.getNumSamples();
    // With a maximum of 512, a block of 1200 samples becomes chunks of 512, 512 and 176. No chunk
    // outgrows the space prepareToPlay gave rightInput.
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        // Refers to the host's memory without copying, so what renderChunk writes lands directly
        // in the output.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), 2, start, std::min (maxBlock, numSamples - start));
        renderChunk (chunk);
    }
}

void ReverbAudioProcessor::renderChunk (juce::AudioBuffer<float>& chunk)
{
    const int n = chunk.getNumSamples();

    // The copy must come first: the right input would be lost once channel 1 of the chunk is
    // overwritten below. Passing true reuses the memory already allocated.
    rightInput.makeCopyOf (chunk, true);
    // From here rightInput holds the right input on both channels, and chunk the left input on
    // both.
    rightInput.copyFrom (0, 0, rightInput, 1, 0, n);
    chunk.copyFrom (1, 0, chunk, 0, 0, n);

    // Converts decibels to a linear factor: 0 dB gives 1, -20 dB gives 0.1. Both engines get the
    // same pair of levels.
    roomIRL.directGain = juce::Decibels::decibelsToGain (directLevel->load());
    roomIRL.reflectionsGain = juce::Decibels::decibelsToGain (reflectionsLevel->load());
    roomIRR.directGain = juce::Decibels::decibelsToGain (directLevel->load());
    roomIRR.reflectionsGain = juce::Decibels::decibelsToGain (reflectionsLevel->load());

    roomIRL.process (chunk);
    roomIRR.process (rightInput);

    // Both engines have rendered in place, so adding matching output channels mixes the two
    // sources.
    chunk.addFrom (0, 0, rightInput, 0, 0, n);
    chunk.addFrom (1, 0, rightInput, 1, 0, n);
}

double ReverbAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ReverbAudioProcessor::acceptsMidi() const { return false; }
bool ReverbAudioProcessor::producesMidi() const { return false; }
bool ReverbAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* ReverbAudioProcessor::createEditor()
{
    // The progress callbacks are in the order left, right; the last callback reports a calculation
    // as long as either engine is busy.
    EditorBinding binding { apvts,
                            updateEnabled,
                            { [this] { return roomIRL.getProgress(); }, [this] { return roomIRR.getProgress(); } },
                            [this] { return roomIRL.isCalculating() || roomIRR.isCalculating(); } };
    return new ReverbAudioProcessorEditor (*this, std::move (binding), stereo3dWindow());
}

bool ReverbAudioProcessor::hasEditor() const { return true; }
int ReverbAudioProcessor::getNumPrograms() { return 1; }
int ReverbAudioProcessor::getCurrentProgram() { return 0; }
void ReverbAudioProcessor::setCurrentProgram (int) {}
const juce::String ReverbAudioProcessor::getProgramName (int) { return {}; }
void ReverbAudioProcessor::changeProgramName (int, const juce::String&) {}

void ReverbAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream stream (destData, true);
    apvts.copyState().writeToStream (stream);
}

void ReverbAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Data that yields no valid tree leaves the current parameters untouched.
    const auto tree = readStateTree (data, sizeInBytes);
    if (tree.isValid())
        apvts.replaceState (tree);
}

bool ReverbAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo();
}

void ReverbAudioProcessor::timerCallback()
{
    // While updates are off, parameter changes don't reach the engines; the first tick after
    // switching on sends the values of that moment, not those in between.
    if (! updateEnabled)
        return;

    // Held across both requests, so that left and right are made for the same sample rate.
    const std::lock_guard<std::mutex> lock (preparationLock);
    setIrLoaderL();
    setIrLoaderR();
}

float ReverbAudioProcessor::parameterValue (const char* id) const
{
    return apvts.getRawParameterValue (id)->load();
}

IrParameters ReverbAudioProcessor::makeRequest (const char* sourceX, const char* sourceY, const char* sourceZ) const
{
    IrParameters request;
    request.roomSizeX = parameterValue ("Room Size X");
    request.roomSizeY = parameterValue ("Room Size Y");
    request.roomSizeZ = parameterValue ("Room Size Z");
    // Positions are stored as fractions and scaled by the room size read above, so resizing the
    // room moves listener and sources in proportion: 0.5 stays in the middle.
    request.listenerX = parameterValue ("ListenerX") * request.roomSizeX;
    request.listenerY = parameterValue ("ListenerY") * request.roomSizeY;
    request.listenerZ = parameterValue ("ListenerZ") * request.roomSizeZ;
    request.sourceX = parameterValue (sourceX) * request.roomSizeX;
    request.sourceY = parameterValue (sourceY) * request.roomSizeY;
    request.sourceZ = parameterValue (sourceZ) * request.roomSizeZ;
    request.damping = parameterValue ("Damping");
    request.hfDamping = parameterValue ("HF Damping");
    request.reverbType = static_cast<int32_t> (parameterValue ("Reverb type"));
    request.listenerOrientation = parameterValue ("ListenerO");
    request.stereoWidth = parameterValue ("Stereo Width");
    // The rate of the latest prepareToPlay, so a tick after a rate change requests responses at
    // the new rate.
    request.sampleRate = processSpec.sampleRate;
    return request;
}

void ReverbAudioProcessor::setIrLoaderL()
{
    setIrLoader (roomIRL, "L", { "SourceLX", "SourceLY", "SourceLZ" });
}

void ReverbAudioProcessor::setIrLoaderR()
{
    setIrLoader (roomIRR, "R", { "SourceRX", "SourceRY", "SourceRZ" });
}

// Shared by both sides, which differ only in the engine, the log label and the source's parameter
// IDs, given in the order x, y, z.
void ReverbAudioProcessor::setIrLoader (BoxRoomIR& engine, const char* side, const std::array<const char*, 3>& source)
{
    orvo::logLine ("In setIrLoader ", side);
    orvo::logLine ("Set parameters");
    const auto request = makeRequest (source[0], source[1], source[2]);
    orvo::logLine ("Start roomIR", side, ".calculate in setIrLoader", side);
    engine.calculate (request);
    orvo::logLine ("Finished");
}
