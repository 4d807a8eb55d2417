#include "EnergyWindows.h"
#include "EngineVariants.h"

#include <gtest/gtest.h>

#include <memory>

// Calculations stopped and restarted on a machine too loaded to stop them within the time-outs,
// and calculations waited for by an offline render. These run under both sanitizers.

namespace
{
/** Records whether JUCE reached the path where it kills a thread that would not stop. */
class KillWatch : public juce::Logger
{
public:
    KillWatch() { juce::Logger::setCurrentLogger (this); }
    ~KillWatch() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        if (message.contains ("killing thread by force"))
            killed = true;
    }

    std::atomic<bool> killed { false };
};

template <typename Variant>
class ThreadStop : public ::testing::Test
{
protected:
    using Engine = typename Variant::Engine;
    using Lines = std::vector<std::string>;

    static Lines calculateCapturing (Engine& engine, const typename Engine::Request& request)
    {
        testing::internal::CaptureStdout();
        engine.calculate (request);
        return withoutDoneLines (splitLines (testing::internal::GetCapturedStdout()));
    }

    /** What an engine of the variant renders from an impulse once the request's room is in use. */
    static juce::AudioBuffer<float> settledResponse (Engine& engine, const typename Engine::Request& request)
    {
        calculateQuietly (engine, request);
        engine.completePendingResponses();
        return impulseResponseOf (engine, 24000, 256);
    }

    KillWatch watch;
};

using Variants = ::testing::Types<Base3DEngine, PlanarEngine, AmbisonicEngine>;
TYPED_TEST_SUITE (ThreadStop, Variants, EngineVariantName);

bool contains (const std::vector<std::string>& lines, const std::string& line)
{
    return std::find (lines.begin(), lines.end(), line) != lines.end();
}

TYPED_TEST (ThreadStop, AStopThatOutlastsItsTimeOutIsWaitedForWithoutItsStoppedLine)
{
    // The calculators hold at their first image until asked to stop, then take a second and a
    // half more, longer than any stop time-out, before they look at the request again.
    std::atomic<bool> holding { true };
    std::atomic<int> held { 0 };
    typename TestFixture::Engine engine { EngineOptions { 2, 3, [&holding, &held] {
        static thread_local bool outlasted = false;
        if (holding && ! outlasted)
            ++held;
        while (holding && ! juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (1);
        if (holding && ! outlasted)
        {
            outlasted = true;
            juce::Thread::sleep (1500);
        }
    } } };
    prepareQuietly (engine, 48000.0);
    const int workers = engine.getNumThreads();

    calculateQuietly (engine, TypeParam::quick (48000.0));
    ASSERT_TRUE (waitUntil ([&] { return held == workers + 1; }, 60000)) << "every calculator holds at its first image";
    auto moved = TypeParam::quick (48000.0);
    moved.listenerX += 0.25f;
    const auto lines = this->calculateCapturing (engine, moved);
    holding = false;

    EXPECT_TRUE (isOneRestart (lines, workers, TypeParam::pairNames, TypeParam::orderLine (moved)));
    for (int i = 0; i < workers; ++i)
    {
        EXPECT_TRUE (contains (lines, "Thread no " + std::to_string (i) + " running"));
        EXPECT_FALSE (contains (lines, "Thread no " + std::to_string (i) + " stopped")) << "it outlasted its time-out";
    }
    EXPECT_FALSE (contains (lines, "Thread direct stopped"));
    EXPECT_TRUE (contains (lines, "Start direct path thread"));
    EXPECT_FALSE (this->watch.killed.load()) << "no thread was killed";

    // Every thread ended before its object was started again: the restarted run completes.
    engine.completePendingResponses();
    EXPECT_GE (engine.getProgress(), 1.0f);
    EXPECT_GT (peakBetween (impulseResponseOf (engine, 24000, 256), 0, 24000), 0.0f);
}

TYPED_TEST (ThreadStop, AStormOfRequestsAndADestructionKillNoThread)
{
    // Every image takes a millisecond or more, so that an x index takes longer than any stop
    // time-out, as on a machine with many more runnable threads than cores.
    std::atomic<bool> slow { true };
    auto engine = std::make_unique<typename TestFixture::Engine> (EngineOptions { 4, 11, [&slow] {
        if (slow)
            juce::Thread::sleep (1);
    } });
    prepareQuietly (*engine, 48000.0);

    for (int i = 0; i < 12; ++i)
    {
        const auto lines = this->calculateCapturing (*engine, TypeParam::wide (0.1f + 0.06f * static_cast<float> (i)));
        EXPECT_TRUE (contains (lines, "Start direct path thread")) << "request " << i;
        juce::Thread::sleep (15 * (i % 4));
    }

    // The last request is computed at full speed and is the one in use.
    slow = false;
    const auto last = TypeParam::quick (48000.0);
    const auto rendered = this->settledResponse (*engine, last);
    typename TestFixture::Engine fresh { EngineOptions { 4, 12 } };
    prepareQuietly (fresh, 48000.0);
    EXPECT_TRUE (sameEnergyInWindows (rendered, this->settledResponse (fresh, last), 2400));

    slow = true;
    calculateQuietly (*engine, TypeParam::wide (0.5f));
    juce::Thread::sleep (30);
    EXPECT_TRUE (engine->isCalculating());
    engine.reset();

    EXPECT_FALSE (this->watch.killed.load()) << "no thread was killed";
}

TYPED_TEST (ThreadStop, CompletionPutsTheRequestedRoomInUseForTheNextBlock)
{
    typename TestFixture::Engine engine { EngineOptions { 3, 7 } };
    prepareQuietly (engine, 48000.0);
    EXPECT_FALSE (engine.hasPendingResponses()) << "nothing to wait for before a request";

    const auto request = TypeParam::quick (48000.0);
    calculateQuietly (engine, request);
    EXPECT_TRUE (engine.hasPendingResponses());
    engine.completePendingResponses();
    EXPECT_FALSE (engine.hasPendingResponses());

    const auto first = impulseResponseOf (engine, 24000, 256);
    const float peak = peakBetween (first, 0, 24000);
    ASSERT_GT (peak, 0.0f);
    EXPECT_LT (peakBetween (first, 0, travelSamples (request)), 1e-3f * peak) << "nothing before the direct sound";
    EXPECT_GT (peakBetween (first, travelSamples (request) + 2400, 24000), 1e-3f * peak) << "reflections after it";

    // Nothing switches later: the same room renders the same again.
    juce::Thread::sleep (500);
    playSilence (engine, 100);
    const auto later = impulseResponseOf (engine, 24000, 256);
    for (int channel = 0; channel < first.getNumChannels(); ++channel)
        for (int i = 0; i < 24000; ++i)
            ASSERT_NEAR (later.getSample (channel, i), first.getSample (channel, i), 1e-4f * peak) << channel << ", " << i;
}
} // namespace
