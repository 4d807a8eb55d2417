#include "BenchRegistry.h"
#include "EngineTiming.h"
#include "Requests.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;

/** One 512-sample block of noise (the same on every channel, as the processors feed it) through
    an engine's convolutions of the default room at 48 kHz. */
template <typename Engine>
void processBlock (benchmark::State& state, typename Engine::Request request)
{
    auto engine = EngineTiming::preparedEngine<Engine> (request.sampleRate);
    if (! EngineTiming::timeCalculation (*engine, request))
    {
        state.SkipWithError ("the engine did not finish within a minute");
        return;
    }

    juce::AudioBuffer<float> noise (Engine::numChannels, blockSize);
    juce::Random random (1);
    for (int i = 0; i < blockSize; ++i)
    {
        const float sample = random.nextFloat() - 0.5f;
        for (int channel = 0; channel < Engine::numChannels; ++channel)
            noise.setSample (channel, i, sample);
    }
    juce::AudioBuffer<float> block (noise);

    EngineTiming::play (*engine, std::chrono::seconds (1));

    for (auto _ : state)
    {
        block.makeCopyOf (noise, true);
        engine->process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // Processing time per second of audio: the inverted rate of audio seconds per second.
    const double audioSeconds = static_cast<double> (state.iterations()) * blockSize / request.sampleRate;
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

void registerProcessBenchmark()
{
    benchmark::RegisterBenchmark ("Process/DefaultRoom/Block512", processBlock<BoxRoomIR>, BenchRequests::defaultRoom (1))
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("Process/Ambisonic/DefaultRoom/Block512", processBlock<AmbisonicBoxRoomIR>,
                                  BenchRequests::ambisonicDefaultRoom())
        ->Unit (benchmark::kMicrosecond);
}
