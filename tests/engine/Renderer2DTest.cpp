/*
 * Tests the floor-plan renderer against hand-worked numbers and against the 3D renderer. Image
 * positions, distances and azimuths are checked first through the ImageSource formulas; after
 * that, whole responses are rendered with renderWithCalculator and examined for onset, channel
 * gain and the head-related response used. Jobs keep the default order and x range unless a test
 * widens them, which leaves the direct sound as the only image.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"
#include "ReferenceRenderer.h"
#include "engine/ImageSource.h"
#include "engine/KernelMath.h"
#include "engine/hrtf/Hrtf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ImageCase
{
    const char* name;
    int a;
    int b;
    float x;
    float y;
    float distance;
    float gain; ///< 0: not checked
    float azimuth;
};

class DefaultRoomImages2D : public ::testing::TestWithParam<ImageCase> {};

TEST_P (DefaultRoomImages2D, LieWhereTheWallsMirrorTheSource)
{
    const auto c = GetParam();
    const auto request = defaultRequest2D();
    const auto room = geometryOf (request);

    const float x = ImageSource::coordinate (c.a, room.sourceX, room.sizeX);
    const float y = ImageSource::coordinate (c.b, room.sourceY, room.sizeY);
    EXPECT_FLOAT_EQ (x, c.x);
    EXPECT_FLOAT_EQ (y, c.y);
    // Index 0 returns the source's own height, which must equal the listener's exactly, not just
    // nearly.
    EXPECT_EQ (ImageSource::coordinate (0, room.sourceZ, room.sizeZ) - room.listenerZ, 0.0f) << "every image at the listener's height";

    const float dx = x - room.listenerX, dy = y - room.listenerY;
    const float distance = std::sqrt (dx * dx + dy * dy);
    EXPECT_NEAR (distance, c.distance, 1e-4f);
    // A gain of 0 in the table switches this check off for that case.
    if (c.gain > 0.0f)
    {
        // One reflection in the default room keeps 0.9 of the amplitude, so the image behind the
        // wall at x = 3 m arrives with 0.9 / 4.4255 = 0.2034.
        const float kept = ImageSource::keptAmplitude (1.0f - request.damping, std::abs (c.a) + std::abs (c.b));
        EXPECT_NEAR (ImageSource::overDistance (kept, distance), c.gain, 1e-4f);
    }
    EXPECT_NEAR (ImageSource::azimuth (dx, dy, request.listenerOrientation), c.azimuth, 0.01f);
}

// A mirror image lies as far behind the wall as the source lies in front: 2 * 3 - 0.75 = 5.25 for
// the wall at 3 m, and -0.75 for the wall at 0.
INSTANTIATE_TEST_SUITE_P (
    Images, DefaultRoomImages2D,
    ::testing::Values (ImageCase { "the source itself", 0, 0, 0.75f, 3.525f, 2.4668f, 1.0f / 2.4668f, -17.70f },
                       ImageCase { "mirror in the wall x 3 m", 1, 0, 5.25f, 3.525f, 4.4255f, 0.2034f, 57.93f },
                       ImageCase { "mirror in the wall x 0", -1, 0, -0.75f, 3.525f, 3.2535f, 0.2766f, -43.75f },
                       ImageCase { "mirror in the wall y 0", 0, -1, 0.75f, -3.525f, 4.7595f, 0.0f, -170.93f }),
    CaseName());

TEST (Renderer2D, DirectSoundOfTheDefaultRoomArrivesAfterItsTravelTime)
{
    RenderJob2D job;
    job.request = defaultRequest2D (48000.0, 2);
    // With no width the side signal vanishes, so the left channel carries the bare distance gain
    // whatever the direction.
    job.request.stereoWidth = 0.0f;
    job.length = 4000;

    // Several seeds are tried because each draws another jitter, and the bounds must hold for all
    // of them.
    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        job.seed = seed * 0x9e3779b97f4aLL;
        const auto out = renderWithCalculator (job);
        // The samples ahead of the kernel's impulse are exactly zero, so the first non-zero one
        // marks the impulse itself. The search relies on the response not being silent.
        int onset = 0;
        while (out.getSample (0, onset) == 0.0f)
            ++onset;
        // 7.255 ms of travel (348 samples), up to 1 ms of jitter, the kernel's 10-sample offset.
        EXPECT_GE (onset, 348 + 10);
        EXPECT_LE (onset, 348 + 48 + 10);
        const float pole = KernelMath::hfDampingPole (48000, job.request.hfDamping, 0);
        // The first sample of a damped unit impulse is 1 - pole, here multiplied by a gain of 1
        // over the distance.
        EXPECT_NEAR (out.getSample (0, onset), (1.0f - pole) / 2.4668f, 1e-5f) << "omni at width 0: the gain alone";
    }
}

/** A 3D job over the same floor plan with the listener and the source at one height, so that
    every image of a lattice without z extent lies at elevation 0. */
