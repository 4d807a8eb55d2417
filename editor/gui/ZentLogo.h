#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The logo image, kept at its own proportions and centred in the component. */
class ZentLogo : public juce::Component
{
public:
    /** Decodes the compiled-in PNG through the image cache, so every logo shares one image. */
    ZentLogo();

    void paint (juce::Graphics& g) override;

    /** Invalid if the data could not be decoded. */
    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentLogo)
};
