/*
 * Defines the 3D mono edition's parameters, reads them into requests for its one engine, and
 * instantiates the shared processor.
 */
#include "Mono3dEdition.h"

#include "engine/EditionProcessorImpl.h"
#include "engine/ParameterRows.h"
#include "engine/RequestReader.h"

juce::AudioProcessorValueTreeState::ParameterLayout Mono3dEdition::createParameterLayout()
{
    using namespace ParameterRows;
    return makeLayout ({ roomSizeX, roomSizeY, roomSizeZ, listenerX, listenerY, listenerZ, listenerO, sourceX, sourceY, sourceZ,
                         damping, hfDamping, stereoWidth, directLevel, reflectionsLevel, reverbType, update });
}

IrParameters Mono3dEdition::makeRequest (const juce::AudioProcessorValueTreeState& parameters, int, double sampleRate)
{
    // The source index is ignored: with one source, the three parameter names are fixed.
    return RequestReader::makeRequest3D (parameters, { "SourceX", "SourceY", "SourceZ" }, sampleRate);
}

template class EditionProcessor<Mono3dEdition>;
