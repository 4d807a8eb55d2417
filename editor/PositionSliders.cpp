/*
 * Creates the sliders of one position, deriving each parameter ID from the prefix: "SourceL" gives
 * "SourceLX" and "SourceLY". The sliders are still unbound here; the editor styles and attaches
 * them.
 */
#include "PositionSliders.h"

namespace
{
/** "ListenerZ" names its label "listenerZLabel". */
juce::String labelNameFor (const juce::String& parameterId)
{
    return parameterId.substring (0, 1).toLowerCase() + parameterId.substring (1) + "Label";
}
} // namespace

PositionSliders::PositionSliders (const EditorDescription::Position& position)
    : colour (position.colour), x (position.prefix + "X"), y (position.prefix + "Y")
{
    // Without a height both `z` and `zLabel` stay null, and users test `z` before touching either.
    if (! position.height)
        return;

    z = std::make_unique<BoundSlider> (position.prefix + "Z");
    zLabel = std::make_unique<juce::Label> (labelNameFor (z->parameterId), "Z");
}

std::vector<BoundSlider*> PositionSliders::all()
{
    // x must come first, as the editor lays the first slider horizontally and the rest vertically.
    if (z != nullptr)
        return { &x, &y, z.get() };

    return { &x, &y };
}
