/*
 * Tests the two-dimensional engine and the lattice arithmetic it shares with the other engine. The
 * arithmetic is checked by itself with fixed numbers: orders from damping, response lengths from
 * the floor's diagonal, and the split of indices among workers. sameRequest is then tested field
 * by field, since it decides whether a request counts as changed. The last tests run a prepared
 * engine and look at its printed lines and its rendered impulse.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Lines = std::vector<std::string>;

// Standard output is held back while the action runs, so whatever its threads print after it
// returns is not in the result. Actions that need those lines must wait for them.
Lines capture (const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return splitLines (testing::internal::GetCapturedStdout());
}

// No core is left free here: 6 cores give 6 workers, and 16 are cut to 12.
struct CoreCase
{
    int cores;
    int workers;
};

std::string caseNamePart (const CoreCase& c) { return std::to_string (c.cores) + "_cores"; }

class Engine2DThreadCount : public ::testing::TestWithParam<CoreCase> {};

TEST_P (Engine2DThreadCount, TakesEveryPhysicalCoreUpToTwelveAndSaysNothingOfIt)
{
    BoxRoomIR2D engine (EngineOptions { GetParam().cores, {} });
    const auto lines = capture ([&] { engine.initialize(); });

    // Two lines, because this engine does not print its thread count; the count is read from the
    // engine instead.
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0].rfind ("Number of CPUs : ", 0), 0u);
    EXPECT_EQ (lines[1], "Number of physical CPUs : " + std::to_string (GetParam().cores));
    EXPECT_EQ (engine.getNumThreads(), GetParam().workers);
}

INSTANTIATE_TEST_SUITE_P (Machines, Engine2DThreadCount,
                          ::testing::Values (CoreCase { 1, 1 }, CoreCase { 6, 6 }, CoreCase { 12, 12 }, CoreCase { 16, 12 }),
                          CaseName());

TEST (Lattice2D, ReflectionOrders)
{
    // The orders fit the number of reflections after which 1 - damping, multiplied up, has fallen
    // to about 0.02: 0.9 to the power of 37 is 0.020. At a damping of 0.99 a single reflection
    // already leaves 0.01, so the order is 0.
    EXPECT_EQ (LatticePlan::reflectionOrder (0.1f), 37);
    EXPECT_EQ (LatticePlan::reflectionOrder (0.005f), 780);
    EXPECT_EQ (LatticePlan::reflectionOrder (0.05f), 76);
    EXPECT_EQ (LatticePlan::reflectionOrder (0.99f), 0);
}

// `kernel` is the length of the head-related responses at the rate, `box` and `direct` the samples
// expected for the reflections and the direct path.
struct LengthCase
{
    double sampleRate;
    int kernel;
    int box;
    int direct;
};

std::string caseNamePart (const LengthCase& c) { return caseNames::caseNamePart (c.sampleRate) + "_Hz"; }

class Lattice2DLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P (Lattice2DLengths, DefaultRoomSpansTheFloorDiagonal)
{
    const auto c = GetParam();
    const auto room = geometryOf (defaultRequest2D (c.sampleRate));
    const float diagonal = LatticePlan::roomDiagonal (room);
    EXPECT_NEAR (diagonal, 5.5758f, 1e-4f);
    // Compared exactly: any height that entered the diagonal would lengthen it, and all response
    // lengths with it.
    EXPECT_EQ (diagonal, std::sqrt (3.0f * 3.0f + 4.7f * 4.7f)) << "the floor alone";

    // The lengths fit the travel time at 340 m/s plus 1 ms plus the kernel. At 48000 Hz, 38
    // diagonals take about 29913 samples, and 48 and 139 more make 30100. The direct path counts 2
    // diagonals.
    EXPECT_EQ (LatticePlan::responseLength (diagonal, 37 + 1, c.sampleRate, c.kernel), c.box);
    EXPECT_EQ (LatticePlan::responseLength (diagonal, 2, c.sampleRate, c.kernel), c.direct);
}

INSTANTIATE_TEST_SUITE_P (HostRates, Lattice2DLengths,
                          ::testing::Values (LengthCase { 44100.0, 128, 27655, 1619 }, LengthCase { 48000.0, 139, 30100, 1762 },
                                             LengthCase { 96000.0, 279, 60201, 3524 }),
                          CaseName());

// Order 37 has the 73 indices from -36 to 36, and a slice excludes its end. 73 / 12 is 6 with 1
// left over, so the last worker takes 7, from 30 up to 37. Slices that overlapped or left a gap
// would count images twice or lose them.
TEST (Lattice2D, TwelveWorkersTakeSixIndicesEachAndTheLastTheRemainder)
{
    EXPECT_EQ (LatticePlan::slice (0, 12, 37).start, -36);
    EXPECT_EQ (LatticePlan::slice (0, 12, 37).end, -30);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (LatticePlan::slice (i, 12, 37).end - LatticePlan::slice (i, 12, 37).start, 6) << "worker " << i;
    EXPECT_EQ (LatticePlan::slice (11, 12, 37).start, 30);
    EXPECT_EQ (LatticePlan::slice (11, 12, 37).end, 37);
}

TEST (Lattice2D, EightWorkersTakeNineIndicesEachAndTheLastTen)
{
    // 73 / 8 is 9 with 1 left over: seven workers cover -36 up to 27 and the last takes the
    // remaining 10.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (LatticePlan::slice (i, 8, 37).end - LatticePlan::slice (i, 8, 37).start, 9) << "worker " << i;
    EXPECT_EQ (LatticePlan::slice (7, 8, 37).start, 27);
    EXPECT_EQ (LatticePlan::slice (7, 8, 37).end, 37);
}

// `counts` tells whether the change must make the request a new one.
struct FieldChange
{
    const char* name;
    std::function<void (IrParameters2D&)> change;
    bool counts;
};

class ChangeTest2D : public ::testing::TestWithParam<FieldChange> {};

TEST_P (ChangeTest2D, ComparesTheTwelveFields)
{
    const auto base = defaultRequest2D();
    auto changed = base;
    GetParam().change (changed);
    EXPECT_EQ (! sameRequest (base, changed), GetParam().counts) << GetParam().name;
}

// Steps of one ulp must not count, or rounding in a parameter would restart the calculation, while
// a millimetre must. The step below 0 needs an absolute tolerance, as a relative one shrinks to
// nothing there. The last case changes nothing and shows that equal requests compare as equal.
INSTANTIATE_TEST_SUITE_P (
    Fields, ChangeTest2D,
    ::testing::Values (
        FieldChange { "room x by one ulp", [] (IrParameters2D& p) { p.roomSizeX = std::nextafter (p.roomSizeX, 10.0f); }, false },
        FieldChange { "room x", [] (IrParameters2D& p) { p.roomSizeX += 0.001f; }, true },
        FieldChange { "room y", [] (IrParameters2D& p) { p.roomSizeY += 0.001f; }, true },
        FieldChange { "listener x by 1 mm", [] (IrParameters2D& p) { p.listenerX += 0.001f; }, true },
        FieldChange { "listener y by 1 mm", [] (IrParameters2D& p) { p.listenerY -= 0.001f; }, true },
        FieldChange { "source x by 1 mm", [] (IrParameters2D& p) { p.sourceX += 0.001f; }, true },
        FieldChange { "source y by one ulp", [] (IrParameters2D& p) { p.sourceY = std::nextafter (p.sourceY, 0.0f); }, false },
        FieldChange { "source y by 1 mm", [] (IrParameters2D& p) { p.sourceY -= 0.001f; }, true },
        FieldChange { "damping", [] (IrParameters2D& p) { p.damping = 0.005f; }, true },
        FieldChange { "hf damping", [] (IrParameters2D& p) { p.hfDamping = 0.101f; }, true },
        FieldChange { "reverb type", [] (IrParameters2D& p) { p.reverbType = 3; }, true },
        FieldChange { "orientation", [] (IrParameters2D& p) { p.listenerOrientation = 1.0f; }, true },
        FieldChange { "orientation by one ulp below 0", [] (IrParameters2D& p) { p.listenerOrientation = std::nextafter (0.0f, -1.0f); }, false },
        FieldChange { "width", [] (IrParameters2D& p) { p.stereoWidth = 0.501f; }, true },
        FieldChange { "sample rate", [] (IrParameters2D& p) { p.sampleRate = 44100.0; }, true },
        FieldChange { "sample rate by one ulp", [] (IrParameters2D& p) { p.sampleRate = std::nextafter (p.sampleRate, 0.0); }, false },
        FieldChange { "nothing", [] (IrParameters2D&) {}, false }),
    CaseName());

/** A prepared 2D engine with a fixed seed and four workers. */
struct Prepared2DEngine : ::testing::Test
{
    BoxRoomIR2D engine { EngineOptions { 4, 17 } };

