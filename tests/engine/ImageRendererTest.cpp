/*
 * Tests how the box calculator turns image sources into impulse responses, mostly with a single
 * image whose level and delay can be worked out by hand. A job is built, rendered to a buffer and
 * then reduced to an onset, a sum or an energy, which are compared with the distance law, the
 * damping filter and the microphone patterns. Two tests drive the calculator itself to check its
 * flags, progress and printed output at the end of a run and after a stop. The rest check the
 * building blocks: the damping pole, kernel addition and the nearest-value lookup.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"
#include "engine/ImageSource.h"
#include "engine/IrBoxCalculator.h"
#include "engine/KernelMath.h"
#include "engine/LatticePlan.h"
#include "ReferenceRenderer.h"
#include "engine/hrtf/Hrtf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
/** A room large enough that only the direct calculator's single image matters. */
RenderJob directJob (float dx, float dy, float dz, int reverbType, float width = 0.5f)
{
    RenderJob job;
    auto& p = job.request;
    p.roomSizeX = p.roomSizeY = p.roomSizeZ = 10.0f;
    // The listener stands at (5, 3, 5) in a 10 m cube, so offsets must keep the source inside: dy
    // below 7, dx and dz within 5 either way.
    p.listenerX = 5.0f;
    p.listenerY = 3.0f;
    p.listenerZ = 5.0f;
    p.sourceX = p.listenerX + dx;
    p.sourceY = p.listenerY + dy;
    p.sourceZ = p.listenerZ + dz;
    p.damping = 0.25f;
    p.hfDamping = 0.05f;
    p.reverbType = reverbType;
    p.stereoWidth = width;
    p.sampleRate = 44100.0;
    job.length = 4000;
    return job;
}

// Returns -1 for a silent channel. Comparing with exactly 0 works because samples before the first
// kernel are never written to.
int firstNonZero (const juce::AudioBuffer<float>& buffer, int channel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}

// A kernel's sum doesn't depend on where it lands, so this measures an image's gain whatever its
// delay and jitter. It adds up in double to keep rounding below the tolerances.
double channelSum (const juce::AudioBuffer<float>& buffer, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += buffer.getSample (channel, i);
    return sum;
}

double energy (const juce::AudioBuffer<float>& buffer, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return sum;
}

/** Sum of the order-0 damped neutral kernel of 128 taps: the gain seen through a channel's sum. */
double directKernelSum()
{
    const double pole = KernelMath::hfDampingPole (44100, 0.05f, 0);
    // The damped impulse is (1 - p) * p^i, which sums to 1 - p^118 over the 118 taps left after
    // the kernel's 10-sample offset.
    return 1.0 - std::pow (pole, 118);
}

TEST (ImageRenderer, DirectCalculatorRendersOnlyTheSourceAtItsDistance)
{
    // At width 0 both microphones point straight ahead at the source, so the gain is 1 and only
    // distance and damping set the level.
    auto job = directJob (0.0f, 3.4f, 0.0f, ImageSource::xy, 0.0f);

    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        job.seed = seed;
        const auto out = renderWithCalculator (job);
        const int onset = firstNonZero (out, 0);
        // 441 samples of travel, up to 44 of jitter, and the kernel's 10-sample offset.
        EXPECT_GE (onset, 441 + 10);
        EXPECT_LE (onset, 441 + 44 + 10);

        const float pole = KernelMath::hfDampingPole (44100, 0.05f, 0);
        // The filter's first output is 1 - p, about 0.942 here, and the distance divides it to
        // about 0.277.
        EXPECT_NEAR (out.getSample (0, onset), (1.0f - pole) / 3.4f, 1e-5f);
        EXPECT_NEAR (channelSum (out, 0), directKernelSum() / 3.4, 1e-4);
        EXPECT_FLOAT_EQ (out.getSample (0, onset), out.getSample (1, onset)) << "XY at width 0 is one cardioid";

        int last = out.getNumSamples() - 1;
        while (out.getSample (0, last) == 0.0f)
            --last;
        // One kernel has 118 taps from its onset, so its last sample is at most 117 later. A
        // second image would stretch this span.
        EXPECT_LT (last - onset, 118) << "a single kernel";
    }
}

