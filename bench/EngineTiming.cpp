#include "EngineTiming.h"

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

std::unique_ptr<BoxRoomIR> preparedEngine (double sampleRate)
{
    auto engine = std::make_unique<BoxRoomIR>();
    engine->initialize();
    engine->prepare ({ sampleRate, 512, 2 });
    return engine;
}

void play (BoxRoomIR& engine, std::chrono::milliseconds duration)
{
    juce::AudioBuffer<float> block (2, 512);
    for (const auto end = Clock::now() + duration; Clock::now() < end;)
    {
        block.clear();
        engine.process (block);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

std::optional<CalculationTimes> timeCalculation (BoxRoomIR& engine, const IrParameters& request)
{
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    engine.calculate (request);

    if (! spinUntil ([&] { return ! engine.isCalculating(); }, deadline))
        return std::nullopt;
    const auto calculated = Clock::now();

    // The restarted hand-over lowers the previous run's done flag as it starts and cannot raise
    // it again before its first 200 ms poll, so waiting for the lowered flag first never
    // mistakes the previous run's response for this one's.
    if (! spinUntil ([&] { return ! engine.isBoxIrLoaded(); }, deadline)
        || ! spinUntil ([&] { return engine.isBoxIrLoaded(); }, deadline))
        return std::nullopt;

    return CalculationTimes { secondsBetween (start, calculated), secondsBetween (start, Clock::now()) };
}
} // namespace EngineTiming
