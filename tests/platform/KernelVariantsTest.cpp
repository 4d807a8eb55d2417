/*
 * Checks that the processor's best set of hot loops is chosen, and that each set computes what
 * plain scalar code does. The parameterised tests take a set through a function pointer, feed it
 * seeded noise and compare the result with a reference built in the test. A set that the processor
 * cannot run is given as null, and its tests are skipped. Results may differ by round-off, because
 * vector code may group or fuse its operations differently.
 */
#include "CaseName.h"
#include "engine/KernelVariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
bool processorHasAvx2()
{
    // Fills in the processor data that the next call reads. That call returns an int that is
    // merely nonzero on success, so the conversion to bool matters for the comparison in the test.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

TEST (HotLoops, UseTheAvx2VariantWhereTheProcessorHasIt)
{
    const bool avx2 = processorHasAvx2();
    EXPECT_EQ (KernelMath::avx2Loops() != nullptr, avx2);
    // Compares addresses, so chosenLoops must return a reference to the shared set itself, not to
    // a copy.
    EXPECT_EQ (&KernelMath::chosenLoops(), avx2 ? KernelMath::avx2Loops() : &KernelMath::baselineLoops());
}

// Holds a function rather than the set, so that it is asked for when a test runs and can answer
// null there.
struct Variant
{
    const char* name;
    const KernelMath::HotLoops* (*loops)();
};

const Variant variants[] = {
    { "baseline", [] { return &KernelMath::baselineLoops(); } },
    { "AVX2", [] { return KernelMath::avx2Loops(); } },
};

// A fixed seed gives the same samples on each run, so a failure can be repeated; different seeds
// keep inputs and outputs unrelated.
std::vector<float> noise (int size, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    std::vector<float> samples (static_cast<size_t> (size));
    for (auto& sample : samples)
        sample = value (generator);
    return samples;
}

void expectClose (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // The sizes must match before the loop indexes both. The tolerance is absolute near zero and
    // relative for large values: 1e-5 at 0, 3e-5 at 2. An assertion here leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR (actual[i], expected[i], 1e-5f * (1.0f + std::abs (expected[i]))) << what << " at " << i;
}

class HotLoopVariant : public ::testing::TestWithParam<Variant> {};

// The renderers' kernel lengths and the remainders of eight-sample blocks around them.
const int sizes[] = { 0, 1, 7, 8, 9, 31, 128, 139, 256, 279 };

TEST_P (HotLoopVariant, AddsAsPlainLoopsDo)
{
    const auto* loops = GetParam().loops();
    if (loops == nullptr)
        GTEST_SKIP() << "this processor has no " << GetParam().name;

    for (const int size : sizes)
    {
        SCOPED_TRACE (size);
        const auto source = noise (size, 1);
        // The gains cover both signs, a value above one, and zero, whose destination must come out
        // unchanged.
        const float gains[4] { 0.5f, -0.25f, 2.0f, 0.0f };

        // The destination starts as noise rather than zeros, so a loop that overwrote instead of
        // adding would be noticed.
        auto one = noise (size, 2);
        auto expectedOne = one;
        for (int j = 0; j < size; ++j)
            expectedOne[static_cast<size_t> (j)] += 0.75f * source[static_cast<size_t> (j)];
        loops->addScaled (one.data(), source.data(), 0.75f, size);
        expectClose (one, expectedOne, "addScaled");

        std::vector<std::vector<float>> four, expectedFour;
        for (unsigned c = 0; c < 4; ++c)
        {
            four.push_back (noise (size, 3 + c));
            expectedFour.push_back (four.back());
            for (int j = 0; j < size; ++j)
                expectedFour[c][static_cast<size_t> (j)] += gains[c] * source[static_cast<size_t> (j)];
        }
        float* const destinations[4] { four[0].data(), four[1].data(), four[2].data(), four[3].data() };
        loops->addScaledToFour (source.data(), size, destinations, gains);
        for (unsigned c = 0; c < 4; ++c)
            expectClose (four[c], expectedFour[c], "addScaledToFour");
    }
}

TEST_P (HotLoopVariant, LowPassesPairsAsTheOnePoleFilterDoes)
{
    const auto* loops = GetParam().loops();
    if (loops == nullptr)
        GTEST_SKIP() << "this processor has no " << GetParam().name;

    const float pole = KernelMath::hfDampingPole (48000, 0.1f, 7);
    // One filter serves every size, so each call has to start afresh, as applyOnePole does for its
    // reference.
    const auto filter = KernelMath::makeOnePoleBlock (pole);
    for (const int size : sizes)
    {
        SCOPED_TRACE (size);
        const auto left = noise (size, 11), right = noise (size, 12);
        auto leftOut = noise (size, 13), rightOut = noise (size, 14);

        // The reference works in two steps, filtering into scratch buffers and then adding at half
        // gain, where the loop under test does both channels in one pass. Lengths such as 139,
        // seventeen blocks of eight and three samples more, show whether the filter carries on
        // correctly into the remainder.
        std::vector<float> filteredLeft (static_cast<size_t> (size)), filteredRight (static_cast<size_t> (size));
        KernelMath::applyOnePole (left.data(), filteredLeft.data(), size, pole);
        KernelMath::applyOnePole (right.data(), filteredRight.data(), size, pole);
        auto expectedLeft = leftOut, expectedRight = rightOut;
        for (size_t j = 0; j < static_cast<size_t> (size); ++j)
        {
            expectedLeft[j] += 0.5f * filteredLeft[j];
            expectedRight[j] += 0.5f * filteredRight[j];
        }

        loops->lowPassAndAddPair (filter, left.data(), right.data(), size, 0.5f, leftOut.data(), rightOut.data());
        expectClose (leftOut, expectedLeft, "left");
        expectClose (rightOut, expectedRight, "right");
    }
}

INSTANTIATE_TEST_SUITE_P (InstructionSets, HotLoopVariant, ::testing::ValuesIn (variants), CaseName());
} // namespace
