#pragma once

#include "engine/ParameterRows.h"

/** The rows in which the 2D editions differ from the base: a floor plan loses less to its four
    walls, so the damping reaches lower and starts lower. */
namespace ParameterRows2D
{
constexpr ParameterRows::Float damping = ParameterRows::damping.withStart (0.005f).withDefault (0.1f);
constexpr ParameterRows::Float hfDamping = ParameterRows::hfDamping.withDefault (0.1f);
} // namespace ParameterRows2D