TEST (ImageRenderer, JitterSpreadsDelaysButASeedRepeatsThem)
{
    auto job = directJob (0.0f, 3.4f, 0.0f, ImageSource::msOmni);
    std::set<int> onsets;
    for (juce::int64 seed = 1; seed <= 40; ++seed)
    {
        job.seed = seed * 0x9e3779b97f4aLL; // small seeds start JUCE's generator near 0
        onsets.insert (firstNonZero (renderWithCalculator (job), 0));
    }
    // Jitter of up to 44 samples allows 45 different onsets; more than 10 among 40 seeds shows
    // that the seed really moves them.
    EXPECT_GT (onsets.size(), 10u);

    job.seed = 7;
    const auto first = renderWithCalculator (job);
    const auto second = renderWithCalculator (job);
    EXPECT_EQ (firstNonZero (first, 0), firstNonZero (second, 0));
}

TEST (ImageRenderer, ReflectionWorkerSkipsTheSourceItself)
{
    auto job = directJob (0.0f, 2.0f, 0.0f, ImageSource::msCardio);
    // Without the direct sound the job's only image is left out, so the buffer must be exactly
    // silent.
    job.includeDirect = false;
    const auto out = renderWithCalculator (job);
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);

    job.includeDirect = true;
    EXPECT_GT (renderWithCalculator (job).getMagnitude (0, job.length), 0.0f);
}

TEST (ImageRenderer, ReflectionWorkerWithTheCentreSliceRendersEveryOtherImage)
{
    auto job = directJob (0.0f, 2.0f, 0.0f, ImageSource::msOmni, 0.0f);
    job.request.damping = 0.5f;
    // Order 2 covers indices -1 to 1 on an axis. With x held at 0 by the half-open range 0 to 1,
    // nine images remain: the source and eight reflections.
    job.order = 2;
    job.xStart = 0;
    job.xEnd = 1;
    job.length = 12000;
    job.includeDirect = false;
    const auto withoutSource = renderWithCalculator (job);
    job.includeDirect = true;
    const auto withSource = renderWithCalculator (job);

    // With width 0 the omni model weights every image by its gain alone.
    double expected = 0.0;
    for (int e = -1; e <= 1; ++e)
        for (int g = -1; g <= 1; ++g)
        {
            if (e == 0 && g == 0)
                continue;
            const auto& p = job.request;
            const float dx = p.sourceX - p.listenerX;
            const float dy = ImageSource::coordinate (e, p.sourceY, p.roomSizeY) - p.listenerY;
            const float dz = ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ) - p.listenerZ;
            // Each step away from the centre is one reflection: e = 1, g = -1 makes n = 2, hence a
            // gain of 0.25 before distance. The same count chooses the damping pole, so every
            // image has its own kernel sum.
            const int n = std::abs (e) + std::abs (g);
            const double pole = KernelMath::hfDampingPole (44100, p.hfDamping, n);
            expected += std::pow (0.5, n) / std::sqrt (dx * dx + dy * dy + dz * dz) * (1.0 - std::pow (pole, 118));
        }

    EXPECT_NEAR (channelSum (withoutSource, 0), expected, 1e-4);
    // The reflections cancel in the difference, leaving the source alone at 2 m.
    EXPECT_NEAR (channelSum (withSource, 0) - channelSum (withoutSource, 0), directKernelSum() / 2.0, 1e-4);
}

struct GainCase
{
    const char* name;
    float dx, dy, dz;
    int reverbType;
    float width;
    double left;  ///< channel gain times the distance
    double right;
};

class MicrophoneGains : public ::testing::TestWithParam<GainCase> {};

TEST_P (MicrophoneGains, WeightTheChannelsByDirection)
{
    const auto c = GetParam();
    auto job = directJob (c.dx, c.dy, c.dz, c.reverbType, c.width);
    const auto out = renderWithCalculator (job);
    const double distance = std::sqrt (c.dx * c.dx + c.dy * c.dy + c.dz * c.dz);

    // Multiplying by the distance and dividing by the kernel sum undoes both losses, leaving the
    // pattern's gain alone.
    EXPECT_NEAR (channelSum (out, 0) * distance / directKernelSum(), c.left, 2e-3) << c.name;
    EXPECT_NEAR (channelSum (out, 1) * distance / directKernelSum(), c.right, 2e-3) << c.name;
}

