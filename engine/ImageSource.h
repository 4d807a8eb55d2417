#pragma once

#include "IrParameters.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

/** The per-image quantities of the image-source method, shared by every renderer. */
namespace ImageSource
{
constexpr float radiansPerDegree = 0.017453292f;
constexpr float degreesPerRadian = 57.29578f;
constexpr float secondsPerMetre = 0.0029412f;
constexpr float maxJitterSeconds = 0.001f;

/** Distances below this (only the source itself can get there) count as this, so that the
    direct sound stays finite when the listener stands on the source. */
constexpr float minimumDistance = 0.01f;

/** Coordinate of the image with mirror index `index` on one axis. */
inline float coordinate (int index, float source, float roomSize) noexcept
{
    const double sign = (index % 2 == 0) ? 1.0 : -1.0;
    return static_cast<float> (sign * source + 2.0 * std::ceil (index / 2.0) * roomSize);
}

inline int delaySamples (float distance, float jitter, double sampleRate) noexcept
{
    const float seconds = maxJitterSeconds * jitter + secondsPerMetre * distance;
    return static_cast<int> (std::round (static_cast<double> (seconds) * sampleRate));
}

/** Share of the amplitude left after `reflections` wall hits. */
inline float keptAmplitude (float keptPerReflection, int reflections) noexcept
{
    return static_cast<float> (std::pow (static_cast<double> (keptPerReflection), reflections));
}

/** Spreading over the (bounded) distance. */
inline float overDistance (float amplitude, float distance) noexcept
{
    return amplitude / std::max (distance, minimumDistance);
}

/** Azimuth in degrees: 0 along +y, +90 toward +x, with the head orientation subtracted. */
inline float azimuth (float dx, float dy, float orientation) noexcept
{
    return std::atan2 (dy, -dx) * degreesPerRadian - 90.0f - orientation;
}

/** Elevation in degrees, positive above the listener. */
inline float elevation (float dx, float dy, float dz) noexcept
{
    return std::atan2 (dz, std::sqrt (dx * dx + dy * dy)) * degreesPerRadian;
}

/** The fast approximations are accurate only near -180..180 degrees, and pattern angles reach
    about -495..315, so every angle is folded into that range first. */
inline float foldDegrees (float degrees) noexcept
{
    return degrees - 360.0f * std::round (degrees / 360.0f);
}

inline float fastCos (float degrees) noexcept
{
    return juce::dsp::FastMathApproximations::cos (foldDegrees (degrees) * radiansPerDegree);
}

inline float fastSin (float degrees) noexcept
{
    return juce::dsp::FastMathApproximations::sin (foldDegrees (degrees) * radiansPerDegree);
}

enum ReverbType
{
    xy = 0,
    msCardio = 1,
    msOmni = 2,
    binaural = 3
};

struct ChannelGains
{
    float left = 0.0f;
    float right = 0.0f;
};

/** Channel gains of the microphone models for an image of gain k at the given direction. */
inline ChannelGains microphoneGains (int reverbType, float k, float theta, float phi, float width) noexcept
{
    const double cosPhi = fastCos (phi);

    switch (reverbType)
    {
        case xy:
        {
            const double halfAngle = 45.0f * width;
            const double common = 0.25 * k * (1.0 + cosPhi);
            return { static_cast<float> (common * (1.0 + fastCos (theta + static_cast<float> (halfAngle)))),
                     static_cast<float> (common * (1.0 + fastCos (theta - static_cast<float> (halfAngle)))) };
        }
        case msCardio:
        {
            const double mid = 0.25 * (1.0 + fastCos (theta)) * (1.0 + cosPhi);
            const double side = fastSin (theta) * cosPhi;
            return { static_cast<float> (k * (mid - width * side)), static_cast<float> (k * (mid + width * side)) };
        }
        case msOmni:
        {
            const float side = fastSin (theta) * static_cast<float> (cosPhi);
            return { k * (1.0f - width * side), k * (1.0f + width * side) };
        }
        case binaural:
        {
            const float both = k * 0.707107f;
            return { both, both };
        }
        default:
            return {};
    }
}
} // namespace ImageSource
