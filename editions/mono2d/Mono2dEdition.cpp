/*
 * Defines the 2D mono edition's parameters and builds its requests with the 2D reader shared with
 * the stereo edition, then instantiates the processor.
 */
#include "Mono2dEdition.h"

#include "editions/stereo2d/ParameterRows2D.h"
#include "editions/stereo2d/RequestReader2D.h"
#include "engine/EditionProcessorImpl.h"

juce::AudioProcessorValueTreeState::ParameterLayout Mono2dEdition::createParameterLayout()
{
    using namespace ParameterRows;
    // Only the default of the shared 2D damping row is replaced, by 0.05.
    return makeLayout ({ roomSizeX, roomSizeY, listenerX, listenerY, listenerO, sourceX, sourceY,
                         ParameterRows2D::damping.withDefault (0.05f), ParameterRows2D::hfDamping, stereoWidth, directLevel,
                         reflectionsLevel, reverbType, update });
}

IrParameters2D Mono2dEdition::makeRequest (const juce::AudioProcessorValueTreeState& parameters, int, double sampleRate)
{
    // The source index goes unused, as the edition has a single source.
    return RequestReader2D::makeRequest (parameters, { "SourceX", "SourceY" }, sampleRate);
}

template class EditionProcessor<Mono2dEdition>;
