#pragma once

#include "IrParameters.h"
#include "LatticePlan.h"
#include "MicrophoneEncoder.h"
#include "RoomGeometry.h"

/** The base edition's engine variant: the full 3D lattice picked up by the microphone models,
    up to eight workers on every physical core but one, and calculators that leave their busy
    flag raised when they are stopped. */
struct MicrophoneRoom3D
{
    using Request = IrParameters;
    using Encoder = MicrophoneEncoder;

    static constexpr int maxWorkers = 8;
    static constexpr bool planar = false;
    static constexpr bool lowersBusyOnStop = false;
    static constexpr bool announcesWorkerCount = true;
    static constexpr bool announcesInitialisation = false;
    static constexpr bool announcesOrder = false;
    static constexpr bool keepsEveryRequest = false;
    static constexpr bool rotatesByOrientation = false;

    static int workerCount (int physicalCores) noexcept { return LatticePlan::workerCount (physicalCores, maxWorkers); }
    static bool sameRequest (const Request& a, const Request& b) noexcept { return ::sameRequest (a, b); }
};
