#pragma once

/** Parts of the real-time and idle cases' names, as the summary looks their figures up. */
inline constexpr const char* editionNames[] = { "3D_stereo", "Ambisonic", "3D_mono", "2D_stereo", "2D_mono" };
inline constexpr const char* roomNames[] = { "DefaultRoom", "Heaviest" };
inline constexpr const char* preparationNames[] = { "fresh", "reprepared" };
