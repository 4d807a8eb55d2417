#pragma once

#include "engine/BoxRoomIR.h"

#include <chrono>
#include <memory>
#include <optional>

namespace EngineTiming
{
/** An initialised engine prepared for stereo blocks of 512 samples at the given rate. */
std::unique_ptr<BoxRoomIR> preparedEngine (double sampleRate);

struct CalculationTimes
{
    double calculatedSeconds = 0.0; ///< until every worker has lowered its busy flag
    double loadedSeconds = 0.0;     ///< until the box response is in its convolution
};

/** Feeds silent blocks for a while, as a host does between requests: the convolutions build
    a loaded response and cross-fade to it only while blocks flow. */
void play (BoxRoomIR& engine, std::chrono::milliseconds duration);

/** Sends a request that differs from the engine's last one and times it; nothing when the
    engine does not finish within a minute. */
std::optional<CalculationTimes> timeCalculation (BoxRoomIR& engine, const IrParameters& request);
} // namespace EngineTiming
