/*
 * Decides whether two requests would give the same rendered response, so that the engine can skip
 * a calculation.
 */
#include "AmbisonicRequest.h"

#include "engine/ApproximatelyEqual.h"

// A field missing from this comparison can change without causing a new calculation, so any field
// that comes to affect the rendering must be added here. Diffusion is read through its accessor
// because it lives in the width field.
bool sameAmbisonicRequest (const IrParameters& a, const IrParameters& b) noexcept
{
    using orvo::approximatelyEqual;

    // Field by field in declared order; the first difference decides.
    return approximatelyEqual (a.roomSizeX, b.roomSizeX)
        && approximatelyEqual (a.roomSizeY, b.roomSizeY)
        && approximatelyEqual (a.roomSizeZ, b.roomSizeZ)
        && approximatelyEqual (a.listenerX, b.listenerX)
        && approximatelyEqual (a.listenerY, b.listenerY)
        && approximatelyEqual (a.listenerZ, b.listenerZ)
        && approximatelyEqual (a.sourceX, b.sourceX)
        && approximatelyEqual (a.sourceY, b.sourceY)
        && approximatelyEqual (a.sourceZ, b.sourceZ)
        && approximatelyEqual (a.damping, b.damping)
        && approximatelyEqual (a.hfDamping, b.hfDamping)
        && approximatelyEqual (diffusionOf (a), diffusionOf (b))
        && approximatelyEqual (a.sampleRate, b.sampleRate);
}
