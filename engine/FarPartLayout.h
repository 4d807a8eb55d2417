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

/** The longest block the head is planned for. A block in real time is never this long (over a
    second at 48 kHz); offline, where every block waits for the far part, any head will do. */
inline constexpr int longestPlannedBlock = longestPartition;

/** Partitions of a level that a response of `responseLength` samples reaches into. */
int partitionsIn (const Level& level, int responseLength) noexcept;

/** The head for host blocks of up to `maximumBlockSize` samples at `sampleRate`: the end of a
    partition (the shortest head at least), such that every later partition starts at least its
    size, a block (rounded up to a power of two, at most the longest planned) and the larger of a
    block and 10 ms (at most the longest partition) into the response. */
int headLengthFor (int maximumBlockSize, double sampleRate) noexcept;

/** The longest head that headLengthFor gives, for any block and rate. */
int longestHead() noexcept;

/** The most samples the audio thread hands over or reads at once; longer blocks go in pieces. */
inline constexpr int longestPiece = 16384;

/** Samples of input the background thread can still read when it is late: the input ring. */
inline constexpr int inputCapacity = 1 << 19;

/** Positions of a level's output ring: the level writes its periods as far ahead of the input
    as its first partition beyond the head lies, and the audio thread reads up to a piece behind
    the input. */
int outputCapacity (const Level& level) noexcept;
} // namespace FarPartLayout
