/*
 * Checks the arithmetic that splits a long impulse response into a head and levels of growing
 * partitions. The tests pin how the levels join, how many partitions of each level a response
 * length takes, and which head length suits a block size and sample rate. They share only the
 * constant level table, so they can run in any order.
 */
#include "CaseName.h"
#include "engine/FarPartLayout.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace
{
using FarPartLayout::levels;

TEST (FarPartLayout, LevelsFollowOneAnotherEachTwoPartitionsIntoTheResponse)
{
    EXPECT_EQ (FarPartLayout::shortestHead, 4096);
    for (size_t i = 0; i < levels.size(); ++i)
    {
        EXPECT_EQ (levels[i].firstOffset, 2 * levels[i].partitionSize) << "level " << i;
        if (i + 1 < levels.size())
        {
            // A level ends exactly where the next begins; otherwise samples would be left out or
            // rendered twice. The first level spans 4096 + 6 * 2048 = 16,384, which is two
            // partitions of 8192.
            EXPECT_EQ (levels[i].firstOffset + levels[i].maxPartitions * levels[i].partitionSize, levels[i + 1].firstOffset) << "level " << i;
        }
    }
    EXPECT_EQ (levels.back().maxPartitions, 0) << "the last level takes the rest";
}

struct PartitionCase
{
    const char* name;
    int responseLength;
    // Indexed like the level table, so it needs an entry for each level.
    int partitions[4];
};

class Partitions : public ::testing::TestWithParam<PartitionCase> {};

TEST_P (Partitions, CoverTheResponseBeyondTheShortestHead)
{
    const auto& c = GetParam();
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ (FarPartLayout::partitionsIn (levels[i], c.responseLength), c.partitions[i]) << "level " << i;
}

// A partly filled partition counts as a whole one: 12,000 samples reach 7904 past offset 4096,
// which takes four partitions of 2048.
INSTANTIATE_TEST_SUITE_P (Responses, Partitions,
                          ::testing::Values (PartitionCase { "within_the_head", 4096, { 0, 0, 0, 0 } },
                                             PartitionCase { "one_sample_beyond", 4097, { 1, 0, 0, 0 } },
                                             PartitionCase { "default_room", 12'000, { 4, 0, 0, 0 } },
                                             PartitionCase { "end_of_the_second_level", 65'536, { 6, 6, 0, 0 } },
                                             PartitionCase { "end_of_the_third_level", 131'072, { 6, 6, 2, 0 } },
                                             PartitionCase { "heaviest_3D", 950'000, { 6, 6, 2, 13 } },
                                             PartitionCase { "heaviest_2D", 3'100'000, { 6, 6, 2, 46 } }),
                          CaseName());

struct HeadCase
{
    const char* name;
    int blockSize;
    double sampleRate;
    int head;
};

class HeadLength : public ::testing::TestWithParam<HeadCase> {};

TEST_P (HeadLength, LeavesEveryLaterPartitionABlockAndTenMillisecondsToSpare)
{
    const auto& c = GetParam();
    const int head = FarPartLayout::headLengthFor (c.blockSize, c.sampleRate);
    EXPECT_EQ (head, c.head);

    const int block = juce::nextPowerOfTwo (c.blockSize);
    const int spare = std::max (block, static_cast<int> (std::ceil (0.01 * c.sampleRate)));
    bool atBoundary = head == FarPartLayout::shortestHead;
    // The last level has no limit of its own, so its first 64 partitions stand for the rest.
    for (const auto& level : levels)
        for (int j = 0; j < (level.maxPartitions > 0 ? level.maxPartitions : 64); ++j)
        {
            const int offset = level.firstOffset + j * level.partitionSize;
            atBoundary = atBoundary || offset + level.partitionSize == head;
            if (offset >= head)
            {
                // A partition's input is complete only one partition length after it began, and a
                // block is then needed at once. At 192 kHz with blocks of 256, offset 4096 leaves
                // 4096 - 2048 - 256 = 1792, short of the 1920 to spare, so the head grows to 6144.
                EXPECT_GE (offset - level.partitionSize - block, spare) << "partition at " << offset;
            }
        }
    EXPECT_TRUE (atBoundary) << "the head ends where a partition ends";
}

INSTANTIATE_TEST_SUITE_P (Hosts, HeadLength,
                          ::testing::Values (HeadCase { "one_48k", 1, 48000.0, 4096 }, HeadCase { "b441_44k", 441, 44100.0, 4096 },
                                             HeadCase { "b512_48k", 512, 48000.0, 4096 }, HeadCase { "b256_96k", 256, 96000.0, 4096 },
                                             HeadCase { "b1024_96k", 1024, 96000.0, 4096 }, HeadCase { "b256_192k", 256, 192000.0, 6144 },
                                             HeadCase { "b2048_48k", 2048, 48000.0, 6144 }, HeadCase { "b4096_48k", 4096, 48000.0, 10240 },
                                             HeadCase { "b8192_48k", 8192, 48000.0, 24576 },
                                             HeadCase { "b65536_48k", 65536, 48000.0, 196608 }),
                          CaseName());
} // namespace
