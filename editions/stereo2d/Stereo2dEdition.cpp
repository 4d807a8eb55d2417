/*
 * Supplies what the generic processor needs from this edition: its parameter set and a request for
 * each of its two sources. Both requests share the room, listener and damping values and differ
 * only in the source position. The processor template is instantiated here too, where its
 * implementation header is included.
 */
#include "Stereo2dEdition.h"

#include "ParameterRows2D.h"
#include "RequestReader2D.h"
#include "engine/EditionProcessorImpl.h"

juce::AudioProcessorValueTreeState::ParameterLayout Stereo2dEdition::createParameterLayout()
{
    using namespace ParameterRows;
    // The two damping rows are qualified because the unqualified names would pick the base rows,
    // with their different start and default.
    return makeLayout ({ roomSizeX, roomSizeY, listenerX, listenerY, listenerO, sourceLX, sourceLY, sourceRX, sourceRY,
                         ParameterRows2D::damping, ParameterRows2D::hfDamping, stereoWidth, directLevel, reflectionsLevel,
                         reverbType, update });
}

IrParameters2D Stereo2dEdition::makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate)
{
    // Indexed directly by `source`, so it must be 0 for left or 1 for right.
    static constexpr RequestReader2D::SourceIds sources[] = { { "SourceLX", "SourceLY" }, { "SourceRX", "SourceRY" } };
    return RequestReader2D::makeRequest (parameters, sources[source], sampleRate);
}

template class EditionProcessor<Stereo2dEdition>;
