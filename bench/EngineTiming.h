#pragma once

#include "editions/ambisonic/AmbisonicBoxRoomIR.h"
#include "editions/stereo2d/BoxRoomIR2D.h"
#include "engine/BoxRoomIR.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/** Timing of any edition's engine (BoxRoomIR, BoxRoomIR2D, AmbisonicBoxRoomIR). */
namespace EngineTiming
{
/** An initialised engine prepared for blocks of up to blockSize samples at the given rate. */
template <typename Engine>
std::unique_ptr<Engine> preparedEngine (double sampleRate, int blockSize = 512, EngineOptions options = {});

struct CalculationTimes
{
    double calculatedSeconds = 0.0; ///< until every worker has lowered its busy flag
    double loadedSeconds = 0.0;     ///< until the box responses are handed over to their convolutions
};

/** Feeds silent blocks for a while, as a host does between requests: the convolutions build
    a loaded response and cross-fade to it only while blocks flow. */
template <typename Engine>
void play (Engine& engine, std::chrono::milliseconds duration, int blockSize = 512);

/** Sends a request that differs from the engine's last one and times it; nothing when the
    engine does not finish within a minute. */
template <typename Engine>
std::optional<CalculationTimes> timeCalculation (Engine& engine, const typename Engine::Request& request);

/** The same for several engines at once, as the stereo editions' two sources calculate side by
    side: until all of them are done. */
template <typename Engine>
std::optional<CalculationTimes> timeCalculations (const std::vector<std::pair<Engine*, typename Engine::Request>>& requests);
} // namespace EngineTiming
