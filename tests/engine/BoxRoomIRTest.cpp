/*
 * Drives the BoxRoomIR engine through its life cycle and checks what it prints, which table it
 * chooses, how it restarts workers and what it renders. The tests keep to one order of calls:
 * initialize, prepare, calculate, then render an impulse. Printed lines, collected by capture,
 * reveal the starts and stops of threads. The rendered sound is compared with responses computed
 * apart from the engine, with the arrival time that follows from the geometry, and with a second
 * rendering in other block sizes.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"
#include "ReferenceRenderer.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Lines = std::vector<std::string>;

// Googletest allows one capture of standard output at a time, so calls must not be nested. A
// failing ASSERT inside the action leaves only the lambda: the capture still ends properly and the
// calling test goes on with the lines printed so far.
Lines capture (const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return splitLines (testing::internal::GetCapturedStdout());
}

// One core is left free, with at least one worker and at most eight: 1 core gives 1, 2 give 1, 9
// give 8 and 16 still give 8.
struct CoreCase
{
    int cores;
    int workers;
};

std::string caseNamePart (const CoreCase& c) { return std::to_string (c.cores) + "_cores"; }

class EngineThreadCount : public ::testing::TestWithParam<CoreCase> {};

TEST_P (EngineThreadCount, FollowsThePhysicalCores)
{
    BoxRoomIR engine (BoxRoomIR::Options { GetParam().cores, {} });
    const auto lines = capture ([&] { engine.initialize(); });

    ASSERT_EQ (lines.size(), 3u);
    // This count depends on the machine that runs the test, so only its label is compared. The
    // physical cores are passed in through the options and can be compared in full.
    EXPECT_EQ (lines[0].rfind ("Number of CPUs : ", 0), 0u);
    EXPECT_EQ (lines[1], "Number of physical CPUs : " + std::to_string (GetParam().cores));
    EXPECT_EQ (lines[2], "Number of threads : " + std::to_string (GetParam().workers));
    EXPECT_EQ (engine.getNumThreads(), GetParam().workers);
}

INSTANTIATE_TEST_SUITE_P (Machines, EngineThreadCount,
                          ::testing::Values (CoreCase { 1, 1 }, CoreCase { 2, 1 }, CoreCase { 9, 8 }, CoreCase { 16, 8 }),
                          CaseName());

TEST (EngineThreadCount, RepeatedInitialisationKeepsTheCount)
{
    BoxRoomIR engine (BoxRoomIR::Options { 4, {} });
    capture ([&] { engine.initialize(); });
    // The second call prints its lines again, but 4 cores must still give 3 workers, not 3 more.
    const auto lines = capture ([&] { engine.initialize(); });
    EXPECT_EQ (lines.back(), "Number of threads : 3");
    EXPECT_EQ (engine.getNumThreads(), 3);
}

// A host rate with the table expected for it, the length of that table's responses and the exact
// lines printed. A rate that has its own table prints four lines; for others a warning takes the
// place of the rate and size lines, which leaves three.
struct RateCase
{
    double hostRate;
    float tableRate;
    int taps;
    std::vector<std::string> lines;
};

// The call is qualified because the plain name would find the overloads of this namespace, which
// take the case structs and not a number.
std::string caseNamePart (const RateCase& c) { return caseNames::caseNamePart (c.hostRate) + "_Hz"; }

class EnginePreparation : public ::testing::TestWithParam<RateCase> {};

TEST_P (EnginePreparation, ChoosesTheNearestTableAndSaysSo)
{
    const auto& c = GetParam();
    BoxRoomIR engine (BoxRoomIR::Options { 2, {} });
    capture ([&] { engine.initialize(); });
    const auto lines = capture ([&] { engine.prepare (stereoSpec (c.hostRate)); });

    EXPECT_EQ (lines, c.lines);
    EXPECT_EQ (engine.getHrtfSampleRate(), c.tableRate);
    EXPECT_EQ (engine.getHrtfSize(), c.taps);
}

// The trailing space belongs to the printed line, and the lines are compared exactly.
const std::string finished = "BoxRoomIR::prepare has finished. ";

// 46050 Hz lies 1950 Hz from both 44100 and 48000, and the lower table is expected. 44100.5 Hz
// shows that half a hertz already brings the warning. 192000 Hz takes the 96000 Hz table, whereas
// 384000 Hz is expected to take the one for 44100 Hz.
INSTANTIATE_TEST_SUITE_P (
    HostRates, EnginePreparation,
    ::testing::Values (
        RateCase { 44100.0, 44100.0f, 128, { "Actual sampleRate : 44100 Hz.", "Sample rate : 44100 Hz", "HRTF size : 128", finished } },
        RateCase { 48000.0, 48000.0f, 139, { "Actual sampleRate : 48000 Hz.", "Sample rate : 48000 Hz", "HRTF size : 139", finished } },
        RateCase { 88200.0, 88200.0f, 256, { "Actual sampleRate : 88200 Hz.", "Sample rate : 88200 Hz", "HRTF size : 256", finished } },
        RateCase { 96000.0, 96000.0f, 279, { "Actual sampleRate : 96000 Hz.", "Sample rate : 96000 Hz", "HRTF size : 279", finished } },
        RateCase { 46050.0, 44100.0f, 128,
                   { "Actual sampleRate : 46050 Hz.",
                     "Warning : sample rate of 46050 Hz not in possible sample rates, using HRTF at 44100 Hz.", finished } },
        RateCase { 44100.5, 44100.0f, 128,
                   { "Actual sampleRate : 44100.5 Hz.",
                     "Warning : sample rate of 44100.5 Hz not in possible sample rates, using HRTF at 44100 Hz.", finished } },
        RateCase { 192000.0, 96000.0f, 279,
                   { "Actual sampleRate : 192000 Hz.",
                     "Warning : sample rate of 192000 Hz not in possible sample rates, using HRTF at 96000 Hz.", finished } },
        RateCase { 384000.0, 44100.0f, 128,
                   { "Actual sampleRate : 384000 Hz.",
                     "Warning : sample rate of 384000 Hz not in possible sample rates, using HRTF at 44100 Hz.", finished } }),
    CaseName());

TEST (EngineLifecycle, UnpreparedEngineIgnoresRequests)
{
    BoxRoomIR engine (BoxRoomIR::Options { 4, {} });
    capture ([&] { engine.initialize(); });
    EXPECT_TRUE (capture ([&] { engine.calculate (defaultRequest()); }).empty());
    EXPECT_FALSE (engine.isCalculating());
    EXPECT_EQ (engine.getProgress(), 0.0f);
    // True means that the request differs from the stored one. Had the unprepared engine kept the
    // request, the same values would count as unchanged and a later calculate would skip them.
    EXPECT_TRUE (engine.setParameters (defaultRequest())) << "the ignored request was not stored";
}

/** A prepared engine with a fixed seed and three workers. */
struct PreparedEngine : ::testing::Test
{
    BoxRoomIR engine { BoxRoomIR::Options { 4, 99 } };

