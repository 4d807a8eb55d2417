/*
 * Finds the window's controls for the tests by walking the editor's own members. The list methods
 * fix an order that the tests compare with the edition's row, and the lookups by name search those
 * lists. An unknown knob or slider name throws, so a mistyped name fails its test instead of
 * yielding a null.
 */
#include "EditorInspector.h"

#include <stdexcept>

std::vector<Gui::ParameterKnob*> EditorInspector::knobs() const
{
    std::vector<Gui::ParameterKnob*> result;
    for (auto* group : { &editor.knobRow, &editor.levelKnobs })
        for (auto& k : *group)
            result.push_back (k.get());
    // The orientation knob is a separate member outside both groups, so it is added last.
    result.push_back (&editor.listenerOKnob);
    return result;
}

Gui::ParameterKnob& EditorInspector::knob (const juce::String& id) const
{
    for (auto* k : knobs())
        if (k->nameLabel.getText() == id)
            return *k;
    throw std::invalid_argument ("no knob " + id.toStdString());
}

std::vector<BoundSlider*> EditorInspector::positionSliders() const
{
    auto result = editor.listener.all();
    for (auto& source : editor.sources)
        for (auto* s : source->all())
            result.push_back (s);
    return result;
}

juce::Slider& EditorInspector::slider (const juce::String& id) const
{
    for (auto* s : positionSliders())
        if (s->parameterId == id)
            return s->slider;
    throw std::invalid_argument ("no slider " + id.toStdString());
}

juce::ComboBox* EditorInspector::reverbTypeBox() const
{
    // The microphone group exists only in some editions, so callers must check for null.
    return editor.microphones != nullptr ? &editor.microphones->box : nullptr;
}

std::vector<Gui::HorizontalBar*> EditorInspector::progressBars() const
{
    std::vector<Gui::HorizontalBar*> result;
    for (auto& bar : editor.progressBars)
        result.push_back (bar.get());
    return result;
}

juce::Component& EditorInspector::component (const juce::String& name) const
{
    if (name == "xyPad")
        return pad();
    if (name == "logo")
        return editor.logo;
    if (name == "reverbTypeBox" && reverbTypeBox() != nullptr)
        return *reverbTypeBox();
    if (name.startsWith ("progressBar"))
    {
        const auto bars = progressBars();
        // Names count from 1, so "progressBar1" gives index 0. A name without a number gives -1
        // and goes on to the slider lookup, which throws.
        const auto index = name.getTrailingIntValue() - 1;
        if (index >= 0 && index < static_cast<int> (bars.size()))
            return *bars[static_cast<std::size_t> (index)];
    }
    return slider (name);
}
