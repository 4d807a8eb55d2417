/*
 * Supplies the parameter set and the per-channel requests of the stereo-input 3D edition, and
 * compiles EditionProcessor for it.
 */
#include "Stereo3dEdition.h"

#include "EditionProcessorImpl.h"
#include "ParameterRows.h"
#include "RequestReader.h"

juce::AudioProcessorValueTreeState::ParameterLayout Stereo3dEdition::createParameterLayout()
{
    using namespace ParameterRows;
    return makeLayout ({ roomSizeX, roomSizeY, roomSizeZ, listenerX, listenerY, listenerZ, listenerO, sourceLX, sourceLY,
                         sourceLZ, sourceRX, sourceRY, sourceRZ, damping, hfDamping, stereoWidth, directLevel, reflectionsLevel,
                         reverbType, update });
}

IrParameters Stereo3dEdition::makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate)
{
    // The index is not checked here: it must be 0 or 1, in keeping with numSources.
    return RequestReader::makeRequest3D (parameters, RequestReader::stereoSources[source], sampleRate);
}

// Pairs with the header's extern template, which stops including files from instantiating the
// class themselves.
template class EditionProcessor<Stereo3dEdition>;