    void SetUp() override
    {
        capture ([&] {
            engine.initialize();
            engine.prepare (stereoSpec (48000.0));
        });
    }
};

TEST_F (PreparedEngine, IdleEngineOnlyAnnouncesTheStarts)
{
    Lines lines;
    lines = capture ([&] {
        engine.calculate (defaultRequest());
        // The wait belongs inside the capture: the threads print their Done lines as they finish,
        // and those lines are counted below.
        ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 20000));
    });

    const Lines expected { "Start box thread no 0", "Start box thread no 1", "Start box thread no 2", "Start direct path thread" };
    // The starts come in a fixed order and are compared as a list. The Done lines come in whatever
    // order the threads finish, so they are filtered out here and only counted: 8 lines less 4
    // starts leave 4.
    EXPECT_EQ (withoutDoneLines (lines), expected);
    EXPECT_EQ (lines.size() - expected.size(), 4u) << "three workers and the direct calculator say Done";

    EXPECT_TRUE (capture ([&] { engine.calculate (defaultRequest()); }).empty()) << "an unchanged request costs nothing";
}

TEST_F (PreparedEngine, ChangedRequestStopsRunningWorkersBeforeRestarting)
{
    // Order 37 with "XY": busy for a while, in x indices short enough for the workers' stop
    // time-out under ThreadSanitizer too.
    auto heavy = defaultRequest (48000.0, 0);
    heavy.damping = 0.1f;

    Lines lines = capture ([&] {
        engine.calculate (heavy);
        ASSERT_TRUE (waitUntil ([&] { return engine.isCalculating(); }, 1000));
        // The listener has to move, since an unchanged request would be ignored. Both calls share
        // one capture so that the first starts, the stops and the restart form one sequence.
        heavy.listenerX += 0.1f;
        engine.calculate (heavy);
    });

    lines = withoutDoneLines (lines);
    // The first line is itself "Start box thread no 0", so the search begins after it and finds
    // the second start.
    const auto restart = std::find (lines.begin() + 1, lines.end(), "Start box thread no 0");
    ASSERT_NE (restart, lines.end());
    const Lines stopPhase (lines.begin() + 4, restart);
    const Lines expected { "Thread no 0 running", "Thread no 0 stopped", "Thread no 1 running", "Thread no 1 stopped",
                           "Thread no 2 running", "Thread no 2 stopped" };
    // Guards the range of six lines taken next. The workers must stop one after another in index
    // order, while the line about the box IR thread may stand anywhere in the phase.
    ASSERT_GE (stopPhase.size(), expected.size());
    EXPECT_EQ (Lines (stopPhase.begin(), stopPhase.begin() + 6), expected);
    EXPECT_NE (std::find (stopPhase.begin(), stopPhase.end(), "Box IR thread running"), stopPhase.end());
}

