#pragma once

#include "KemarMeasurements.h"

#include <vector>

// First tap whose magnitude reaches a tenth of the response's peak.
int onsetOf (const std::vector<float>& response);

// Cuts every response to `length` taps from one start shared by all directions, `lead` taps
// before the earliest onset, so that interaural delays survive; fades the last `fade` taps
// out so that the cut does not click. Returns the start.
int cropToCommonWindow (KemarMeasurements& measurements, int length, int lead, int fade);
