#include "EngineTestSupport.h"

#include "RoomRequest.h"

#include <sstream>

IrParameters defaultRequest (double sampleRate, int reverbType)
{
    return roomRequest (3.0f, 4.7f, 2.5f, 0.25f, sampleRate, reverbType);
}

std::vector<std::string> splitLines (const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream (text);
    for (std::string line; std::getline (stream, line);)
        lines.push_back (line);
    return lines;
}

std::vector<std::string> withoutDoneLines (const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    for (const auto& line : lines)
        if (line != "Done")
            result.push_back (line);
    return result;
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

juce::dsp::ProcessSpec stereoSpec (double sampleRate, juce::uint32 blockSize)
{
    return { sampleRate, blockSize, 2 };
}

juce::AudioBuffer<float> impulseResponseOf (BoxRoomIR& engine, int length, int blockSize)
{
    juce::AudioBuffer<float> result (2, length);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        block.setSize (2, n, false, false, true);
        block.clear();
        if (start == 0)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, 0, 1.0f);

        engine.process (block);
        for (int channel = 0; channel < 2; ++channel)
            result.copyFrom (channel, start, block, channel, 0, n);
    }
    return result;
}

bool calculateAndWait (BoxRoomIR& engine, const IrParameters& request, int timeoutMs)
{
    engine.calculate (request);
    // Both hand-overs poll every 200 ms; the direct one finishes no later than the box one
    // plus one poll, and the convolutions switch over at a later block.
    const bool loaded = waitUntil ([&] { return engine.getProgress() >= 1.0f; }, timeoutMs);
    juce::Thread::sleep (500);

    // The next block hands the responses to the convolutions, whose loaders prepare them; the
    // convolutions then cross-fade to them over the blocks that follow.
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    engine.process (silence);
    juce::Thread::sleep (500);
    for (int i = 0; i < 400; ++i)
    {
        silence.clear();
        engine.process (silence);
    }
    return loaded;
}
