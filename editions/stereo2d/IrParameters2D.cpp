/*
 * Decides whether two requests describe the same response, comparing the floating-point fields
 * within a tolerance and the microphone model exactly. A true result therefore does not mean that
 * the two are bitwise identical. A field added to the struct must be added to this chain too, or a
 * change in that field alone would go unnoticed.
 */
#include "IrParameters2D.h"

#include "engine/ApproximatelyEqual.h"

bool sameRequest (const IrParameters2D& a, const IrParameters2D& b) noexcept
{
    using orvo::approximatelyEqual;

    // Field by field in declared order; the first difference decides.
    return approximatelyEqual (a.roomSizeX, b.roomSizeX)
        && approximatelyEqual (a.roomSizeY, b.roomSizeY)
        && approximatelyEqual (a.listenerX, b.listenerX)
        && approximatelyEqual (a.listenerY, b.listenerY)
        && approximatelyEqual (a.sourceX, b.sourceX)
        && approximatelyEqual (a.sourceY, b.sourceY)
        && approximatelyEqual (a.damping, b.damping)
        && approximatelyEqual (a.hfDamping, b.hfDamping)
        && a.reverbType == b.reverbType
        && approximatelyEqual (a.listenerOrientation, b.listenerOrientation)
        && approximatelyEqual (a.stereoWidth, b.stereoWidth)
        && approximatelyEqual (a.sampleRate, b.sampleRate);
}