TEST_F (PreparedEngine, ProgressRisesToOneOnceTheReflectionsAreLoaded)
{
    auto request = defaultRequest (48000.0, 3);
    request.damping = 0.1f;
    capture ([&] { engine.calculate (request); });

    // These hold as soon as calculate returns, without a wait. The low damping gives a high
    // reflection order, which keeps the workers busy long enough for the checks to see them
    // running.
    EXPECT_TRUE (engine.isCalculating());
    EXPECT_LT (engine.getProgress(), 1.0f);
    EXPECT_FALSE (engine.isBoxIrLoaded());

    float highest = 0.0f;
    ASSERT_TRUE (waitUntil (
        [&] {
            // Read once per poll, so that the range check and the returned condition judge the
            // same value; a second read could already have reached 1.
            const float progress = engine.getProgress();
            if (progress < 1.0f)
            {
                EXPECT_GE (progress, 0.0f);
                highest = std::max (highest, progress);
            }
            return progress >= 1.0f;
        },
        30000));
    EXPECT_FALSE (engine.isCalculating());
    EXPECT_TRUE (engine.isBoxIrLoaded());
}

/** The 15 Hz high-pass, in double precision with the coefficients the filter holds in single. */
std::vector<double> highPassed (const std::vector<double>& x, double sampleRate)
{
    // The coefficients are computed in float on purpose: in double they would differ slightly from
    // the filter's own, and so would the output. At 44100 Hz c is about 0.00107 and n about
    // 0.9985.
    const float c = std::tan (juce::MathConstants<float>::pi * 15.0f / static_cast<float> (sampleRate));
    const float n = 1.0f / (1.0f + std::sqrt (2.0f) * c + c * c);
    // b0 + b1 + b2 is zero, so a constant input fades to nothing.
    const double b0 = n, b1 = -2.0f * n, b2 = n, a1 = 2.0f * n * (c * c - 1.0f), a2 = n * (1.0f - std::sqrt (2.0f) * c + c * c);
    std::vector<double> y (x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double out = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves first; the other way round, x2 would receive the current input
        // instead of the previous one.
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = out;
        y[i] = out;
    }
    return y;
}

struct GainCase
{
    float direct;
    float reflections;
};

std::string caseNamePart (const GainCase& c)
{
    return "direct_" + caseNames::caseNamePart (c.direct) + "_reflections_" + caseNames::caseNamePart (c.reflections);
}

/** An engine with one worker that has computed the default room at 44100 Hz. */
class EngineGains : public ::testing::TestWithParam<GainCase>
{
protected:
    void SetUp() override
    {
        capture ([&] {
            engine.initialize();
            engine.prepare (stereoSpec (44100.0));
            ASSERT_TRUE (calculateAndWait (engine, request));
        });
    }

    /** Channel `channel` of the high-passed sum of both paths' responses, each as the engine's
        calculators render it: the same jobs with the same seeds. */
    std::vector<double> expectedOutput (int channel, int length) const
    {
        // The ranges exclude their end. Order 37 would give -36 to 37, which is 73 indices, and
        // the direct job's 0 to 1 is the single index 0. The 128 is the table length at 44100 Hz.
        // Seeds must be the engine's own, with the direct path's set apart by maxWorkers, or the
        // random parts of the responses would not match.
        const int order = LatticePlan::reflectionOrder (request.damping);
        const float diagonal = LatticePlan::roomDiagonal (request);
        const RenderJob direct { request, 1, 0, 1, true, 128, 44100.0f,
                                 LatticePlan::responseLength (diagonal, 2, 44100.0, 128), seed + BoxRoomIR::maxWorkers };
        const RenderJob reflections { request, order, 1 - order, order, false, 128, 44100.0f,
                                      LatticePlan::responseLength (diagonal, order + 1, 44100.0, 128), seed };
        const auto directResponse = renderWithCalculator (direct);
        const auto reflectionsResponse = renderWithCalculator (reflections);

        std::vector<double> sum (static_cast<size_t> (length), 0.0);
        // A response may be shorter or longer than the stretch compared: samples beyond its end
        // stay zero and samples beyond `length` are left out.
        const auto add = [&] (const juce::AudioBuffer<float>& response, float gain) {
            for (int i = 0; i < std::min (length, response.getNumSamples()); ++i)
                sum[static_cast<size_t> (i)] += static_cast<double> (gain * response.getSample (channel, i));
        };
        add (directResponse, GetParam().direct);
        add (reflectionsResponse, GetParam().reflections);
        return highPassed (sum, 44100.0);
    }

