#pragma once

#include "IrParameters.h"

/** How one request's image-source lattice is sized and divided among the reflection workers. */
namespace LatticePlan
{
/** Reflections after which (1 - damping)^m is still at least 0.02 (-34 dB). */
int reflectionOrder (float damping) noexcept;

/** Room diagonal in metres, single precision. */
float roomDiagonal (const IrParameters& request) noexcept;

/** Samples for travel across `diagonals` room diagonals, one kernel and the 1 ms jitter margin. */
int responseLength (float diagonal, int diagonals, double sampleRate, int kernelSize) noexcept;

/** Reflection workers for a machine: one core is left to the host, but at least one worker
    always runs so that reflections are rendered on single-core machines too. */
int workerCount (int physicalCores, int maxWorkers) noexcept;

struct XSlice
{
    int start = 0; ///< first x index
    int end = 0;   ///< exclusive
};

/** Worker `index` of `numWorkers` covers a slice of the x indices 1 - order to order - 1;
    the last worker takes the remainder. */
XSlice slice (int index, int numWorkers, int order) noexcept;
} // namespace LatticePlan