// A cardioid's gain is 0.5 * (1 + cos angle). At width 1 the XY pair points 45 degrees to either
// side, so a source on the right is 45 degrees off the right microphone and 135 off the left:
// 0.854 and 0.146. In the MS models the width scales a side signal that is taken from the left and
// added to the right: 0.5 - 0.3 and 0.5 + 0.3 for the cardioid. An unknown model renders silence.
INSTANTIATE_TEST_SUITE_P (
    Models, MicrophoneGains,
    ::testing::Values (
        GainCase { "XY width 0, ahead", 0, 2, 0, 0, 0.0f, 1.0, 1.0 },
        GainCase { "XY width 0, behind", 0, -2, 0, 0, 0.0f, 0.0, 0.0 },
        GainCase { "XY width 0, right", 2, 0, 0, 0, 0.0f, 0.5, 0.5 },
        GainCase { "XY width 1, right", 2, 0, 0, 0, 1.0f, 0.5 * (1.0 - std::sqrt (0.5)), 0.5 * (1.0 + std::sqrt (0.5)) },
        GainCase { "XY width 1, left", -2, 0, 0, 0, 1.0f, 0.5 * (1.0 + std::sqrt (0.5)), 0.5 * (1.0 - std::sqrt (0.5)) },
        GainCase { "XY width 0, 45 degrees up ahead", 0, 2, 2, 0, 0.0f, 0.5 * (1.0 + std::sqrt (0.5)), 0.5 * (1.0 + std::sqrt (0.5)) },
        GainCase { "MS cardio, right", 2, 0, 0, 1, 0.3f, 0.5 - 0.3, 0.5 + 0.3 },
        GainCase { "MS cardio, left", -2, 0, 0, 1, 0.3f, 0.5 + 0.3, 0.5 - 0.3 },
        GainCase { "MS cardio, ahead", 0, 2, 0, 1, 0.8f, 1.0, 1.0 },
        GainCase { "MS omni width 0, behind", 0, -2, 0, 2, 0.0f, 1.0, 1.0 },
        GainCase { "MS omni width 1, right", 2, 0, 0, 2, 1.0f, 0.0, 2.0 },
        GainCase { "invalid model", 0, 2, 0, 7, 0.5f, 0.0, 0.0 }),
    CaseName());

TEST (ImageRenderer, HeadOrientationTurnsTheListenerTowardPlusX)
{
    // A source to the right is straight ahead once the head turns 90 degrees toward +x.
    auto job = directJob (2.0f, 0.0f, 0.0f, ImageSource::msCardio, 1.0f);
    job.request.listenerOrientation = 90.0f;
    const auto out = renderWithCalculator (job);
    // Straight ahead the side signal is zero. Full width makes a small error in the angle show as
    // a difference between the channels.
    EXPECT_NEAR (channelSum (out, 0), channelSum (out, 1), 1e-4);
    EXPECT_NEAR (channelSum (out, 0) * 2.0 / directKernelSum(), 1.0, 2e-3);
}

TEST (ImageRenderer, BinauralSourceOnTheRightReachesTheRightEarFirstAndLouder)
{
    auto job = directJob (2.0f, 0.0f, 0.0f, ImageSource::binaural);
    const auto out = renderWithCalculator (job);
    EXPECT_GT (energy (out, 1), 10.0 * energy (out, 0));

    const auto onset = [&] (int channel) {
        // A tenth of the channel's own peak marks the arrival, so neither faint leading samples
        // nor the ears' difference in level shifts it.
        const float threshold = 0.1f * out.getMagnitude (channel, 0, out.getNumSamples());
        for (int i = 0; i < out.getNumSamples(); ++i)
            if (std::abs (out.getSample (channel, i)) >= threshold)
                return i;
        return -1;
    };
    // The right ear must lead by more than 10 samples, about 0.23 ms at 44.1 kHz.
    EXPECT_LT (onset (1) + 10, onset (0));
}

