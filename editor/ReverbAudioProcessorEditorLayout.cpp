#include "ReverbAudioProcessorEditor.h"

#include <cmath>

namespace
{
using Margin = juce::FlexItem::Margin;

juce::FlexItem item (juce::Component& component, float grow, Margin margin = {})
{
    return juce::FlexItem (component).withFlex (grow).withMargin (margin);
}

juce::FlexItem item (juce::FlexBox& box, float grow, Margin margin = {})
{
    return juce::FlexItem (box).withFlex (grow).withMargin (margin);
}

juce::FlexBox box (juce::FlexBox::Direction direction, std::initializer_list<juce::FlexItem> items = {})
{
    juce::FlexBox result;
    result.flexDirection = direction;
    result.items.addArray (items);
    return result;
}

constexpr auto row = juce::FlexBox::Direction::row;
constexpr auto column = juce::FlexBox::Direction::column;

const Margin labelRoom { 25.0f, 0.0f, 0.0f, 0.0f }; // room above a control for its attached label
} // namespace

void ReverbAudioProcessorEditor::resized()
{
    auto knobBox = box (row);
    for (auto& knob : knobRow)
        knobBox.items.add (item (knob->layout, 1));

    // The sources' x sliders stack above the pad, the last source on top; their y sliders stand
    // left of it in order. The spacers beside the horizontal sliders match the vertical sliders
    // beside the pad, so the horizontal ones span exactly the pad's width.
    const auto sliderGrow = 0.1f;
    const auto leftSliderGrow = sliderGrow * static_cast<float> (sources.size());
    auto topSliders = box (column);
    for (auto source = sources.rbegin(); source != sources.rend(); ++source)
        topSliders.items.add (item ((*source)->x.slider, sliderGrow));

    auto padRow = box (row);
    for (auto& source : sources)
        padRow.items.add (item (source->y.slider, sliderGrow));
    padRow.items.add (item (*xyPad, 1));
    padRow.items.add (item (listener.y.slider, sliderGrow));

    auto topLeftSpacer = box (row), topRightSpacer = box (row), bottomLeftSpacer = box (row), bottomRightSpacer = box (row);
    auto topStrip = box (row, { item (topLeftSpacer, leftSliderGrow), item (topSliders, 1), item (topRightSpacer, sliderGrow) });
    auto bottomStrip = box (row, { item (bottomLeftSpacer, leftSliderGrow), item (listener.x.slider, 1), item (bottomRightSpacer, sliderGrow) });
    auto padColumn = box (column, { item (topStrip, 0.2f), item (padRow, 1), item (bottomStrip, 0.1f) });

    // The heights stand beside the orientation knob: the sources' first, the listener's last.
    auto orientationColumn = box (column, { item (listenerOKnob.layout, 1) });
    auto orientationRow = box (row, { item (orientationColumn, 1, { 0, 0, 20, 0 }) });
    for (auto& source : sources)
        if (source->z != nullptr)
            orientationRow.items.add (item (source->z->slider, 0.2f, labelRoom));
    if (listener.z != nullptr)
        orientationRow.items.add (item (listener.z->slider, 0.2f, labelRoom));

    auto controlColumn = box (column, { item (orientationRow, 1, { 0, 20, 0, 0 }) });
    if (microphones != nullptr)
        controlColumn.items.add (item (microphones->box, 0.2f, labelRoom));
    controlColumn.items.add (item (updateToggle.layout, 0.25f, { 20, 20, 0, 20 }));
    for (auto& bar : progressBars)
        controlColumn.items.add (item (*bar, 0.18f));

    auto levelColumn = box (column);
    for (auto& knob : levelKnobs)
        levelColumn.items.add (item (knob->layout, 1, { 20, 0, 0, 0 }));
    levelColumn.items.add (item (logo, 0.65f, { 5, 5, 5, 5 }).withAlignSelf (juce::FlexItem::AlignSelf::stretch));

    auto rightRow = box (row, { item (controlColumn, 1, { 20, 0, 0, 0 }), item (levelColumn, 0.5f) });
    auto mainRow = box (row, { item (padColumn, 1, { 20, 10, 0, 0 }), item (rightRow, 1) });

    auto root = box (column, { item (knobBox, 0.35f), item (mainRow, 1) });
    root.performLayout (getLocalBounds().toFloat());
}

void ReverbAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const float diagonal = hypotf (static_cast<float> (-w), static_cast<float> (-h));

    const auto base = juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.25f, 1.0f);
    const auto shadow = base.darker().darker().darker();

    // The gradient runs across the window's top-left to bottom-right diagonal: the top-right
    // corner in shadow, the bottom-left in the base colour.
    const float quarterTurn = juce::MathConstants<float>::halfPi;
    const float dx = static_cast<float> (-w) / diagonal;
    const float dy = static_cast<float> (-h) / diagonal;
    const juce::Point<float> across { dx * cosf (quarterTurn) - dy * sinf (quarterTurn), dx * sinf (quarterTurn) + dy * cosf (quarterTurn) };
    const auto p1 = across * (static_cast<float> (w * h) / diagonal);
    const auto p2 = -p1;

    g.setGradientFill (juce::ColourGradient (shadow, p1, base, p2, false));
    g.fillAll();

    showBusy (binding.anyEngineCalculating());
}

void ReverbAudioProcessorEditor::showBusy (bool busy)
{
    // While an engine computes, the room size cannot change under it.
    for (auto* knob : knobsHeldWhileBusy)
        knob->knob.setEnabled (! busy);
    for (auto* knob : knobsHeldWhileBusy)
        knob->knob.setColour (juce::Slider::thumbColourId, juce::Colour (busy ? 0xff555555 : 0xff00ffff));
}
