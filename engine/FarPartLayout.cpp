#include "FarPartLayout.h"

#include <algorithm>
#include <cmath>

namespace FarPartLayout
{
namespace
{
/** What the background thread's scheduling may take at most, on a loaded machine. */
constexpr double spareSeconds = 0.01;
} // namespace

int partitionsIn (const Level& level, int responseLength) noexcept
{
    const int beyond = responseLength - level.firstOffset;
    if (beyond <= 0)
        return 0;
    const int needed = (beyond + level.partitionSize - 1) / level.partitionSize;
    return level.maxPartitions > 0 ? std::min (needed, level.maxPartitions) : needed;
}

int headLengthFor (int maximumBlockSize, double sampleRate) noexcept
{
    int block = 1;
    while (block < std::min (maximumBlockSize, longestPlannedBlock))
        block *= 2;
    const int spare = std::max (block, std::min (static_cast<int> (std::ceil (spareSeconds * sampleRate)), longestPartition));

    // The background thread has a partition's output ready a period, a block and what is to
    // spare before its offset in the response, or it is late. The last level's offsets grow
    // faster than its partitions, so the search ends there.
    int head = shortestHead;
    for (const auto& level : levels)
    {
        for (int j = 0; level.maxPartitions == 0 || j < level.maxPartitions; ++j)
        {
            const int offset = level.firstOffset + j * level.partitionSize;
            if (offset - level.partitionSize - block >= spare)
                break;
            head = std::max (head, offset + level.partitionSize);
        }
    }
    return head;
}

int longestHead() noexcept { return headLengthFor (longestPlannedBlock, 0.0); }

int outputCapacity (const Level& level) noexcept
{
    // The farthest first partition beyond any head: the level's last, or past the longest head.
    const int farthest = level.maxPartitions > 0 ? level.firstOffset + (level.maxPartitions - 1) * level.partitionSize
                                                 : std::max (level.firstOffset, longestHead());
    int capacity = 1;
    while (capacity < farthest + longestPiece)
        capacity *= 2;
    return capacity;
}
} // namespace FarPartLayout
