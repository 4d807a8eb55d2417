/*
 * Sizes one request's lattice: damping gives the reflection order, the room diagonal feeds the
 * response length, and slices share the x indices among the workers without gap or overlap.
 */
#include "LatticePlan.h"

#include <algorithm>
#include <cmath>

namespace LatticePlan
{
int reflectionOrder (float damping) noexcept
{
    // Damping must lie strictly between 0 and 1. A damping of 0.25 gives about 13.6, truncated to
    // 13.
    return static_cast<int> (std::log10 (0.02) / std::log10 (1.0f - damping));
}

float roomDiagonal (const RoomGeometry& room) noexcept
{
    return std::sqrt (room.sizeX * room.sizeX + room.sizeY * room.sizeY + room.sizeZ * room.sizeZ);
}

float roomDiagonal (const IrParameters& request) noexcept { return roomDiagonal (geometryOf (request)); }

int responseLength (float diagonal, int diagonals, double sampleRate, int kernelSize, double spreadSeconds) noexcept
{
    const float travelSeconds = diagonal * static_cast<float> (diagonals) / 340.0f;
    return static_cast<int> (std::ceil (static_cast<double> (travelSeconds) * sampleRate)
                             + kernelSize + std::trunc (sampleRate * spreadSeconds));
}

int workerCount (int physicalCores, int maxWorkers, CoreShare share) noexcept
{
    const int cores = share == CoreShare::leaveOneToHost ? physicalCores - 1 : physicalCores;
    return std::clamp (cores, 1, maxWorkers);
}

XSlice slice (int index, int numWorkers, int order) noexcept
{
    // Order 13 with 8 workers gives width 3: worker 0 covers -12 to -10, worker 7 covers 9 to 12.
    const int width = static_cast<int> (std::floor (2.0f * static_cast<float> (order) / static_cast<float> (numWorkers)));
    const int start = 1 - order + index * width;
    return { start, index == numWorkers - 1 ? order : start + width };
}
} // namespace LatticePlan
