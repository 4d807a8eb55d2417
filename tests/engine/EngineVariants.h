#pragma once

#include "EngineTestSupport.h"
#include "RoomRequest.h"
#include "engine/LatticePlan.h"

#include <cmath>
#include <string>
#include <vector>

// Every engine variant with the requests that tests over all of them need.

struct Base3DEngine
{
    using Engine = BoxRoomIR;
    static constexpr const char* name = "Base3D";
    static inline const std::vector<std::string> pairNames { "" };
    static std::string orderLine (const IrParameters&) { return {}; }
    /** The default room: computed in well under a second. */
    static IrParameters quick (double sampleRate) { return defaultRequest (sampleRate, 2); }
    /** Order 24: every x index holds over two thousand images, a row 47. */
    static IrParameters wide (float sourceShare)
    {
        auto request = roomRequest (6.0f, 7.0f, 4.0f, 0.15f, 48000.0, 3);
        request.sourceX = sourceShare * request.roomSizeX;
        return request;
    }
};

struct PlanarEngine
{
    using Engine = BoxRoomIR2D;
    static constexpr const char* name = "Planar";
    static inline const std::vector<std::string> pairNames { "" };
    static std::string orderLine (const IrParameters2D&) { return {}; }
    static IrParameters2D quick (double sampleRate) { return roomRequest2D (3.0f, 4.7f, 0.3f, sampleRate, 2); }
    /** Order 556: every x index holds over a thousand images, a row one. */
    static IrParameters2D wide (float sourceShare)
    {
        auto request = roomRequest2D (6.0f, 7.0f, 0.007f, 48000.0, 3);
        request.sourceX = sourceShare * request.roomSizeX;
        return request;
    }
};

struct AmbisonicEngine
{
    using Engine = AmbisonicBoxRoomIR;
    static constexpr const char* name = "Ambisonic";
    static inline const std::vector<std::string> pairNames { "WY", "ZX" };
    static std::string orderLine (const IrParameters& request)
    {
        return "n = " + std::to_string (LatticePlan::reflectionOrder (request.damping));
    }
    static IrParameters quick (double sampleRate) { return ambisonicRoomRequest (3.0f, 4.7f, 2.5f, 0.25f, sampleRate); }
    static IrParameters wide (float sourceShare)
    {
        auto request = ambisonicRoomRequest (6.0f, 7.0f, 4.0f, 0.15f, 48000.0);
        request.sourceX = sourceShare * request.roomSizeX;
        return request;
    }
};

struct EngineVariantName
{
    template <typename Variant>
    static std::string GetName (int)
    {
        return Variant::name;
    }
};

/** Samples the direct sound of a request travels before it reaches the listener. */
template <typename Request>
int travelSamples (const Request& request)
{
    const auto room = geometryOf (request);
    const double distance = std::sqrt (std::pow (room.sourceX - room.listenerX, 2.0) + std::pow (room.sourceY - room.listenerY, 2.0)
                                       + std::pow (room.sourceZ - room.listenerZ, 2.0));
    return static_cast<int> (distance / 340.0 * request.sampleRate);
}

/** The loudest sample of every channel in [start, end). */
inline float peakBetween (const juce::AudioBuffer<float>& audio, int start, int end)
{
    float peak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        peak = std::max (peak, audio.getMagnitude (channel, start, end - start));
    return peak;
}

/** Sends a request quietly. */
template <typename Engine>
void calculateQuietly (Engine& engine, const typename Engine::Request& request)
{
    testing::internal::CaptureStdout();
    engine.calculate (request);
    testing::internal::GetCapturedStdout();
}

/** Initialises and prepares an engine quietly for blocks of 256 samples. */
template <typename Engine>
void prepareQuietly (Engine& engine, double sampleRate)
{
    testing::internal::CaptureStdout();
    engine.initialize();
    engine.prepare (specFor<Engine> (sampleRate, 256));
    testing::internal::GetCapturedStdout();
}
