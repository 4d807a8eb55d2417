#include "AudioLead.h"

#include <algorithm>

double AudioLead::allowedWait (double nowSeconds, int numSamples, double sampleRate) noexcept
{
    // A host that paused, or fell behind, starts from now: audio is never behind the clock.
    due = std::max (due, nowSeconds);
    const double lead = due - nowSeconds;
    due += numSamples / sampleRate;
    return std::max (0.0, lead - marginSeconds);
}