RenderJob levelJob3D (const RenderJob2D& planar)
{
    RenderJob job;
    auto& p = job.request;
    const auto& q = planar.request;
    p.roomSizeX = q.roomSizeX;
    p.roomSizeY = q.roomSizeY;
    // The room height has no influence here: the z index stays 0, and the equal heights of 1.2
    // cancel in the offset.
    p.roomSizeZ = 2.5f;
    p.listenerX = q.listenerX;
    p.listenerY = q.listenerY;
    p.listenerZ = 1.2f;
    p.sourceX = q.sourceX;
    p.sourceY = q.sourceY;
    p.sourceZ = 1.2f;
    p.damping = q.damping;
    p.hfDamping = q.hfDamping;
    p.reverbType = q.reverbType;
    p.listenerOrientation = q.listenerOrientation;
    p.stereoWidth = q.stereoWidth;
    p.sampleRate = q.sampleRate;
    job.order = planar.order;
    job.xStart = planar.xStart;
    job.xEnd = planar.xEnd;
    job.includeDirect = planar.includeDirect;
    job.hrtfSize = planar.hrtfSize;
    job.hrtfSampleRate = planar.hrtfSampleRate;
    job.length = planar.length;
    // The same seed over the same sequence of images gives both renderers the same jitter, without
    // which the samples could not line up.
    job.seed = planar.seed;
    return job;
}

struct ModelCase
{
    const char* name;
    int reverbType;
};

class Renderer2DAtElevationZero : public ::testing::TestWithParam<ModelCase> {};

TEST_P (Renderer2DAtElevationZero, MatchesThe3DRendererForImagesAtTheListenersHeight)
{
    // Order 1 leaves the y (and z) index at 0: the images along x, mirrored in the side walls.
    RenderJob2D planar;
    planar.request = defaultRequest2D (48000.0, GetParam().reverbType);
    // Turning the head makes the azimuths differ from the plain room directions, so the comparison
    // covers orientation too.
    planar.request.listenerOrientation = 25.0f;
    planar.order = 1;
    // The end is excluded, so this covers x indices -4 to 4, nine images.
    planar.xStart = -4;
    planar.xEnd = 5;
    planar.hrtfSize = 139;
    planar.hrtfSampleRate = 48000.0f;
    planar.length = 12000;
    planar.seed = 5;

    const auto flat = renderWithCalculator (planar);
    const auto level = renderWithCalculator (levelJob3D (planar));
    // Two silent buffers would pass the comparison below, so the output must first be shown to
    // contain something.
    ASSERT_GT (flat.getMagnitude (0, 0, flat.getNumSamples()), 0.0f);
    // Compared for exact equality, without a tolerance: a change in rounding in just one of the
    // two renderers fails this test.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < flat.getNumSamples(); ++i)
            ASSERT_EQ (flat.getSample (channel, i), level.getSample (channel, i)) << channel << ", " << i;
}

INSTANTIATE_TEST_SUITE_P (Models, Renderer2DAtElevationZero,
                          ::testing::Values (ModelCase { "XY", 0 }, ModelCase { "MS with Cardio", 1 },
                                             ModelCase { "MS with Omni", 2 }, ModelCase { "Binaural", 3 }),
                          CaseName());

struct GainCase
{
    const char* name;
    float dx;
    float dy;
    int reverbType;
    float width;
    // Multiplying by the distance removes the 1 / r falloff, so the expected values describe the
    // microphone model alone.
    double left; ///< channel gain times the distance
    double right;
};

class MicrophoneGains2D : public ::testing::TestWithParam<GainCase> {};

