#pragma once

#include "RoomGeometry.h"

/** How one request's image-source lattice is sized and divided among the reflection workers. */
namespace LatticePlan
{
/** Reflections after which (1 - damping)^m is still at least 0.02 (-34 dB). */
int reflectionOrder (float damping) noexcept;

/** Room diagonal in metres, single precision; over the floor alone for a planar room. */
float roomDiagonal (const RoomGeometry& room) noexcept;
float roomDiagonal (const IrParameters& request) noexcept;

/** Samples for travel across `diagonals` room diagonals, one kernel and the margin for the
    images' random delay spread (1 ms unless an edition spreads them further). */
int responseLength (float diagonal, int diagonals, double sampleRate, int kernelSize, double spreadSeconds = 0.001) noexcept;

/** Whether the reflection workers leave one core to the host or take every core. */
enum class CoreShare
{
    leaveOneToHost,
    everyCore
};

/** Reflection workers for a machine, at most maxWorkers; at least one always runs, so that
    reflections are rendered on single-core machines too. */
int workerCount (int physicalCores, int maxWorkers, CoreShare share = CoreShare::leaveOneToHost) noexcept;

struct XSlice
{
    int start = 0; ///< first x index
    int end = 0;   ///< exclusive
};

/** Worker `index` of `numWorkers` covers a slice of the x indices 1 - order to order - 1;
    the last worker takes the remainder. */
XSlice slice (int index, int numWorkers, int order) noexcept;
} // namespace LatticePlan
