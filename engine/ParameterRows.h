#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <initializer_list>
#include <variant>

/** The rows that every edition's parameter layout is built from. Each parameter's ID is also
    its name; an edition lists the rows it has, in its order, adjusting a row where it differs. */
namespace ParameterRows
{
struct Float
{
    const char* id;
    float start, end, interval, skew, defaultValue;

    constexpr Float named (const char* otherId) const noexcept { return { otherId, start, end, interval, skew, defaultValue }; }
    constexpr Float withDefault (float value) const noexcept { return { id, start, end, interval, skew, value }; }
    constexpr Float withStart (float value) const noexcept { return { id, value, end, interval, skew, defaultValue }; }
};

struct Choice
{
    const char* id;
    std::array<const char*, 4> choices;
    int defaultIndex;
};

struct Toggle
{
    const char* id;
    bool defaultValue;
};

using Row = std::variant<Float, Choice, Toggle>;

// Room sizes in metres, positions as fractions of the room size, the head's orientation in
// degrees, levels in decibels.
constexpr Float roomSizeX { "Room Size X", 1.0f, 10.0f, 0.01f, 1.0f, 3.0f };
constexpr Float roomSizeY { "Room Size Y", 1.0f, 10.0f, 0.01f, 1.0f, 4.7f };
constexpr Float roomSizeZ { "Room Size Z", 1.0f, 10.0f, 0.01f, 1.0f, 2.5f };
constexpr Float listenerX { "ListenerX", 0.01f, 0.99f, 0.01f, 1.0f, 0.5f };
constexpr Float listenerY = listenerX.named ("ListenerY").withDefault (0.25f);
constexpr Float listenerZ = listenerX.named ("ListenerZ").withDefault (0.7f);
constexpr Float listenerO { "ListenerO", -180.0f, 180.0f, 1.0f, 1.0f, 0.0f };
constexpr Float sourceLX = listenerX.named ("SourceLX").withDefault (0.25f);
constexpr Float sourceLY = listenerX.named ("SourceLY").withDefault (0.75f);
constexpr Float sourceLZ = listenerX.named ("SourceLZ").withDefault (0.7f);
constexpr Float sourceRX = listenerX.named ("SourceRX").withDefault (0.75f);
constexpr Float sourceRY = listenerX.named ("SourceRY").withDefault (0.75f);
constexpr Float sourceRZ = listenerX.named ("SourceRZ").withDefault (0.7f);
// The single source of the mono-input editions.
constexpr Float sourceX = listenerX.named ("SourceX").withDefault (0.5f);
constexpr Float sourceY = listenerX.named ("SourceY").withDefault (0.75f);
constexpr Float sourceZ = listenerX.named ("SourceZ").withDefault (0.7f);
constexpr Float damping { "Damping", 0.02f, 0.99f, 0.001f, 0.3f, 0.25f };
constexpr Float hfDamping { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.05f };
constexpr Float stereoWidth { "Stereo Width", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f };
constexpr Float directLevel { "Direct Level", -90.0f, 6.0f, 0.1f, 1.0f, 0.0f };
constexpr Float reflectionsLevel = directLevel.named ("Reflections Level");
constexpr Choice reverbType { "Reverb type", { "XY", "MS with Cardio", "MS with Omni", "Binaural" }, 1 };
constexpr Toggle update { "Update", true };

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (std::initializer_list<Row> rows);
} // namespace ParameterRows
