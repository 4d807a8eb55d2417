/*
 * Supplies the Ambisonic edition's parameters and turns their current values into one engine
 * request per source, then instantiates the shared processor for this edition. The diffusion time
 * travels in the request's width field, from here to the encoder and the change test.
 */
#include "AmbisonicEdition.h"

#include "engine/DiagnosticLog.h"
#include "engine/EditionProcessorImpl.h"
#include "engine/ParameterRows.h"
#include "engine/RequestReader.h"

namespace
{
/** Seconds by which the images' delays are spread at random; the low end gets more travel. */
constexpr ParameterRows::Float diffusion { "Diffusion", 0.0f, 0.01f, 0.00001f, 0.5f, 0.001f };
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout AmbisonicEdition::createParameterLayout()
{
    using namespace ParameterRows;
    return makeLayout ({ roomSizeX, roomSizeY, roomSizeZ, listenerX, listenerY, listenerZ, listenerO, sourceLX, sourceLY,
                         sourceLZ, sourceRX, sourceRY, sourceRZ, damping, hfDamping, diffusion, directLevel, reflectionsLevel,
                         update });
}

IrParameters AmbisonicEdition::makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate)
{
    // The index picks the parameter set of one stereo source, so it must be 0 or 1.
    auto request = RequestReader::makeRoomRequest3D (parameters, RequestReader::stereoSources[source], sampleRate);
    // Set after the room request is built, so that this value is the one the width field ends up
    // with.
    setDiffusion (request, RequestReader::rawValue (parameters, "Diffusion"));
    return request;
}

void AmbisonicEdition::afterPreparation()
{
    orvo::logLine ("Has prepared.");
}

template class EditionProcessor<AmbisonicEdition>;
