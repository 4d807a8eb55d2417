#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

/** The processor's timer and parameter notifications need JUCE's message manager; the test
    thread is its message thread, and nothing dispatches unless a test asks for it. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
