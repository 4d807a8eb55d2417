/*
 * Turns a list of parameter rows into a JUCE parameter layout: makeLayout visits each variant, and
 * the makeParameter overload for its type builds the matching float, choice or bool parameter.
 */
#include "ParameterRows.h"

namespace ParameterRows
{
namespace
{
// The three overloads return the same base pointer type, because std::visit needs one return type
// for every alternative.
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Float& row)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, 0 }, row.id,
                                                        juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew),
                                                        row.defaultValue);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Choice& row)
{
    juce::StringArray choices;
    for (const char* choice : row.choices)
        choices.add (choice);
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { row.id, 0 }, row.id, choices, row.defaultIndex);
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Toggle& row)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { row.id, 0 }, row.id, row.defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (std::initializer_list<Row> rows)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The list's order is the order in which parameters are added.
    for (const auto& row : rows)
        layout.add (std::visit ([] (const auto& r) { return makeParameter (r); }, row));
    return layout;
}
} // namespace ParameterRows
