#pragma once

#include "AmbisonicEncoder.h"
#include "AmbisonicRequest.h"
#include "engine/LatticePlan.h"

/** The Ambisonic edition's engine variant: the 3D lattice encoded into first-order Ambisonics,
    up to eight workers on every physical core but one, calculators that leave their busy flag
    raised when stopped, and the head orientation applied to every rendered block: it is left
    out of the change test, and every request is kept so that the latest orientation applies. */
struct AmbisonicRoom3D
{
    using Request = IrParameters;
    using Encoder = AmbisonicEncoder;

    static constexpr int maxWorkers = 8;
    static constexpr bool planar = false;
    static constexpr bool lowersBusyOnStop = false;
    static constexpr bool announcesWorkerCount = true;
    static constexpr bool announcesInitialisation = true;
    static constexpr bool announcesOrder = true;
    static constexpr bool keepsEveryRequest = true;
    static constexpr bool rotatesByOrientation = true;

    static int workerCount (int physicalCores) noexcept { return LatticePlan::workerCount (physicalCores, maxWorkers); }
    static bool sameRequest (const Request& a, const Request& b) noexcept { return sameAmbisonicRequest (a, b); }
};
