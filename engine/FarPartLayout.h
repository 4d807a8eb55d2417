#pragma once

#include <array>
#include <cstdint>

/** How a response is cut between JUCE's convolution on the audio thread (the head) and the
    background thread (the far part). The far part is cut into partitions that grow with their
    distance from the start: each level of partitions of size P starts 2 P into the response, so
    that its output for a stretch of P samples needs only input that arrived at least one
    period earlier, which is the time the background thread has to deliver it.

    The partitions lie at fixed offsets, whatever the host's block: a response is cut once. The
    block and the rate decide only how long the head is, so that every partition the far part
    renders leaves the background thread a block, and at least 10 ms, to spare. */
namespace FarPartLayout
{
struct Level
{
    int partitionSize;
    int firstOffset;
    int maxPartitions; ///< 0: as many as the response needs
};

inline constexpr std::array<Level, 4> levels { { { 2048, 4096, 6 }, { 8192, 16384, 6 }, { 32768, 65536, 2 }, { 65536, 131072, 0 } } };

/** The shortest head: where the far part's first partition begins. */
inline constexpr int shortestHead = levels.front().firstOffset;

inline constexpr int longestPartition = levels.back().partitionSize;

/** Partitions of a level that a response of `responseLength` samples reaches into. */
int partitionsIn (const Level& level, int responseLength) noexcept;

/** The head for host blocks of up to `maximumBlockSize` samples at `sampleRate`: the end of a
    partition (the shortest head at least), such that every later partition starts at least its
    size, a block (rounded up to a power of two) and the larger of a block and 10 ms into the
    response. */
int headLengthFor (int maximumBlockSize, double sampleRate) noexcept;

/** The most samples the audio thread hands over or reads at once; longer blocks go in pieces. */
inline constexpr int longestPiece = 16384;

/** Samples of input the background thread can still read when it is late: the input ring. */
inline constexpr int inputCapacity = 1 << 19;

/** Positions of output that the background thread writes ahead of the audio thread. */
inline constexpr int outputCapacity = 4 * longestPartition;
} // namespace FarPartLayout
