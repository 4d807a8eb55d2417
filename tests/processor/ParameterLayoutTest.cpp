/*
 * Builds a processor for each of four editions and compares its parameter list, position by
 * position, with a hand-written table, so a parameter that is added, dropped, moved or given
 * another range or default fails here. The tables hold only the float parameters; the choice and
 * the switch that close the list are alike in all four and are checked in the test body. Two
 * further tests use the 3D stereo processor alone, to check how a value is rounded to its interval
 * and how skew bends a control's travel.
 */
#include "CaseName.h"
#include "ProcessorTestSupport.h"
#include "editions/mono2d/Mono2dEdition.h"
#include "editions/mono3d/Mono3dEdition.h"
#include "editions/stereo2d/Stereo2dEdition.h"

#include <gtest/gtest.h>

namespace
{
/** One microphone edition's layout: its float parameters in order, then "Reverb type" and "Update". */
struct LayoutCase
{
    const char* name;
    // A factory instead of an instance, so each run builds its own processor and sees untouched
    // defaults.
    std::function<std::unique_ptr<juce::AudioProcessor>()> make;
    // A row reads ID, lowest value, highest value, interval, skew and default. Row i is compared
    // with parameter i, so the order of the rows matters.
    std::vector<ExpectedFloat> floats;
};

// 18 rows, so the processor must list 20 parameters. The positions are fractions of the room size,
// which is why they stay between 0.01 and 0.99.
const LayoutCase stereo3d {
    "3D stereo in",
    [] { return std::make_unique<ReverbAudioProcessor>(); },
    {
        { "Room Size X", 1, 10, 0.01f, 1, 3 },          { "Room Size Y", 1, 10, 0.01f, 1, 4.7f },
        { "Room Size Z", 1, 10, 0.01f, 1, 2.5f },       { "ListenerX", 0.01f, 0.99f, 0.01f, 1, 0.5f },
        { "ListenerY", 0.01f, 0.99f, 0.01f, 1, 0.25f }, { "ListenerZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },
        { "ListenerO", -180, 180, 1, 1, 0 },            { "SourceLX", 0.01f, 0.99f, 0.01f, 1, 0.25f },
        { "SourceLY", 0.01f, 0.99f, 0.01f, 1, 0.75f },  { "SourceLZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },
        { "SourceRX", 0.01f, 0.99f, 0.01f, 1, 0.75f },  { "SourceRY", 0.01f, 0.99f, 0.01f, 1, 0.75f },
        { "SourceRZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },   { "Damping", 0.02f, 0.99f, 0.001f, 0.3f, 0.25f },
        { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.05f }, { "Stereo Width", 0, 1, 0.001f, 1, 0.5f },
        { "Direct Level", -90, 6, 0.1f, 1, 0 },         { "Reflections Level", -90, 6, 0.1f, 1, 0 },
    },
};

// No heights; the damping reaches lower and both dampings start elsewhere.
const LayoutCase stereo2d {
    "2D stereo in",
    [] { return std::make_unique<EditionProcessor<Stereo2dEdition>>(); },
    {
        { "Room Size X", 1, 10, 0.01f, 1, 3 },          { "Room Size Y", 1, 10, 0.01f, 1, 4.7f },
        { "ListenerX", 0.01f, 0.99f, 0.01f, 1, 0.5f },  { "ListenerY", 0.01f, 0.99f, 0.01f, 1, 0.25f },
        { "ListenerO", -180, 180, 1, 1, 0 },            { "SourceLX", 0.01f, 0.99f, 0.01f, 1, 0.25f },
        { "SourceLY", 0.01f, 0.99f, 0.01f, 1, 0.75f },  { "SourceRX", 0.01f, 0.99f, 0.01f, 1, 0.75f },
        { "SourceRY", 0.01f, 0.99f, 0.01f, 1, 0.75f },  { "Damping", 0.005f, 0.99f, 0.001f, 0.3f, 0.1f },
        { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.1f }, { "Stereo Width", 0, 1, 0.001f, 1, 0.5f },
        { "Direct Level", -90, 6, 0.1f, 1, 0 },         { "Reflections Level", -90, 6, 0.1f, 1, 0 },
    },
};

// The 3D stereo rows with one source in place of two, centred across the room at 0.5: 15 rows, 17
// parameters.
const LayoutCase mono3d {
    "3D mono in",
    makeProcessor<Mono3dEdition>,
    {
        { "Room Size X", 1, 10, 0.01f, 1, 3 },          { "Room Size Y", 1, 10, 0.01f, 1, 4.7f },
        { "Room Size Z", 1, 10, 0.01f, 1, 2.5f },       { "ListenerX", 0.01f, 0.99f, 0.01f, 1, 0.5f },
        { "ListenerY", 0.01f, 0.99f, 0.01f, 1, 0.25f }, { "ListenerZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },
        { "ListenerO", -180, 180, 1, 1, 0 },            { "SourceX", 0.01f, 0.99f, 0.01f, 1, 0.5f },
        { "SourceY", 0.01f, 0.99f, 0.01f, 1, 0.75f },   { "SourceZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },
        { "Damping", 0.02f, 0.99f, 0.001f, 0.3f, 0.25f }, { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.05f },
        { "Stereo Width", 0, 1, 0.001f, 1, 0.5f },      { "Direct Level", -90, 6, 0.1f, 1, 0 },
        { "Reflections Level", -90, 6, 0.1f, 1, 0 },
    },
};

// The 2D rows with one source; its damping starts as low as the 2D stereo edition's but defaults
// lower.
const LayoutCase mono2d {
    "2D mono in",
    makeProcessor<Mono2dEdition>,
    {
        { "Room Size X", 1, 10, 0.01f, 1, 3 },          { "Room Size Y", 1, 10, 0.01f, 1, 4.7f },
        { "ListenerX", 0.01f, 0.99f, 0.01f, 1, 0.5f },  { "ListenerY", 0.01f, 0.99f, 0.01f, 1, 0.25f },
        { "ListenerO", -180, 180, 1, 1, 0 },            { "SourceX", 0.01f, 0.99f, 0.01f, 1, 0.5f },
        { "SourceY", 0.01f, 0.99f, 0.01f, 1, 0.75f },   { "Damping", 0.005f, 0.99f, 0.001f, 0.3f, 0.05f },
        { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.1f }, { "Stereo Width", 0, 1, 0.001f, 1, 0.5f },
        { "Direct Level", -90, 6, 0.1f, 1, 0 },         { "Reflections Level", -90, 6, 0.1f, 1, 0 },
    },
};

// The fixture serves only the TEST_P below; the plain TESTs of the same name derive from
// ::testing::Test and take no case.
class ParameterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (ParameterLayout, ListsTheEditionsParametersInOrder)
{
    const auto& edition = GetParam();
    const auto processor = edition.make();
    const auto& parameters = processor->getParameters();
    const int numFloats = static_cast<int> (edition.floats.size());
    // Fatal on purpose: the code below indexes up to numFloats + 1, which exists only if the count
    // is right.
    ASSERT_EQ (parameters.size(), numFloats + 2);

    for (int i = 0; i < numFloats; ++i)
        expectFloatParameter (parameters[i], edition.floats[static_cast<size_t> (i)]);

    // The list hands out base pointers, so the cast also checks the kind of parameter: it yields
    // null for anything but a choice.
    auto* type = dynamic_cast<juce::AudioParameterChoice*> (parameters[numFloats]);
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (type->getParameterID(), "Reverb type");
    EXPECT_EQ (type->choices, juce::StringArray ({ "XY", "MS with Cardio", "MS with Omni", "Binaural" }));
    // Index 1 is "MS with Cardio", the default of a processor nobody has touched.
    EXPECT_EQ (type->getIndex(), 1);

    auto* update = dynamic_cast<juce::AudioParameterBool*> (parameters[numFloats + 1]);
    ASSERT_NE (update, nullptr);
    EXPECT_EQ (update->getParameterID(), "Update");
    EXPECT_TRUE (update->get());
}

INSTANTIATE_TEST_SUITE_P (Editions, ParameterLayout, ::testing::Values (stereo3d, stereo2d, mono3d, mono2d), CaseName());

TEST (ParameterLayout, ValuesSnapToTheirInterval)
{
    // 3.004 at an interval of 0.01 becomes 3.0, and 44.6 at an interval of 1 becomes 45. "Reverb
    // type" 3 is already a whole index and must come back unchanged.
    ReverbAudioProcessor processor;
    const std::vector<std::pair<const char*, std::pair<float, float>>> cases {
        { "Room Size X", { 3.004f, 3.0f } }, { "Direct Level", { -6.04f, -6.0f } }, { "Damping", { 0.2504f, 0.25f } },
        { "ListenerO", { 44.6f, 45.0f } },   { "Reverb type", { 3.0f, 3.0f } },
    };
    for (const auto& [id, values] : cases)
    {
        setParameter (processor, id, values.first);
        EXPECT_NEAR (parameterValue (processor, id), values.second, 1e-5f) << id;
    }
}

TEST (ParameterLayout, SkewGivesTheLowEndMoreTravel)
{
    ReverbAudioProcessor processor;
    auto* damping = processor.apvts.getParameter ("Damping");
    // Halfway along the control lies well below the middle of the range.
    EXPECT_LT (damping->convertFrom0to1 (0.5f), 0.2f);
    // 0.5 to the power 1 / 0.3 is about 0.099, so the value is about 0.02 + 0.97 * 0.099 = 0.116.
    // The tolerance is wider than the parameter's interval of 0.001, to which the result may be
    // rounded.
    EXPECT_NEAR (damping->convertFrom0to1 (0.5f), 0.02f + 0.97f * std::pow (0.5f, 1.0f / 0.3f), 0.002f);
}
} // namespace
