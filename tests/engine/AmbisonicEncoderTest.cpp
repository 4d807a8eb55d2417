/*
 * Checks how one sound source is encoded on the four channels of the Ambisonic calculator's
 * response. Most tests build a job with a single direct sound, render it and look at three things:
 * the sum of a channel, which gives its gain, the first non-zero sample, which gives its delay,
 * and the shape of the damped kernel in between. The last tests turn to the response length, by
 * formula and by comparing a full set of reflections with a reference renderer.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"
#include "ReferenceRenderer.h"
#include "RoomRequest.h"
#include "engine/ImageSource.h"
#include "engine/KernelMath.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Channel indices in the rendered buffer; X comes last, after Z.
constexpr int w = 0, y = 1, z = 2, x = 3;

/** A room large enough that only the direct calculator's single image matters. */
RenderJob directJob (float dx, float dy, float dz, float diffusion = 0.001f)
{
    RenderJob job;
    job.request = ambisonicRoomRequest (10.0f, 10.0f, 10.0f, 0.25f, 48000.0, diffusion);
    auto& p = job.request;
    p.listenerX = 5.0f;
    p.listenerY = 3.0f;
    p.listenerZ = 5.0f;
    p.sourceX = p.listenerX + dx;
    p.sourceY = p.listenerY + dy;
    p.sourceZ = p.listenerZ + dz;
    // Ample for the farthest source used here: 3.4 m is 480 samples of travel, and 480 of
    // diffusion and 128 of kernel bring that to 1088.
    job.length = 4000;
    return job;
}

int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;
    // A silent channel gives -1, which no real onset can equal. The comparison with zero is exact,
    // so the smallest value counts as an onset.
    return -1;
}

// The sum does not depend on where the kernel lands, so it measures gain even when diffusion moves
// the delay by a random amount.
double channelSum (const juce::AudioBuffer<float>& buffer, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += buffer.getSample (channel, i);
    return sum;
}

/** Sum of the damped kernel of the direct sound: its 126 taps from the impulse on. */
double directKernelSum (float hfDamping)
{
    // The taps are (1 - p) p^k for k = 0 to 125, a geometric series with the sum 1 - p^126. The
    // 128-sample kernel has its impulse 2 samples in, which leaves 126.
    return 1.0 - std::pow (KernelMath::hfDampingPole (48000, hfDamping, 0), 126);
}

struct DirectionCase
{
    const char* name;
    float dx, dy, dz;
    double y, z, x; ///< per unit of W
};

class AmbisonicDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P (AmbisonicDirections, EncodeTheSourceOnEveryChannel)
{
    const auto c = GetParam();
    const auto job = directJob (c.dx, c.dy, c.dz);
    const auto out = renderWithAmbisonicCalculator (job);
    const double distance = std::sqrt (c.dx * c.dx + c.dy * c.dy + c.dz * c.dz);
    const double unit = directKernelSum (job.request.hfDamping) / distance;

    EXPECT_NEAR (channelSum (out, w) / unit, 1.0, 1e-4) << "W has gain 1";
    EXPECT_NEAR (channelSum (out, y) / unit, c.y, 1e-3);
    EXPECT_NEAR (channelSum (out, z) / unit, c.z, 1e-3);
    EXPECT_NEAR (channelSum (out, x) / unit, c.x, 1e-3);
}

INSTANTIATE_TEST_SUITE_P (
    Sources, AmbisonicDirections,
    ::testing::Values (DirectionCase { "in front", 0.0f, 2.0f, 0.0f, 0.0, 0.0, 1.0 },
                       DirectionCase { "on the left", -2.0f, 0.0f, 0.0f, 1.0, 0.0, 0.0 },
                       DirectionCase { "on the right", 2.0f, 0.0f, 0.0f, -1.0, 0.0, 0.0 },
                       DirectionCase { "above", 0.0f, 0.0f, 2.0f, 0.0, 1.0, 0.0 },
                       DirectionCase { "below", 0.0f, 0.0f, -2.0f, 0.0, -1.0, 0.0 },
                       DirectionCase { "behind", 0.0f, -2.0f, 0.0f, 0.0, 0.0, -1.0 },
                       DirectionCase { "behind on the right, where the azimuth passes 180", 1.0f, -2.0f, 0.0f,
                                       -1.0 / std::sqrt (5.0), 0.0, -2.0 / std::sqrt (5.0) },
                       DirectionCase { "front left and up", -1.0f, 1.0f, std::sqrt (2.0f), 0.5, std::sqrt (0.5), 0.5 }),
    CaseName());

TEST (AmbisonicEncoder, SourceInFrontCarriesTheSameResponseOnWAndX)
{
    const auto out = renderWithAmbisonicCalculator (directJob (0.0f, 2.0f, 0.0f));
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        // Equality is exact: straight ahead the X gain has to be precisely 1 and the Y and Z gains
        // precisely 0, with no rounding residue from the angles.
        ASSERT_EQ (out.getSample (x, i), out.getSample (w, i)) << i;
        ASSERT_EQ (out.getSample (y, i), 0.0f) << i;
        ASSERT_EQ (out.getSample (z, i), 0.0f) << i;
    }
}

