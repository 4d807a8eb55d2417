#pragma once

#include <optional>
#include <string>

/** Figures that benchmarks leave for the summary, which sets them against their targets. */
namespace Figures
{
void record (const std::string& key, double value);
std::optional<double> find (const std::string& key);

/** Registers "Summary", which must run after the benchmarks whose figures it relates. */
void registerSummary();
} // namespace Figures
