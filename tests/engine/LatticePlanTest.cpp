/*
 * Pins the arithmetic that sizes a reflection calculation. Damping gives a reflection order, which
 * together with the room diagonal gives a response length in samples. The same order, split over
 * the workers, gives each its range of x indices. The tests share no state, so they can run in any
 * order.
 */
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
IrParameters room (float x, float y, float z, float damping, double sampleRate)
{
    IrParameters p;
    p.roomSizeX = x;
    p.roomSizeY = y;
    p.roomSizeZ = z;
    p.damping = damping;
    p.sampleRate = sampleRate;
    return p;
}

TEST (LatticePlan, ReflectionOrderKeepsAmplitudeAboveMinus34dB)
{
    // The order is the largest n for which (1 - damping)^n stays at or above 0.02, about -34 dB.
    // For damping 0.25, 0.75^13 is 0.0238 but 0.75^14 is 0.0178, so the order is 13.
    const std::vector<std::pair<float, int>> cases { { 0.25f, 13 }, { 0.02f, 193 }, { 0.5f, 5 }, { 0.98f, 0 }, { 0.99f, 0 } };

    for (const auto& [damping, order] : cases)
    {
        EXPECT_EQ (LatticePlan::reflectionOrder (damping), order) << "damping " << damping;
        if (order > 0)
        {
            EXPECT_GE (std::pow (1.0 - damping, order), 0.02 - 1e-6);
            EXPECT_LT (std::pow (1.0 - damping, order + 1), 0.02);
        }
    }
}

struct LengthCase
{
    double sampleRate;
    int kernel;
    int box;
    int direct;
};

TEST (LatticePlan, DefaultRoomLengths)
{
    // The rate of 0 is not used here, as responseLength takes its rate as an argument.
    const auto request = room (3.0f, 4.7f, 2.5f, 0.25f, 0.0);
    const float diagonal = LatticePlan::roomDiagonal (request);
    EXPECT_NEAR (diagonal, 6.1106f, 1e-4f);

    const int order = LatticePlan::reflectionOrder (request.damping);
    // The travel time, diagonal * orders / 340, is turned into samples and rounded up, then the
    // kernel and a thousandth of the rate are added. At 44100, 14 orders give 11097 + 128 + 44 =
    // 11269 and 2 orders give 1586 + 128 + 44 = 1758.
    for (const auto c : { LengthCase { 44100.0, 128, 11269, 1758 }, LengthCase { 48000.0, 139, 12265, 1913 } })
    {
        EXPECT_EQ (LatticePlan::responseLength (diagonal, order + 1, c.sampleRate, c.kernel), c.box) << c.sampleRate;
        EXPECT_EQ (LatticePlan::responseLength (diagonal, 2, c.sampleRate, c.kernel), c.direct) << c.sampleRate;
    }
}

TEST (LatticePlan, HeaviestRequestCoversAlmostTenSeconds)
{
    const auto request = room (10.0f, 10.0f, 10.0f, 0.02f, 96000.0);
    const int order = LatticePlan::reflectionOrder (request.damping);
    ASSERT_EQ (order, 193);

    const int length = LatticePlan::responseLength (LatticePlan::roomDiagonal (request), order + 1, 96000.0, 279);
    const double travel = std::sqrt (300.0) * 194.0 / 340.0;
    EXPECT_NEAR (travel, 9.88, 0.01);
    // Two samples of slack allow for the float rounding of the diagonal.
    EXPECT_NEAR (length, std::ceil (travel * 96000.0) + 279 + 96, 2.0);
    EXPECT_NEAR (length, 950000, 5000);
}

TEST (LatticePlan, WorkerCountLeavesOneCoreButNeverDropsToZero)
{
    // Cores minus one, held between 1 and the limit of 8.
    const std::vector<std::pair<int, int>> cases { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 9, 8 }, { 16, 8 } };
    for (const auto& [cores, workers] : cases)
        EXPECT_EQ (LatticePlan::workerCount (cores, 8), workers) << cores << " cores";
}

std::vector<LatticePlan::XSlice> slices (int workers, int order)
{
    std::vector<LatticePlan::XSlice> result;
    for (int i = 0; i < workers; ++i)
        result.push_back (LatticePlan::slice (i, workers, order));
    return result;
}

TEST (LatticePlan, SlicesCoverTheXIndicesWithoutGapOrOverlap)
{
    // Order 13 spans x from -12 to 12, 25 indices with end exclusive. Each worker gets 25 / 7 = 3,
    // and the last also takes the 4 left over.
    const auto s = slices (7, 13);
    const std::vector<std::pair<int, int>> expected { { -12, -9 }, { -9, -6 }, { -6, -3 }, { -3, 0 },
                                                      { 0, 3 },    { 3, 6 },   { 6, 13 } };
    ASSERT_EQ (s.size(), expected.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        EXPECT_EQ (s[i].start, expected[i].first) << "worker " << i;
        EXPECT_EQ (s[i].end, expected[i].second) << "worker " << i;
    }
}

TEST (LatticePlan, NarrowLatticeGoesToTheLastWorker)
{
    // Three indices over seven workers divide to 0 each, so the remainder is the whole range.
    const auto s = slices (7, 2);
    for (size_t i = 0; i + 1 < s.size(); ++i)
        EXPECT_EQ (s[i].start, s[i].end) << "worker " << i << " should be empty";
    EXPECT_EQ (s.back().start, -1);
    EXPECT_EQ (s.back().end, 2);
}

TEST (LatticePlan, OneWorkerTakesEverything)
{
    const auto s = slices (1, 13);
    EXPECT_EQ (s[0].start, -12);
    EXPECT_EQ (s[0].end, 13);
}

TEST (LatticePlan, OrderZeroLeavesEveryWorkerEmpty)
{
    // With order 0 the range from 1 - order to order runs from 1 to 0, so start may lie past end,
    // not just equal it.
    for (const auto& s : slices (7, 0))
        EXPECT_GE (s.start, s.end);
}
} // namespace