TEST (ImageRenderer, ListenerOnTheSourceStaysFiniteAndCentred)
{
    for (int model = 0; model < 4; ++model)
    {
        const auto out = renderWithCalculator (directJob (0.0f, 0.0f, 0.0f, model));
        const float peak = out.getMagnitude (0, out.getNumSamples());
        EXPECT_TRUE (std::isfinite (peak)) << "model " << model;
        // At distance 0 the level is held at that of the head radius instead of growing without
        // limit; with a radius of 0.0875 m the bound is about 91.
        EXPECT_LE (peak, 2.0f / ImageSource::headRadius * 4.0f) << "model " << model;
        EXPECT_GT (peak, 0.0f) << "model " << model;
        // Exact equality: a centred image must go through the same arithmetic in both channels.
        EXPECT_EQ (channelSum (out, 0), channelSum (out, 1)) << "model " << model;
    }
}

TEST (ImageRenderer, FinishedRunLowersItsFlagAndSaysDone)
{
    auto job = directJob (0.0f, 2.0f, 0.0f, ImageSource::xy);
    juce::AudioBuffer<float> out;
    std::atomic<bool> busy { true };
    std::atomic<bool> finished { false };
    IrBoxCalculator calculator;
    calculator.setParameters (job.request);
    calculator.setLattice (1, 0, 1);
    calculator.setIrLength (job.length);
    calculator.setHrtf (128, 44100.0f);
    calculator.setIncludeDirect (true);
    calculator.setIrBuffer (&out);
    calculator.setBusyFlag (&busy);
    calculator.setFinishedFlag (&finished);

    testing::internal::CaptureStdout();
    // Called directly, so the run happens on this thread and is over before the flags are read.
    calculator.run();
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "Done\n");
    EXPECT_FALSE (busy.load());
    EXPECT_EQ (calculator.getProgress(), 0.0f) << "a slice of one index ends at (w - 1) / w";
}

TEST (ImageRenderer, StopRequestLeavesTheFlagRaisedAndSaysNothing)
{
    // Order 24: one x index stays well within the stop's time-out under ThreadSanitizer too.
    auto request = defaultRequest (48000.0, ImageSource::binaural);
    request.damping = 0.15f;
    juce::AudioBuffer<float> out;
    std::atomic<bool> busy { false };
    std::atomic<bool> finished { false };
    IrBoxCalculator calculator;
    calculator.setParameters (request);
    // The range is half open, from -23 to 23: 47 x indices, enough work for the stop to arrive
    // midway.
    calculator.setLattice (24, -23, 24);
    calculator.setIrLength (LatticePlan::responseLength (LatticePlan::roomDiagonal (request), 25, 48000.0, 139));
    calculator.setHrtf (139, 48000.0f);
    calculator.setIrBuffer (&out);
    calculator.setBusyFlag (&busy);
    calculator.setFinishedFlag (&finished);

    testing::internal::CaptureStdout();
    // Raised before the thread starts, so that finding it still raised afterwards shows the
    // stopped run didn't lower it.
    busy = true;
    calculator.startThread();
    // Progress above 0 proves that the calculator is at work, so the stop interrupts a run rather
    // than preceding it.
    ASSERT_TRUE (waitUntil ([&] { return calculator.getProgress() > 0.0f; }, 60000));
    // True means the thread left by itself within five seconds; JUCE returns false when it has to
    // end a thread by force.
    EXPECT_TRUE (calculator.stopThread (5000));
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_TRUE (busy.load());
    EXPECT_EQ (printed, "");
    EXPECT_LT (calculator.getProgress(), 0.5f);
}

TEST (HfDamping, CutOffFallsWithTheReflectionCount)
{
    EXPECT_NEAR (KernelMath::hfDampingPole (44100, 0.05f, 0), 0.0579f, 1e-4f);
    // The pole is exp (-2 pi * cut-off / rate). Ten reflections at 0.3 lower the cut-off from 20
    // kHz to about 996 Hz, and exp (-0.1419) = 0.8677.
    EXPECT_NEAR (KernelMath::hfDampingPole (44100, 0.3f, 10), 0.8677f, 1e-4f);
    EXPECT_NEAR (20000.0 * std::exp (-0.3 * 10), 996.0, 1.0);

    IrBoxCalculator calculator;
    calculator.setHrtf (128, 44100.0f);
    float impulse[128] {};
    impulse[0] = 1.0f;
    float output[128] {};
    calculator.applyHfDamping (impulse, output, 44100, 0.3f, 10);
    const float pole = KernelMath::hfDampingPole (44100, 0.3f, 10);
    // A one-pole low-pass answers an impulse with 1 - p and then shrinks by p with each sample:
    // 0.1323, 0.1148 and so on.
    EXPECT_FLOAT_EQ (output[0], 1.0f - pole);
    for (int i = 1; i < 128; ++i)
        EXPECT_NEAR (output[i], output[i - 1] * pole, 1e-7f) << i;
}

