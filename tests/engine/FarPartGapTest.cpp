#include "engine/FarPartInput.h"
#include "engine/FarPartLayout.h"
#include "engine/PreparedResponse.h"
#include "engine/RealFft.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
constexpr int head = FarPartLayout::shortestHead;
constexpr int rampLength = 48;
constexpr int block = 256;

/** A response whose far part lies in the first level (the shortest partitions) and in the
    third, constant in each: fed a constant input, each level settles at a level of its own, so
    the output shows how much of each is heard. */
juce::AudioBuffer<float> twoLevelResponse()
{
    juce::AudioBuffer<float> response (2, 80'000);
    response.clear();
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = head; i < 12'000; ++i)
            response.setSample (channel, i, 1e-4f); // the first level: 0.7904 in all
        for (int i = 66'000; i < 80'000; ++i)
            response.setSample (channel, i, 2e-5f); // the third: 0.28 in all
    }
    return response;
}

/** The background thread's work done by hand, level by level, before each block. */
class HandDrivenFarPart
{
public:
    explicit HandDrivenFarPart (const juce::AudioBuffer<float>& response)
        : prepared (PreparedResponse::build (response, 48000.0, [] { return false; }))
    {
        for (size_t level = 0; level < ffts.size(); ++level)
            ffts[level] = std::make_unique<RealFft> (2 * FarPartLayout::levels[level].partitionSize);
        input.reset (0);
        prepared->copyHead (head);
        prepared->restart (0, rampLength);
    }

    /** One block of a constant input; the first level is left undone while `firstLevelStalls`.
        Returns the far part's output and whether the block was heard whole. */
    std::pair<std::array<float, block>, bool> play (bool firstLevelStalls)
    {
        std::array<float, block> ones;
        ones.fill (1.0f);
        const auto position = input.getPosition();
        input.push (ones.data(), block);
        for (size_t level = firstLevelStalls ? 1 : 0; level < prepared->getNumLevels(); ++level)
            while (prepared->step (level, input, position, *ffts[level], scratch.data()))
                prepared->publish (level);

        std::array<float, block> left {}, right {};
        float* channels[] = { left.data(), right.data() };
        const bool whole = prepared->addFarPart (channels, position, block, nullptr);
        return { left, whole };
    }

private:
    FarPartInput input;
    std::unique_ptr<PreparedResponse> prepared;
    std::array<std::unique_ptr<RealFft>, FarPartLayout::levels.size()> ffts;
    AlignedFloats scratch { 2 * FarPartLayout::longestPartition };
};

TEST (FarPartGap, OnlyTheLateLevelIsLostWithRampsAtTheEdgesOfItsGap)
{
    HandDrivenFarPart farPart (twoLevelResponse());
    constexpr float firstLevel = 7'904 * 1e-4f, thirdLevel = 14'000 * 2e-5f;
    // The first level's output was ready a few periods ahead when it stalls: its gap begins
    // up to 16 blocks later.
    constexpr int settled = 90'000 / block, stallFrom = settled + 10, stallTo = stallFrom + 80, end = stallTo + 40;

    float previous = 0.0f, steepest = 0.0f, leastDuringGap = 1e9f, mostDuringGap = 0.0f;
    int missed = 0;
    for (int b = 0; b < end; ++b)
    {
        const auto [output, whole] = farPart.play (b >= stallFrom && b < stallTo);
        missed += whole ? 0 : 1;
        for (const float sample : output)
        {
            if (b > settled)
                steepest = std::max (steepest, std::abs (sample - previous));
            previous = sample;
        }
        if (b == settled)
            EXPECT_NEAR (output.back(), firstLevel + thirdLevel, 1e-4f) << "both levels heard before the stall";
        if (b > stallFrom + 20 && b < stallTo)
        {
            leastDuringGap = std::min (leastDuringGap, *std::min_element (output.begin(), output.end()));
            mostDuringGap = std::max (mostDuringGap, *std::max_element (output.begin(), output.end()));
        }
        if (b == end - 1)
            EXPECT_NEAR (output.back(), firstLevel + thirdLevel, 1e-4f) << "both again after it";
    }

    EXPECT_NEAR (leastDuringGap, thirdLevel, 1e-4f) << "the level that was ready is still heard";
    EXPECT_NEAR (mostDuringGap, thirdLevel, 1e-4f) << "and nothing of the late one";
    EXPECT_LE (steepest, firstLevel / rampLength + 1e-5f) << "no step steeper than the ramp";
    EXPECT_GT (missed, 0);
    EXPECT_LT (missed, stallTo - stallFrom) << "counted while the level was late, not after";
}
} // namespace
