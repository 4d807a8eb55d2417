/*
 * Makes engines, feeds them silence and times their calculations by watching their flags from the
 * calling thread. After the requests are sent there are three waits: until no engine is
 * calculating, until every engine's loaded flag is down, and until every one is up again. One
 * deadline, set at the start, covers all three, and running past it gives an empty result.
 */
#include "EngineTiming.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace EngineTiming
{
namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto timeout = std::chrono::seconds (60);

/** Spins (yielding) rather than sleeping, so that the moment a flag changes is seen at once. */
template <typename Condition>
bool spinUntil (Condition condition, Clock::time_point deadline)
{
    // The condition is tested before the clock, so one that already holds succeeds even when the
    // deadline has passed.
    while (! condition())
    {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

double secondsBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double> (to - from).count();
}
} // namespace

template <typename Engine>
std::unique_ptr<Engine> preparedEngine (double sampleRate, int blockSize, EngineOptions options)
{
    auto engine = std::make_unique<Engine> (options);
    engine->initialize();
    engine->prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (Engine::numChannels) });
    return engine;
}

template <typename Engine>
void play (Engine& engine, std::chrono::milliseconds duration, int blockSize)
{
    juce::AudioBuffer<float> block (Engine::numChannels, blockSize);
    for (const auto end = Clock::now() + duration; Clock::now() < end;)
    {
        // Cleared on each pass, so that what `process` left in the block is not fed back in as
        // input.
        block.clear();
        engine.process (block);
        // The pause limits the pace to about 200 blocks in a second, whatever the block size and
        // sample rate.
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

template <typename Engine>
std::optional<CalculationTimes> timeCalculations (const std::vector<std::pair<Engine*, typename Engine::Request>>& requests)
{
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    // The clock is already running, so the time spent inside `calculate` counts too.
    for (const auto& [engine, request] : requests)
        engine->calculate (request);

    // Turns a test of one engine into a test of the whole list. It must hold for all engines in
    // the same pass, so each wait lasts as long as the slowest engine needs.
    const auto allOf = [&] (auto condition) {
        return [&requests, condition] {
            return std::all_of (requests.begin(), requests.end(), [&] (const auto& entry) { return condition (*entry.first); });
        };
    };

    if (! spinUntil (allOf ([] (const Engine& engine) { return ! engine.isCalculating(); }), deadline))
        return std::nullopt;
    const auto calculated = Clock::now();

    // The restarted hand-overs lower the previous run's done flags as they start and cannot raise
    // them again before their first 200 ms poll, so waiting for lowered flags first never
    // mistakes the previous run's responses for this one's.
    if (! spinUntil (allOf ([] (const Engine& engine) { return ! engine.isBoxIrLoaded(); }), deadline)
        || ! spinUntil (allOf ([] (const Engine& engine) { return engine.isBoxIrLoaded(); }), deadline))
        return std::nullopt;

    // Both times run from the same start, so the second includes the first: 300 ms of calculation
    // and then 200 ms until loaded give 0.3 and 0.5.
    return CalculationTimes { secondsBetween (start, calculated), secondsBetween (start, Clock::now()) };
}

template <typename Engine>
std::optional<CalculationTimes> timeCalculation (Engine& engine, const typename Engine::Request& request)
{
    // The engine type is spelled out because it cannot be deduced from a braced list.
    return timeCalculations<Engine> ({ { &engine, request } });
}

// Instantiates the four templates for one engine, since their definitions are visible in this
// source file alone. A new engine type needs a line below.
#define ORVO_TIME_ENGINE(Engine)                                                                                          \
    template std::unique_ptr<Engine> preparedEngine<Engine> (double, int, EngineOptions);                                \
    template void play<Engine> (Engine&, std::chrono::milliseconds, int);                                                \
    template std::optional<CalculationTimes> timeCalculation<Engine> (Engine&, const Engine::Request&);                   \
    template std::optional<CalculationTimes> timeCalculations<Engine> (const std::vector<std::pair<Engine*, Engine::Request>>&);

ORVO_TIME_ENGINE (BoxRoomIR)
ORVO_TIME_ENGINE (BoxRoomIR2D)
ORVO_TIME_ENGINE (AmbisonicBoxRoomIR)
} // namespace EngineTiming
