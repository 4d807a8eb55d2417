#include "CaseName.h"
#include "EngineTestSupport.h"
#include "RoomRequest.h"

#include <gtest/gtest.h>

#include <atomic>

#include <cmath>
#include <functional>

namespace
{
using Lines = std::vector<std::string>;
constexpr int w = 0, y = 1, z = 2, x = 3;

Lines capture (const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return splitLines (testing::internal::GetCapturedStdout());
}

struct CoreCase
{
    int cores;
    int workers;
};

std::string caseNamePart (const CoreCase& c) { return std::to_string (c.cores) + "_cores"; }

class AmbisonicThreadCount : public ::testing::TestWithParam<CoreCase> {};

TEST_P (AmbisonicThreadCount, LeavesOneCoreAndSaysItHasInitialized)
{
    AmbisonicBoxRoomIR engine (EngineOptions { GetParam().cores, {} });
    const auto lines = capture ([&] { engine.initialize(); });

    ASSERT_EQ (lines.size(), 4u);
    EXPECT_EQ (lines[0].rfind ("Number of CPUs : ", 0), 0u);
    EXPECT_EQ (lines[1], "Number of physical CPUs : " + std::to_string (GetParam().cores));
    EXPECT_EQ (lines[2], "Number of threads : " + std::to_string (GetParam().workers));
    EXPECT_EQ (lines[3], "Has initialized");
    EXPECT_EQ (engine.getNumThreads(), GetParam().workers);
}

INSTANTIATE_TEST_SUITE_P (Machines, AmbisonicThreadCount,
                          ::testing::Values (CoreCase { 1, 1 }, CoreCase { 4, 3 }, CoreCase { 9, 8 }, CoreCase { 16, 8 }),
                          CaseName());

class AmbisonicPreparation : public ::testing::TestWithParam<double> {};

TEST_P (AmbisonicPreparation, AcceptsEveryRateWithoutAWarning)
{
    AmbisonicBoxRoomIR engine (EngineOptions { 2, {} });
    capture ([&] { engine.initialize(); });
    const auto lines = capture ([&] { engine.prepare (specFor<AmbisonicBoxRoomIR> (GetParam())); });

    std::ostringstream rate;
    rate << GetParam();
    EXPECT_EQ (lines, (Lines { "Actual sampleRate : " + rate.str() + " Hz.", "BoxRoomIR::prepare has finished. " }));
}

INSTANTIATE_TEST_SUITE_P (HostRates, AmbisonicPreparation, ::testing::Values (44100.0, 46050.0, 48000.0, 96000.0, 192000.0, 384000.0),
                          CaseName());

/** A prepared Ambisonic engine with a fixed seed and three workers. */
struct PreparedAmbisonicEngine : ::testing::Test
{
    /** Set by a test that needs the workers still busy when it looks: each image then takes a
        while, as on a loaded machine. */
    std::atomic<bool> slowImages { false };
    AmbisonicBoxRoomIR engine { EngineOptions { 4, 31, [this] {
                                                   if (slowImages)
                                                       juce::Thread::sleep (1);
                                               } } };

    void SetUp() override
    {
        capture ([&] {
            engine.initialize();
            engine.prepare (specFor<AmbisonicBoxRoomIR> (48000.0));
        });
    }

    /** Hands a request on and returns what the engine wrote then, without the Done lines. */
    Lines calculateCapturing (const IrParameters& request)
    {
        return withoutDoneLines (capture ([&] { engine.calculate (request); }));
    }
};

TEST_F (PreparedAmbisonicEngine, IdleEngineSaysTheOrderThenStartsItsThreads)
{
    const auto request = defaultAmbisonicRequest();
    const Lines expected { "n = 13", "Start box thread no 0", "Start box thread no 1", "Start box thread no 2", "Start direct path thread" };
    EXPECT_EQ (calculateCapturing (request), expected);

    EXPECT_FALSE (engine.isBoxIrLoaded());
    EXPECT_LT (engine.getProgress(), 1.0f) << "until both the WY and the ZX reflections are handed over";
    ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 20000));
    EXPECT_TRUE (engine.isBoxIrLoaded());
    EXPECT_TRUE (calculateCapturing (request).empty()) << "an unchanged request costs nothing";
}

