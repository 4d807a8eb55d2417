#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

/** The test thread is the host's message thread. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
