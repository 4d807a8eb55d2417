#pragma once

#include "IrParameters2D.h"
#include "engine/LatticePlan.h"
#include "engine/MicrophoneEncoder.h"

/** The 2D editions' engine variant: the lattice over x and y only, every image at elevation 0
    picked up by the microphone models, up to twelve workers on every physical core, and
    calculators that lower their busy flag when they are stopped. */
struct MicrophoneRoom2D
{
    using Request = IrParameters2D;
    using Encoder = MicrophoneEncoder;

    static constexpr int maxWorkers = 12;
    static constexpr bool planar = true;
    static constexpr bool lowersBusyOnStop = true;
    static constexpr bool announcesWorkerCount = false;
    static constexpr bool announcesInitialisation = false;
    static constexpr bool announcesOrder = false;
    static constexpr bool keepsEveryRequest = false;
    static constexpr bool rotatesByOrientation = false;

    static int workerCount (int physicalCores) noexcept
    {
        return LatticePlan::workerCount (physicalCores, maxWorkers, LatticePlan::CoreShare::everyCore);
    }

    static bool sameRequest (const Request& a, const Request& b) noexcept { return ::sameRequest (a, b); }
};