TEST (AmbisonicEncoder, WithoutDiffusionEveryDelayIsTheTravelTime)
{
    auto job = directJob (0.0f, 3.4f, 0.0f, 0.0f);
    // 3.4 * 0.0029412 * 48000 rounds to 480. The impulse is therefore expected at sample 482, the
    // decay runs to 607, and sample 608 is zero again. Different seeds must not move any of this.
    const int travel = static_cast<int> (std::round (3.4f * 0.0029412f * 48000.0));
    const float pole = KernelMath::hfDampingPole (48000, job.request.hfDamping, 0);

    for (juce::int64 seed = 1; seed <= 10; ++seed)
    {
        job.seed = seed * 0x9e3779b97f4aLL;
        const auto out = renderWithAmbisonicCalculator (job);
        ASSERT_EQ (firstNonZero (out, w), travel + 2) << "the kernel's impulse lies 2 samples in";
        EXPECT_FLOAT_EQ (out.getSample (w, travel + 2), (1.0f - pole) / 3.4f);
        for (int i = travel + 3; i < travel + 128; ++i)
            ASSERT_NEAR (out.getSample (w, i), out.getSample (w, i - 1) * pole, 1e-7f) << "one-pole decay at " << i;
        EXPECT_EQ (out.getSample (w, travel + 128), 0.0f) << "128 samples of kernel";
    }
}

TEST (AmbisonicEncoder, DiffusionSpreadsTheDelaysOverItsTime)
{
    const int travel = static_cast<int> (std::round (3.4f * 0.0029412f * 48000.0));
    for (const float diffusion : { 0.001f, 0.01f })
    {
        auto job = directJob (0.0f, 3.4f, 0.0f, diffusion);
        std::set<int> onsets;
        for (juce::int64 seed = 1; seed <= 60; ++seed)
        {
            job.seed = seed * 0x9e3779b97f4aLL;
            // Taking off the kernel's 2 leading samples leaves the delay itself. The set is
            // sorted, so its ends are the earliest and the latest delay.
            onsets.insert (firstNonZero (renderWithAmbisonicCalculator (job), w) - 2);
        }
        const int spread = static_cast<int> (diffusion * 48000.0f);
        EXPECT_GE (*onsets.begin(), travel);
        EXPECT_LE (*onsets.rbegin(), travel + spread);
        // Staying within the limits is not enough, as a constant delay would do that too. For
        // 0.001 the spread is 48 samples, so the 60 seeds have to reach delays more than 24
        // samples apart.
        EXPECT_GT (*onsets.rbegin() - *onsets.begin(), spread / 2) << "diffusion " << diffusion;
    }
}

TEST (AmbisonicEncoder, ListenerOnTheSourceStaysFiniteAndHasNoDirection)
{
    const auto out = renderWithAmbisonicCalculator (directJob (0.0f, 0.0f, 0.0f));
    const float peak = out.getMagnitude (w, 0, out.getNumSamples());
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_GT (peak, 0.0f);
    // At distance zero the 1 / distance gain would be infinite; the bound is the gain at a
    // distance of headRadius.
    EXPECT_LE (peak, 1.0f / ImageSource::headRadius);
    for (int channel = 1; channel < 4; ++channel)
        EXPECT_EQ (out.getMagnitude (channel, 0, out.getNumSamples()), 0.0f) << "W alone, channel " << channel;
}

TEST (AmbisonicEncoder, ReflectionWorkerSkipsTheSourceItself)
{
    auto job = directJob (0.0f, 2.0f, 0.0f);
    // With this flag off, the same job that sounds on W and X in the test above has to give exact
    // silence on all four channels.
    job.includeDirect = false;
    const auto out = renderWithAmbisonicCalculator (job);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ (out.getMagnitude (channel, 0, out.getNumSamples()), 0.0f);
}

TEST (AmbisonicLengths, HoldTheFixedKernelAndTheDiffusionTime)
{
    // The default room at 48 kHz: 12078 samples of travel over 14 diagonals, 1726 over two.
    // "Diffusion" is a float: 0.01 lies just below 0.01 s, and its 480 samples truncate to 479.
    const auto request = defaultAmbisonicRequest (48000.0);
    const float diagonal = LatticePlan::roomDiagonal (request);
    const int order = LatticePlan::reflectionOrder (request.damping);

    // 0.001f lies just above 0.001, so its 48 samples survive truncation. The travel time is
    // rounded up instead: 12078 / 7 is 1725.4, yet two diagonals are expected to take 1726.
    for (const auto& [diffusion, margin] : { std::pair { 0.0f, 0 }, std::pair { 0.001f, 48 }, std::pair { 0.01f, 479 } })
    {
        EXPECT_EQ (LatticePlan::responseLength (diagonal, order + 1, 48000.0, 128, diffusion), 12078 + 128 + margin) << diffusion;
        EXPECT_EQ (LatticePlan::responseLength (diagonal, 2, 48000.0, 128, diffusion), 1726 + 128 + margin) << diffusion;
    }
}

TEST (AmbisonicLengths, WidestDiffusionFitsTheFarthestImages)
{
    // Every image of the whole lattice at the widest spread lands inside the response.
    RenderJob job;
    job.request = ambisonicRoomRequest (3.0f, 4.7f, 2.5f, 0.5f, 44100.0, 0.01f);
    job.order = LatticePlan::reflectionOrder (job.request.damping);
    job.xStart = 1 - job.order;
    job.xEnd = job.order;
    job.length = LatticePlan::responseLength (LatticePlan::roomDiagonal (job.request), job.order + 1, 44100.0, 128, 0.01);

    const auto fast = renderWithAmbisonicCalculator (job);
    const auto reference = renderAmbisonicReference (job);
    // A kernel cut off by the end of the buffer would be missing from the sum. Sums also ignore
    // where each image lands, so the two renderers need not agree sample by sample, only within a
    // relative 1e-5.
    EXPECT_NEAR (channelSum (fast, w), channelSum (reference, w), 1e-5 * std::abs (channelSum (reference, w)));
}
} // namespace