    void SetUp() override
    {
        capture ([&] {
            engine.initialize();
            engine.prepare (stereoSpec (48000.0));
        });
    }
};

TEST_F (Prepared2DEngine, UnchangedRequestsCostNothingAndOrientationOrWidthAloneRestart)
{
    const auto request = defaultRequest2D();
    const Lines starts { "Start box thread no 0", "Start box thread no 1", "Start box thread no 2", "Start box thread no 3",
                         "Start direct path thread" };

    EXPECT_EQ (withoutDoneLines (capture ([&] {
                   engine.calculate (request);
                   // Waiting for the end makes sure that the repeated request below meets an idle
                   // engine with its result complete.
                   ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 20000));
               })),
               starts);
    EXPECT_TRUE (capture ([&] { engine.calculate (request); }).empty());

    auto turned = request;
    turned.listenerOrientation = 30.0f;
    // Only the orientation differs from the request before, yet all four workers must start again,
    // once.
    EXPECT_TRUE (isOneRestart (withoutDoneLines (capture ([&] { engine.calculate (turned); })), 4));

    // Built on `turned`, so that the width alone changes. The engine is not given time to finish
    // in between, so this request may have to stop running workers first.
    auto wider = turned;
    wider.stereoWidth = 0.9f;
    EXPECT_TRUE (isOneRestart (withoutDoneLines (capture ([&] { engine.calculate (wider); })), 4));
    EXPECT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 20000));
    EXPECT_FALSE (engine.isCalculating());
}

