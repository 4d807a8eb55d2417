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

/** The listener's head radius: an average head, such as the dummy head of the binaural tables.
    An image closer than this is heard at the level it has at the radius, so that a source on or
    near the head, or the image of a wall the listener touches, stays within a head's reach. */
constexpr float headRadius = 0.0875f;

/** Closer than this an image is on the listener's position and has no direction to speak of:
    it is rendered centred. */
constexpr float coincidenceDistance = 0.001f;

/** Coordinate of the image with mirror index `index` on one axis. */
inline float coordinate (int index, float source, float roomSize) noexcept
{
    const double sign = (index % 2 == 0) ? 1.0 : -1.0;
    return static_cast<float> (sign * source + 2.0 * std::ceil (index / 2.0) * roomSize);
}

/** Travel time plus a random extra of up to `spreadSeconds`, which decorrelates the images. */
inline int delaySamples (float distance, float jitter, double sampleRate, float spreadSeconds = maxJitterSeconds) noexcept
{
    const float seconds = spreadSeconds * jitter + secondsPerMetre * distance;
    return static_cast<int> (std::round (static_cast<double> (seconds) * sampleRate));
}

/** Share of the amplitude left after `reflections` wall hits. */
inline float keptAmplitude (float keptPerReflection, int reflections) noexcept
{
    return static_cast<float> (std::pow (static_cast<double> (keptPerReflection), reflections));
}

/** Spreading over the distance, which counts as the head radius when it is shorter. */
inline float overDistance (float amplitude, float distance) noexcept
{
    return amplitude / std::max (distance, headRadius);
}

inline bool isCoincident (float distance) noexcept
{
    return distance < coincidenceDistance;
}

/** What every image of one lattice row (fixed x and y index) shares: its offset from the
    listener across the floor. */
struct RowOffset
{
    float dx = 0.0f;
    float dy = 0.0f;
    float horizontal = 0.0f; ///< distance across the floor
};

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

/** The parts of the microphone models' gains that depend on the azimuth alone, which a
    renderer can work out once for every image sharing that azimuth. */
struct AzimuthFactors
{
    double left = 0.0;  ///< XY: 1 + cos of the left cardioid's angle; MS with Cardio: the mid's azimuth factor
    double right = 0.0; ///< XY: 1 + cos of the right cardioid's angle
    float sine = 0.0f;  ///< MS: sin of the azimuth
};

inline AzimuthFactors azimuthFactors (int reverbType, float theta, float width) noexcept
{
    AzimuthFactors factors;
    if (reverbType == xy)
    {
        const double halfAngle = 45.0f * width;
        factors.left = 1.0 + fastCos (theta + static_cast<float> (halfAngle));
        factors.right = 1.0 + fastCos (theta - static_cast<float> (halfAngle));
    }
    else if (reverbType == msCardio || reverbType == msOmni)
    {
        if (reverbType == msCardio)
            factors.left = 0.25 * (1.0 + fastCos (theta));
        factors.sine = fastSin (theta);
    }
    return factors;
}

/** Channel gains of the microphone models for an image of gain k at elevation phi. */
inline ChannelGains microphoneGains (int reverbType, const AzimuthFactors& factors, float k, float phi, float width) noexcept
{
    switch (reverbType)
    {
        case xy:
        {
            const double common = 0.25 * k * (1.0 + fastCos (phi));
            return { static_cast<float> (common * factors.left), static_cast<float> (common * factors.right) };
        }
        case msCardio:
        {
            const double cosPhi = fastCos (phi);
            const double mid = factors.left * (1.0 + cosPhi);
            const double side = factors.sine * cosPhi;
            return { static_cast<float> (k * (mid - width * side)), static_cast<float> (k * (mid + width * side)) };
        }
        case msOmni:
        {
            const float side = factors.sine * fastCos (phi);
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

/** Channel gains of the microphone models for an image of gain k at the given direction. */
inline ChannelGains microphoneGains (int reverbType, float k, float theta, float phi, float width) noexcept
{
    return microphoneGains (reverbType, azimuthFactors (reverbType, theta, width), k, phi, width);
}
} // namespace ImageSource
