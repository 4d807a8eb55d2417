#pragma once

/** A host's sample rate and block size, as the process benchmarks run them. */
struct HostBlocks
{
    const char* name;
    double sampleRate;
    int blockSize;
};

// The two at 96 kHz follow each other, so that one calculation of a room serves both.
inline constexpr HostBlocks hostBlocks[] = { { "48k/512", 48000.0, 512 }, { "96k/256", 96000.0, 256 }, { "96k/1024", 96000.0, 1024 } };

/** The shortest blocks at the highest rate: the most work per block against its duration. */
inline constexpr const HostBlocks& hardestHost = hostBlocks[1];