TEST_F (Prepared2DEngine, HighestDampingLeavesTheReflectionsSilentAndTheDirectSound)
{
    auto request = defaultRequest2D (48000.0, 2);
    // This damping gives order 0, so there are no reflections to compute.
    request.damping = 0.99f;
    capture ([&] { ASSERT_TRUE (calculateAndWait (engine, request)); });

    engine.directGain = 0.0f;
    const auto reflections = impulseResponseOf (engine, 8192);
    // Compared with exactly zero: with the direct sound muted, nothing may reach the output,
    // however faint.
    EXPECT_EQ (reflections.getMagnitude (0, 0, 8192), 0.0f);
    EXPECT_EQ (reflections.getMagnitude (1, 0, 8192), 0.0f);

    engine.directGain = 1.0f;
    engine.reflectionsGain = 0.0f;
    const auto direct = impulseResponseOf (engine, 8192);
    EXPECT_GT (direct.getMagnitude (0, 0, 8192), 0.1f);
}

TEST_F (Prepared2DEngine, ReflectionsFollowTheDirectSoundAndDecay)
{
    const auto request = defaultRequest2D (48000.0, 1);
    capture ([&] { ASSERT_TRUE (calculateAndWait (engine, request)); });

    // The source 2.4668 m away: 7.255 ms of travel, up to 1 ms of jitter, the kernel's offset.
    const int earliest = static_cast<int> (2.4668 / 340.0 * 48000.0) - 1 + 10;
    engine.reflectionsGain = 0.0f;
    const auto direct = impulseResponseOf (engine, 32768);
    int onset = 0;
    while (std::abs (direct.getSample (0, onset)) < 1e-3f)
        ++onset;
    // That is 348 - 1 + 10 = 357 as the earliest sample and 407 as the latest.
    EXPECT_GE (onset, earliest);
    EXPECT_LE (onset, earliest + 48 + 2);

    engine.reflectionsGain = 1.0f;
    engine.directGain = 0.0f;
    // The response for order 37 is 30100 samples long at this rate, so 32768 hold all of it.
    const auto reflections = impulseResponseOf (engine, 32768);
    for (int i = 0; i < onset; ++i)
        ASSERT_LT (std::abs (reflections.getSample (0, i)), 1e-3f) << "no reflection arrives before the direct sound";

    // The late window runs from 26000 to 28000, still inside the response. It must be quieter than
    // the early one but not silent, which a response cut short would be.
    const auto rms = [&] (int start) { return reflections.getRMSLevel (0, start, 2000); };
    EXPECT_GT (rms (onset), 0.0f);
    EXPECT_GT (rms (onset), 3.0f * rms (26000)) << "reflections decay over the response";
    EXPECT_GT (rms (26000), 0.0f) << "order 37 reaches far into the response";
}
} // namespace
