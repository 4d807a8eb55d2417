#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo
{
/** Equality within the smallest normal value or a relative epsilon, as the change test needs.
    JUCE 7's approximatelyEqual scales by max (a, b), which breaks for negative values. */
template <typename Type>
constexpr bool approximatelyEqual (Type a, Type b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<Type>::min()
        || difference <= std::numeric_limits<Type>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace orvo
