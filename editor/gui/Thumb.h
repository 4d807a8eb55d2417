#pragma once

#include "PadMarker.h"

namespace Gui
{
/** A sound source on a pad, drawn as a ring. It has no orientation. */
class Thumb : public PadMarker
{
public:
    Thumb();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Thumb)
};
} // namespace Gui