TEST (AddKernel, AddsScaledKernelOverTheKernelLength)
{
    IrBoxCalculator calculator;
    // Comes first because addKernel takes no length: it uses the kernel size set here. 139 isn't a
    // multiple of 4 or 8, so a leftover after whole vectors is tested too.
    calculator.setHrtf (139, 48000.0f);
    // Starting from 1 tells adding from overwriting, and the 11 extra samples reveal a write past
    // the kernel's end.
    std::vector<float> destination (150, 1.0f);
    std::vector<float> kernel (139);
    // A ramp gives every tap its own value, so a swapped or shifted tap can't go unnoticed; the
    // last one ends at 1 + 0.5 * 138 = 70.
    for (size_t i = 0; i < kernel.size(); ++i)
        kernel[i] = static_cast<float> (i);
    calculator.addKernel (destination.data(), kernel.data(), 0.5f);
    for (size_t i = 0; i < 139; ++i)
        EXPECT_FLOAT_EQ (destination[i], 1.0f + 0.5f * static_cast<float> (i));
    for (size_t i = 139; i < 150; ++i)
        EXPECT_EQ (destination[i], 1.0f);
}

struct NearestCase
{
    const char* name;
    const float* values;
    int count;
    float x;
    // Brings x into one turn before the search, for azimuths; elevations are searched as they are.
    bool wrap;
    int index;
};

class NearestIndex : public ::testing::TestWithParam<NearestCase> {};

TEST_P (NearestIndex, PicksThePlainNearestValue)
{
    const auto c = GetParam();
    EXPECT_EQ (findNearestIndex (c.values, c.count, c.x, c.wrap), c.index) << c.name;
}

// Wrapping changes x, not how distance is measured: 358 picks 355, three degrees off, although 0
// is only two away around the circle. -400 gains two turns to 320, index 64 in steps of 5, and
// -17.7 becomes 342.3, nearer to 340 than to 345. A tie keeps the lower index, values beyond the
// table take the end row, and an empty table gives 0. Rows with fewer than 72 directions must
// never return one of their unused slots.
INSTANTIATE_TEST_SUITE_P (
    Lookups, NearestIndex,
    ::testing::Values (NearestCase { "elevation -60 uses the -40 row", Hrtf::elevations, 14, -60.0f, false, 0 },
                       NearestCase { "elevation 87 uses the 90 row", Hrtf::elevations, 14, 87.0f, false, 13 },
                       NearestCase { "elevation 85 ties to 80", Hrtf::elevations, 14, 85.0f, false, 12 },
                       NearestCase { "elevation 0", Hrtf::elevations, 14, 0.0f, false, 4 },
                       NearestCase { "358 on a 5-degree row picks 355", Hrtf::azimuths[4], 72, 358.0f, true, 71 },
                       NearestCase { "358 on the 30-degree row picks 330", Hrtf::azimuths[12], 72, 358.0f, true, 11 },
                       NearestCase { "-30 wraps to 330", Hrtf::azimuths[4], 72, -30.0f, true, 66 },
                       NearestCase { "-400 wraps to 320", Hrtf::azimuths[4], 72, -400.0f, true, 64 },
                       NearestCase { "-17.7 wraps to 340", Hrtf::azimuths[4], 72, -17.7f, true, 68 },
                       NearestCase { "overhead has one direction", Hrtf::azimuths[13], 72, 200.0f, true, 0 },
                       NearestCase { "spare slots never win", Hrtf::azimuths[0], 72, 1e8f, true, 55 },
                       NearestCase { "no values", Hrtf::elevations, 0, 10.0f, false, 0 }),
    CaseName());
} // namespace