TEST_F (PreparedAmbisonicEngine, ChangedRequestStopsThePairsOfHandOversByName)
{
    // Order 17: busy for a while, in x indices short enough for the workers' stop time-out
    // under ThreadSanitizer too.
    auto heavy = defaultAmbisonicRequest();
    heavy.damping = 0.2f;
    slowImages = true;
    EXPECT_TRUE (isOneRestart (calculateCapturing (heavy), 3, { "WY", "ZX" }, "n = 17"));
    ASSERT_TRUE (waitUntil ([&] { return engine.isCalculating(); }, 1000));

    heavy.sourceY -= 0.5f;
    const auto lines = calculateCapturing (heavy);
    EXPECT_TRUE (isOneRestart (lines, 3, { "WY", "ZX" }, "n = 17"));
    slowImages = false;
    // The direct hand-overs may have finished by now; the box ones are waiting for the workers.
    for (const auto* line : { "Thread no 0 running", "Box IR WY thread running", "Box IR ZX thread running" })
        EXPECT_NE (std::find (lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F (PreparedAmbisonicEngine, DiffusionIsPartOfTheChangeTest)
{
    auto request = defaultAmbisonicRequest();
    calculateCapturing (request);
    setDiffusion (request, 0.004f);
    EXPECT_TRUE (isOneRestart (calculateCapturing (request), 3, { "WY", "ZX" }, "n = 13"));

    request.reverbType = 3;
    EXPECT_TRUE (calculateCapturing (request).empty()) << "there is no microphone model to compare";
}

TEST_F (PreparedAmbisonicEngine, TurningTheHeadAloneRecomputesNothing)
{
    auto request = defaultAmbisonicRequest();
    capture ([&] { ASSERT_TRUE (calculateAndWait (engine, request)); });

    for (const float orientation : { 90.0f, -45.0f, 180.0f })
    {
        request.listenerOrientation = orientation;
        EXPECT_TRUE (capture ([&] { engine.calculate (request); }).empty()) << orientation;
        EXPECT_FALSE (engine.isCalculating());
        EXPECT_EQ (engine.getProgress(), 1.0f);
    }
}

/** An engine that renders one source as the direct sound alone: order 0 leaves the reflections
    silent. The listener stands at (5, 3, 5) in a 10 m cube. */
struct DirectSoundEngine : PreparedAmbisonicEngine
{
    IrParameters request;

    void place (float dx, float dy, float dz)
    {
        request = ambisonicRoomRequest (10.0f, 10.0f, 10.0f, 0.99f, 48000.0);
        request.listenerX = 5.0f;
        request.listenerY = 3.0f;
        request.listenerZ = 5.0f;
        request.sourceX = 5.0f + dx;
        request.sourceY = 3.0f + dy;
        request.sourceZ = 5.0f + dz;
        capture ([&] { ASSERT_TRUE (calculateAndWait (engine, request)); });
        engine.reflectionsGain = 0.0f;
    }

    /** Each rendering starts from silence: a new preparation clears the convolutions' and the
        filters' state and keeps the loaded responses. */
    juce::AudioBuffer<float> renderTurnedBy (float orientation)
    {
        request.listenerOrientation = orientation;
        engine.calculate (request);
        capture ([&] { engine.prepare (specFor<AmbisonicBoxRoomIR> (48000.0)); });
        return impulseResponseOf (engine, 4096);
    }
};

TEST_F (DirectSoundEngine, SourceAheadStaysAsFilteredAtZeroAndMovesLeftWhenTheHeadTurnsRight)
{
    // Straight ahead: X carries exactly the response of W, Y and Z nothing.
    place (0.0f, 3.0f, 0.0f);
    const auto ahead = renderTurnedBy (0.0f);
    const float peak = ahead.getMagnitude (w, 0, 4096);
    ASSERT_GT (peak, 0.01f);
    for (int i = 0; i < 4096; ++i)
    {
        ASSERT_EQ (ahead.getSample (x, i), ahead.getSample (w, i)) << i;
        ASSERT_EQ (ahead.getSample (y, i), 0.0f) << i;
        ASSERT_EQ (ahead.getSample (z, i), 0.0f) << i;
    }

    const auto headRight = renderTurnedBy (90.0f);
    const auto headLeft = renderTurnedBy (-90.0f);
    const auto headBack = renderTurnedBy (180.0f);
    for (int i = 0; i < 4096; ++i)
    {
        ASSERT_NEAR (headRight.getSample (y, i), ahead.getSample (x, i), 2e-4f * peak) << "left is +Y, " << i;
        ASSERT_NEAR (headRight.getSample (x, i), 0.0f, 2e-4f * peak) << i;
        ASSERT_NEAR (headLeft.getSample (y, i), -ahead.getSample (x, i), 2e-4f * peak) << i;
        ASSERT_NEAR (headBack.getSample (x, i), -ahead.getSample (x, i), 2e-4f * peak) << i;
    }
}

TEST_F (DirectSoundEngine, HeadTurnsRotateYAndXAndLeaveWAndZ)
{
    // A source ahead on the left and above, so that every channel carries something.
    place (-1.5f, 2.5f, 1.0f);
    const auto still = renderTurnedBy (0.0f);
    const float peak = still.getMagnitude (w, 0, 4096);
    ASSERT_GT (still.getMagnitude (y, 0, 4096), 0.1f * peak);
    ASSERT_GT (still.getMagnitude (x, 0, 4096), 0.1f * peak);

    // One source placement for every orientation: each placement waits for the responses.
    for (const float degrees : { 0.0f, 90.0f, -90.0f, 180.0f, -180.0f, 30.0f })
    {
        SCOPED_TRACE (degrees);
        const auto turned = renderTurnedBy (degrees);
        const double radians = degrees * juce::MathConstants<double>::pi / 180.0;
        const double c = std::cos (radians), s = std::sin (radians);

        for (int i = 0; i < 4096; ++i)
        {
            ASSERT_EQ (turned.getSample (w, i), still.getSample (w, i)) << i;
            ASSERT_EQ (turned.getSample (z, i), still.getSample (z, i)) << i;
            const double yStill = still.getSample (y, i), xStill = still.getSample (x, i);
            ASSERT_NEAR (turned.getSample (y, i), yStill * c + xStill * s, 2e-4 * peak) << i;
            ASSERT_NEAR (turned.getSample (x, i), xStill * c - yStill * s, 2e-4 * peak) << i;
        }
    }
}
} // namespace
