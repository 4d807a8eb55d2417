#include "BenchRegistry.h"
#include "BlockTiming.h"
#include "HostBlocks.h"
#include "EngineTiming.h"
#include "Figures.h"
#include "Requests.h"
#include "engine/ApproximatelyEqual.h"
#include "engine/ImageSource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{
/** Audio timed per case: enough blocks for several rounds of the convolutions' longest partitions. */
constexpr double timedAudioSeconds = 2.0;

/** Noise, the same on every channel, as the processors feed an engine. */
juce::AudioBuffer<float> noiseBlock (int numChannels, int blockSize)
{
    juce::AudioBuffer<float> noise (numChannels, blockSize);
    juce::Random random (1);
    for (int i = 0; i < blockSize; ++i)
    {
        const float sample = random.nextFloat() - 0.5f;
        for (int channel = 0; channel < numChannels; ++channel)
            noise.setSample (channel, i, sample);
    }
    return noise;
}

/** One engine per room, computed once per rate and prepared again for another block size, as
    when a host changes its block size: the response stays in use. */
template <typename Engine>
class PreparedRoom
{
public:
    using Request = typename Engine::Request;

    /** The engine rendering the room at the request's rate, prepared for the block size, its
        response in use; nullptr when the calculation did not finish within a minute. */
    Engine* prepare (const Request& request, int blockSize)
    {
        using namespace std::chrono_literals;
        if (engine == nullptr || ! orvo::approximatelyEqual (rate, request.sampleRate))
        {
            rate = request.sampleRate;
            engine = EngineTiming::preparedEngine<Engine> (rate, blockSize);
            if (! EngineTiming::timeCalculation (*engine, request))
            {
                engine.reset();
                return nullptr;
            }
            // The convolutions build the handed-over responses and cross-fade to them.
            EngineTiming::play (*engine, 2s, blockSize);
        }
        else
        {
            engine->prepare ({ rate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (Engine::numChannels) });
        }
        return engine.get();
    }

    void release() { engine.reset(); }

private:
    std::unique_ptr<Engine> engine;
    double rate = 0.0;
};

/** `process` per block of noise through a room's engine, as fractions of the block's duration. */
template <typename Engine>
void processBlocks (benchmark::State& state, std::shared_ptr<PreparedRoom<Engine>> room, typename Engine::Request request,
                    HostBlocks host, bool lastOfRoom, std::string figure)
{
    juce::ScopedNoDenormals noDenormals;
    request.sampleRate = host.sampleRate;
    auto* engine = room->prepare (request, host.blockSize);
    if (engine == nullptr)
    {
        state.SkipWithError ("the engine did not finish within a minute");
        return;
    }

    const auto noise = noiseBlock (Engine::numChannels, host.blockSize);
    juce::AudioBuffer<float> block (Engine::numChannels, host.blockSize);
    const auto processNoise = [&] {
        block.makeCopyOf (noise, true);
        engine->process (block);
    };

    const auto timing = BlockTiming::run (state, host.sampleRate, host.blockSize, processNoise, block.getReadPointer (0));

    Figures::record (figure + "/mean", timing.meanFraction());
    Figures::record (figure + "/worst", timing.worstFraction());
    if (lastOfRoom)
        room->release();
}

template <typename Engine>
void registerRoom (const std::string& name, const typename Engine::Request& request)
{
    auto room = std::make_shared<PreparedRoom<Engine>>();
    for (const auto& host : hostBlocks)
    {
        const auto caseName = "Process/" + name + "/" + host.name;
        const bool last = &host == std::end (hostBlocks) - 1;
        benchmark::RegisterBenchmark (caseName.c_str(), processBlocks<Engine>, room, request, host, last, caseName)
            ->Iterations (BlockTiming::blocksIn (timedAudioSeconds, host.sampleRate, host.blockSize))
            ->Unit (benchmark::kMicrosecond);
    }
}
} // namespace

void registerProcessBenchmark()
{
    registerRoom<BoxRoomIR> ("3D/DefaultRoom", BenchRequests::defaultRoom (ImageSource::binaural));
    registerRoom<BoxRoomIR> ("3D/Heaviest", BenchRequests::heaviestRoom (ImageSource::binaural));
    registerRoom<AmbisonicBoxRoomIR> ("Ambisonic/DefaultRoom", BenchRequests::ambisonicDefaultRoom());
    registerRoom<AmbisonicBoxRoomIR> ("Ambisonic/Heaviest", BenchRequests::ambisonicHeaviestRoom());
    registerRoom<BoxRoomIR2D> ("2D/DefaultRoom", BenchRequests::defaultRoom2D (ImageSource::binaural));
    registerRoom<BoxRoomIR2D> ("2D/Heaviest", BenchRequests::heaviestRoom2D (ImageSource::binaural, false));
}
