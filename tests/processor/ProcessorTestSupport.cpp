/*
 * Lets tests look at a processor from outside: its console output as lines, its parameter values,
 * its saved state and the energy of its sound. moveEverything works with stateOf and allValues: a
 * test moves the parameters, hands the state on and compares the values. No function here keeps
 * anything between calls.
 */
#include "ProcessorTestSupport.h"

#include <sstream>

std::vector<std::string> captureLines (const std::function<void()>& action)
{
    // GoogleTest allows one stdout capture at a time, so the action must not start one itself, as
    // tickAndWaitForResponses does.
    testing::internal::CaptureStdout();
    action();
    std::istringstream stream (testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline (stream, line);)
        lines.push_back (line);
    return lines;
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    // The condition is asked before the clock, so it is tried once even with a timeout of 0 and
    // once more after the last sleep.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

std::vector<float> allValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    return values;
}

void moveEverything (juce::AudioProcessor& processor)
{
    // The first parameter goes to 0.1 and each next one 0.04 higher, the twentieth to 0.86; up to
    // 23 parameters stay within 0 to 1.
    int i = 0;
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (0.1f + 0.04f * static_cast<float> (i++));
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void expectFloatParameter (juce::AudioProcessorParameter* parameter, const ExpectedFloat& e)
{
    auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameter);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE (p, nullptr) << e.id;
    EXPECT_EQ (p->getParameterID(), e.id);
    EXPECT_EQ (p->getName (100), e.id) << "the name equals the ID";
    EXPECT_EQ (p->getVersionHint(), 0);
    EXPECT_FLOAT_EQ (p->range.start, e.start) << e.id;
    EXPECT_FLOAT_EQ (p->range.end, e.end) << e.id;
    EXPECT_FLOAT_EQ (p->range.interval, e.interval) << e.id;
    EXPECT_FLOAT_EQ (p->range.skew, e.skew) << e.id;
    EXPECT_FALSE (p->range.symmetricSkew) << e.id;
    EXPECT_FLOAT_EQ (p->get(), e.defaultValue) << e.id;
    EXPECT_TRUE (p->isAutomatable());
    EXPECT_FALSE (p->isMetaParameter());
    EXPECT_EQ (p->getLabel(), "");
}

double energy (const juce::AudioBuffer<float>& audio, int channel)
{
    double sum = 0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        sum += audio.getSample (channel, i) * audio.getSample (channel, i);
    return sum;
}
