#include "EditorInspector.h"

Gui::ParameterKnob& EditorInspector::knob (const juce::String& id) const
{
    for (auto* k : knobs())
        if (k->knob.getName() == id || k->nameLabel.getText() == id)
            return *k;
    throw std::invalid_argument (id.toStdString());
}

std::vector<Gui::ParameterKnob*> EditorInspector::knobs() const
{
    auto& e = editor;
    return { &e.roomSizeXKnob, &e.roomSizeYKnob, &e.roomSizeZKnob, &e.dampingKnob, &e.hfDampingKnob, &e.stereoWidthKnob,
             &e.directLevelKnob, &e.reflectionsLevelKnob, &e.listenerOKnob };
}

std::vector<juce::Slider*> EditorInspector::positionSliders() const
{
    auto& e = editor;
    return { &e.listenerXSlider, &e.listenerYSlider, &e.listenerZSlider, &e.sourceLXSlider, &e.sourceLYSlider,
             &e.sourceLZSlider, &e.sourceRXSlider, &e.sourceRYSlider, &e.sourceRZSlider };
}

std::vector<Gui::PadMarker*> EditorInspector::markers() const
{
    return { &editor.xyPad.head, &editor.xyPad.sourceL, &editor.xyPad.sourceR };
}

juce::Slider& EditorInspector::slider (const juce::String& id) const
{
    const char* ids[] = { "ListenerX", "ListenerY", "ListenerZ", "SourceLX", "SourceLY", "SourceLZ", "SourceRX", "SourceRY", "SourceRZ" };
    const auto sliders = positionSliders();
    for (size_t i = 0; i < sliders.size(); ++i)
        if (id == ids[i])
            return *sliders[i];
    throw std::invalid_argument (id.toStdString());
}

juce::Component& EditorInspector::component (const juce::String& name) const
{
    auto& e = editor;
    if (name == "xyPad") return e.xyPad;
    if (name == "reverbTypeBox") return e.reverbTypeBox;
    if (name == "progressBarL") return e.progressBarL;
    if (name == "progressBarR") return e.progressBarR;
    if (name == "logo") return e.logo;
    return slider (name);
}