TEST_P (MicrophoneGains2D, WeightTheChannelsAtElevationZero)
{
    const auto c = GetParam();
    RenderJob2D job;
    auto& p = job.request;
    p = defaultRequest2D (44100.0, c.reverbType);
    // In a 10 m square with the listener at (5, 3), a source 2 m away in any of the four
    // directions stays inside the room.
    p.roomSizeX = p.roomSizeY = 10.0f;
    p.listenerX = 5.0f;
    p.listenerY = 3.0f;
    p.sourceX = p.listenerX + c.dx;
    p.sourceY = p.listenerY + c.dy;
    p.stereoWidth = c.width;
    job.length = 4000;

    const auto out = renderWithCalculator (job);
    // Sum of the damped impulse, (1 - pole) * (1 + pole + pole^2 + ...), over the 118 samples left
    // after index 10 of the default 128-sample kernel.
    const double kernelSum = 1.0 - std::pow (KernelMath::hfDampingPole (44100, p.hfDamping, 0), 118);
    const double distance = std::sqrt (c.dx * c.dx + c.dy * c.dy);
    // Recovers a channel's gain from the whole response, so the random delay does not matter. A
    // gain of 1 at 2 m sums to half of kernelSum; times 2 and divided by kernelSum it is 1 again.
    const auto sum = [&] (int channel) {
        double total = 0.0;
        for (int i = 0; i < out.getNumSamples(); ++i)
            total += out.getSample (channel, i);
        return total * distance / kernelSum;
    };
    EXPECT_NEAR (sum (0), c.left, 2e-3);
    EXPECT_NEAR (sum (1), c.right, 2e-3);
}

// At width 0 both XY cardioids face ahead, so a source behind gives 0.5 * (1 - 1) = 0. Straight
// ahead the side signal is sin 0 = 0, so the MS cardio gains stay 1 even at width 0.8.
INSTANTIATE_TEST_SUITE_P (
    Models, MicrophoneGains2D,
    ::testing::Values (GainCase { "XY width 0 ahead gets K on both", 0, 2, 0, 0.0f, 1.0, 1.0 },
                       GainCase { "XY width 0 behind", 0, -2, 0, 0.0f, 0.0, 0.0 },
                       GainCase { "XY width 1 right", 2, 0, 0, 1.0f, 0.5 * (1.0 - std::sqrt (0.5)), 0.5 * (1.0 + std::sqrt (0.5)) },
                       GainCase { "MS cardio right", 2, 0, 1, 0.3f, 0.5 - 0.3, 0.5 + 0.3 },
                       GainCase { "MS cardio ahead", 0, 2, 1, 0.8f, 1.0, 1.0 },
                       GainCase { "MS omni width 0 behind", 0, -2, 2, 0.0f, 1.0, 1.0 },
                       GainCase { "MS omni width 0 left", -2, 0, 2, 0.0f, 1.0, 1.0 },
                       GainCase { "MS omni width 1 right", 2, 0, 2, 1.0f, 0.0, 2.0 }),
    CaseName());

TEST (Renderer2D, BinauralTakesTheNearestSlotOfTheElevationZeroRow)
{
    // The default source lies at azimuth -17.70 degrees: the slot nearest 342.30, which is 340.
    RenderJob2D job;
    job.request = defaultRequest2D (48000.0, 3);
    job.hrtfSize = 139;
    job.hrtfSampleRate = 48000.0f;
    job.length = 4000;
    const auto out = renderWithCalculator (job);

    const int row = 4, slot = 68;
    // The row and slot are written as plain numbers, so these two checks stop the test if the
    // tables are ever laid out differently.
    ASSERT_EQ (Hrtf::elevations[row], 0.0f);
    ASSERT_EQ (Hrtf::azimuths[row][slot], 340.0f);

    const float pole = KernelMath::hfDampingPole (48000, job.request.hfDamping, 0);
    const float gain = 0.707107f / 2.4668f;
    // Damps the table's response with the same one-pole filter and compares it with the output
    // from the given delay on. One sample out of tolerance in either ear rejects the delay.
    const auto matchesAt = [&] (int delay) {
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& table = channel == 0 ? Hrtf::left48000 : Hrtf::right48000;
            // Reset for each ear, since each response is filtered from rest.
            float damped = 0.0f;
            for (int i = 0; i < 139; ++i)
            {
                damped = pole * damped + (1.0f - pole) * table[row][slot][i];
                if (std::abs (out.getSample (channel, delay + i) - gain * damped) > 1e-5f)
                    return false;
            }
        }
        return true;
    };

    // The jitter is unknown to the test, so all 49 delays from 348 to 396 are tried. A wrong slot
    // would match none of them, and more than one match would leave the delay ambiguous.
    int matches = 0;
    for (int delay = 348; delay <= 348 + 48; ++delay)
        matches += matchesAt (delay) ? 1 : 0;
    EXPECT_EQ (matches, 1) << "one delay at which both ears carry the damped responses of that slot";
}
} // namespace