    static constexpr juce::int64 seed = 1;
    const IrParameters request = defaultRequest (44100.0, 1);
    // Two cores give a single worker, so the engine computes the reflections in one piece with one
    // seed and a single reference job can reproduce them.
    BoxRoomIR engine { BoxRoomIR::Options { 2, seed } };
};

TEST_P (EngineGains, WeightBothPathsBeforeTheFifteenHertzHighPass)
{
    const auto c = GetParam();
    // Set after the room was computed in SetUp: the gains act while rendering and need no new
    // calculation.
    engine.directGain = c.direct;
    engine.reflectionsGain = c.reflections;
    constexpr int length = 16384;
    const auto out = impulseResponseOf (engine, length, 256);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto expected = expectedOutput (channel, length);
        // The comparison goes by magnitude but returns the signed sample, hence the abs below. The
        // tolerance is 5e-5 for peaks up to 1 and grows with louder ones: a peak of 4 allows 2e-4.
        const double peak = *std::max_element (expected.begin(), expected.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); });
        // Without this, two silent signals would pass as equal.
        ASSERT_GT (std::abs (peak), 0.0);
        for (int i = 0; i < length; ++i)
            ASSERT_NEAR (out.getSample (channel, i), expected[static_cast<size_t> (i)], 5e-5 * std::max (1.0, std::abs (peak)))
                << channel << ", " << i;
    }
}

// The cases cover both paths, each path alone, two different fractions, and a pair of about -90 dB
// and +6 dB.
INSTANTIATE_TEST_SUITE_P (Levels, EngineGains,
                          ::testing::Values (GainCase { 1.0f, 1.0f }, GainCase { 0.0f, 1.0f }, GainCase { 1.0f, 0.0f },
                                             GainCase { 0.5f, 0.25f }, GainCase { 3.162e-5f, 1.995f }),
                          CaseName());

TEST_F (PreparedEngine, RenderedImpulseCarriesTheDirectSoundThenTheReflections)
{
    const auto request = defaultRequest (48000.0, 0);
    capture ([&] { ASSERT_TRUE (calculateAndWait (engine, request)); });

    // Only x and y enter, so the estimate takes source and listener to be at one height.
    const float dx = request.sourceX - request.listenerX, dy = request.sourceY - request.listenerY;
    const double distance = std::sqrt (dx * dx + dy * dy);
    // Travel time at 340 m/s in samples, less one for rounding, plus the kernel's offset of 10.
    // The latest onset adds 1 ms of jitter, 48 samples, and 2 to spare. A distance of 2.5 m, for
    // example, gives 352 - 1 + 10 = 361 to 411.
    const int earliest = static_cast<int> (distance / 340.0 * 48000.0) - 1 + 10;
    const int latest = earliest + 48 + 2;

    engine.reflectionsGain = 0.0f;
    const auto direct = impulseResponseOf (engine, 24000);
    // The onset is the first sample of at least 1e-3. The loop has no bound of its own and relies
    // on the direct sound reaching that level within the rendering.
    int onset = 0;
    while (std::abs (direct.getSample (0, onset)) < 1e-3f)
        ++onset;
    EXPECT_GE (onset, earliest);
    EXPECT_LE (onset, latest);

    // Preparing again keeps the room in use, so the reflections can be rendered without another
    // calculation.
    capture ([&] { engine.prepare (stereoSpec (48000.0)); });
    engine.reflectionsGain = 1.0f;
    engine.directGain = 0.0f;
    const auto reflections = impulseResponseOf (engine, 24000);
    for (int i = 0; i < onset; ++i)
        ASSERT_LT (std::abs (reflections.getSample (0, i)), 1e-3f) << "no reflection arrives before the direct sound";

    // Each window spans 2000 samples, about 42 ms. The one from the onset must be over three times
    // as loud as the one from sample 10000.
    const auto rms = [&] (int start) { return reflections.getRMSLevel (0, start, 2000); };
    EXPECT_GT (rms (onset), 0.0f);
    EXPECT_GT (rms (onset), 3.0f * rms (10000)) << "reflections decay";
}

TEST_F (PreparedEngine, ShortBlocksRenderExactlyTheirOwnSamples)
{
    // The same room is rendered in blocks of 512, which leave 368 of the 6000 samples for the end,
    // and then in 60 blocks of 100. A block that rendered more or fewer samples than its own would
    // shift what follows.
    capture ([&] { ASSERT_TRUE (calculateAndWait (engine, defaultRequest (48000.0, 1))); });
    const auto whole = impulseResponseOf (engine, 6000, 512);
    capture ([&] { engine.prepare (stereoSpec (48000.0)); });
    const auto pieces = impulseResponseOf (engine, 6000, 100);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 6000; ++i)
            ASSERT_NEAR (pieces.getSample (channel, i), whole.getSample (channel, i), 1e-5f) << channel << ", " << i;
}
} // namespace
