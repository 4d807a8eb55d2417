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
    auto knobRow = box (row, { item (roomSizeXKnob.layout, 1), item (roomSizeYKnob.layout, 1), item (roomSizeZKnob.layout, 1),
                               item (dampingKnob.layout, 1), item (hfDampingKnob.layout, 1), item (stereoWidthKnob.layout, 1) });

    // The spacers beside the horizontal sliders match the vertical sliders beside the pad, so
    // the horizontal ones span exactly the pad's width.
    auto topLeftSpacer = box (row), topRightSpacer = box (row), bottomLeftSpacer = box (row), bottomRightSpacer = box (row);
    auto topSliders = box (column, { item (sourceRXSlider, 0.1f), item (sourceLXSlider, 0.1f) });
    auto topStrip = box (row, { item (topLeftSpacer, 0.2f), item (topSliders, 1), item (topRightSpacer, 0.1f) });
    auto padRow = box (row, { item (sourceLYSlider, 0.1f), item (sourceRYSlider, 0.1f), item (xyPad, 1), item (listenerYSlider, 0.1f) });
    auto bottomStrip = box (row, { item (bottomLeftSpacer, 0.2f), item (listenerXSlider, 1), item (bottomRightSpacer, 0.1f) });
    auto padColumn = box (column, { item (topStrip, 0.2f), item (padRow, 1), item (bottomStrip, 0.1f) });

    auto orientationColumn = box (column, { item (listenerOKnob.layout, 1) });
    auto orientationRow = box (row, { item (orientationColumn, 1, { 0, 0, 20, 0 }), item (sourceLZSlider, 0.2f, labelRoom),
                                      item (sourceRZSlider, 0.2f, labelRoom), item (listenerZSlider, 0.2f, labelRoom) });
    auto controlColumn = box (column, { item (orientationRow, 1, { 0, 20, 0, 0 }), item (reverbTypeBox, 0.2f, labelRoom),
                                        item (updateToggle.layout, 0.25f, { 20, 20, 0, 20 }), item (progressBarL, 0.18f),
                                        item (progressBarR, 0.18f) });
    auto levelColumn = box (column, { item (directLevelKnob.layout, 1, { 20, 0, 0, 0 }),
                                      item (reflectionsLevelKnob.layout, 1, { 20, 0, 0, 0 }),
                                      item (logo, 0.65f, { 5, 5, 5, 5 }).withAlignSelf (juce::FlexItem::AlignSelf::stretch) });
    auto rightRow = box (row, { item (controlColumn, 1, { 20, 0, 0, 0 }), item (levelColumn, 0.5f) });
    auto mainRow = box (row, { item (padColumn, 1, { 20, 10, 0, 0 }), item (rightRow, 1) });

    auto root = box (column, { item (knobRow, 0.35f), item (mainRow, 1) });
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

    showBusy (audioProcessor.roomIRL.isCalculating() || audioProcessor.roomIRR.isCalculating());
}

void ReverbAudioProcessorEditor::showBusy (bool busy)
{
    // While an engine computes, the room size cannot change under it.
    for (auto* knob : { &roomSizeXKnob, &roomSizeYKnob, &roomSizeZKnob })
        knob->knob.setEnabled (! busy);
    for (auto* knob : { &roomSizeXKnob, &roomSizeYKnob, &roomSizeZKnob })
        knob->knob.setColour (juce::Slider::thumbColourId, juce::Colour (busy ? 0xff555555 : 0xff00ffff));
}
