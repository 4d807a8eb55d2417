#include "BenchRegistry.h"
#include "BlockTiming.h"
#include "EngineTiming.h"
#include "Figures.h"
#include "HostBlocks.h"
#include "Requests.h"
#include "engine/ImageSource.h"
#include "engine/LatticePlan.h"
#include "engine/RoomGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The audio thread of an edition in real time, before and after the far parts of the responses
// moved to a background thread: every source's engine (or, before, the convolutions it ran on
// the audio thread) takes one block after another at the pace of the audio.

namespace
{
using Clock = std::chrono::steady_clock;

/** Audio per case: many rounds of the longest partitions, before and after. */
constexpr double timedAudioSeconds = 3.0;

double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}

/** The audio thread's blocks as fractions of their duration, and the CPU time of every thread
    of the process over the same stretch. */
struct RunFigures
{
    double mean = 0.0;
    double worst = 0.0;
    int over = 0;
    double cpuPerAudioSecond = 0.0;
};

/** Calls `processBlock` once per block of audio at the audio's pace for `timedAudioSeconds`. */
RunFigures playInRealTime (const HostBlocks& host, const std::function<void()>& processBlock)
{
    BlockTiming timing (host.sampleRate, host.blockSize);
    const int blocks = static_cast<int> (std::ceil (timedAudioSeconds / timing.getBlockSeconds()));
    const auto blockDuration = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (timing.getBlockSeconds()));

    const double cpuStart = processCpuSeconds();
    auto due = Clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        timing.time (processBlock);
        due += blockDuration;
        std::this_thread::sleep_until (due);
    }
    const double audioSeconds = blocks * timing.getBlockSeconds();
    return { timing.meanFraction(), timing.worstFraction(), timing.blocksOver(), (processCpuSeconds() - cpuStart) / audioSeconds };
}

void report (benchmark::State& state, const std::string& name, const RunFigures& figures)
{
    state.counters["mean_of_block"] = figures.mean;
    state.counters["worst_of_block"] = figures.worst;
    state.counters["blocks_over"] = figures.over;
    state.counters["cpu_per_audio_s"] = figures.cpuPerAudioSecond;
    Figures::record (name + "/mean", figures.mean);
    Figures::record (name + "/worst", figures.worst);
    Figures::record (name + "/over", figures.over);
    Figures::record (name + "/cpu", figures.cpuPerAudioSecond);
}

/** Noise on every channel, as the processors feed an engine. */
juce::AudioBuffer<float> noiseBlock (int numChannels, int blockSize, int seed)
{
    juce::AudioBuffer<float> noise (numChannels, blockSize);
    juce::Random random (seed);
    for (int i = 0; i < blockSize; ++i)
    {
        const float sample = random.nextFloat() - 0.5f;
        for (int channel = 0; channel < numChannels; ++channel)
            noise.setSample (channel, i, sample);
    }
    return noise;
}

/** Decaying noise: what a convolution costs does not depend on what the response holds. */
juce::AudioBuffer<float> decayingNoise (int length)
{
    juce::AudioBuffer<float> response (2, length);
    juce::Random random (2);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            response.setSample (channel, i, (random.nextFloat() - 0.5f) * std::exp (-7.0f * static_cast<float> (i) / static_cast<float> (length)));
    return response;
}

/** The rooms of one edition at one rate: its engines with their responses in use, as the edition
    runs them after; and what each pair of channels of each source ran on the audio thread
    before, JUCE's convolutions with non-uniform partitions for the reflections (a head of 16
    blocks, 8192 samples at least) and uniform ones for the direct sound, given responses of the
    lengths the engines compute. */
template <typename Engine>
class EditionRooms
{
public:
    using Request = typename Engine::Request;

    EditionRooms (std::vector<std::function<Request (double)>> sourceRequests) : requests (std::move (sourceRequests)) {}

    /** Computes the rooms at the host's rate, once per rate; false when they did not finish. */
    bool prepare (const HostBlocks& host)
    {
        using namespace std::chrono_literals;
        if (! engines.empty() && juce::approximatelyEqual (rate, host.sampleRate) && blockSize == host.blockSize)
            return true;
        release();
        rate = host.sampleRate;
        blockSize = host.blockSize;

        std::vector<std::pair<Engine*, Request>> calculations;
        for (const auto& request : requests)
        {
            engines.push_back (EngineTiming::preparedEngine<Engine> (rate, blockSize));
            calculations.push_back ({ engines.back().get(), request (rate) });
        }
        if (! EngineTiming::timeCalculations (calculations))
            return false;
        for (auto& engine : engines)
            EngineTiming::play (*engine, 1s, blockSize);

        for (const auto& [engine, request] : calculations)
            for (int pair = 0; pair < Engine::numChannels / 2; ++pair)
                addBeforePair (request);
        return true;
    }

    void release()
    {
        engines.clear();
        beforePairs.clear();
    }

    RunFigures playAfter (const HostBlocks& host)
    {
        std::vector<juce::AudioBuffer<float>> blocks;
        for (size_t source = 0; source < engines.size(); ++source)
            blocks.emplace_back (Engine::numChannels, host.blockSize);
        const auto noise = noiseBlock (Engine::numChannels, host.blockSize, 1);
        return playInRealTime (host, [&] {
            for (size_t source = 0; source < engines.size(); ++source)
            {
                blocks[source].makeCopyOf (noise, true);
                engines[source]->process (blocks[source]);
            }
        });
    }

    RunFigures playBefore (const HostBlocks& host)
    {
        juce::AudioBuffer<float> box (2, host.blockSize), direct (2, host.blockSize);
        const auto noise = noiseBlock (2, host.blockSize, 1);
        return playInRealTime (host, [&] {
            for (auto& pair : beforePairs)
            {
                box.makeCopyOf (noise, true);
                direct.makeCopyOf (noise, true);
                juce::dsp::AudioBlock<float> boxBlock (box), directBlock (direct);
                pair->box.process (juce::dsp::ProcessContextReplacing<float> (boxBlock));
                pair->direct.process (juce::dsp::ProcessContextReplacing<float> (directBlock));
                box.addFrom (0, 0, direct, 0, 0, host.blockSize);
                box.addFrom (1, 0, direct, 1, 0, host.blockSize);
            }
        });
    }

    /** Prepares everything again with the same settings, as a host does; returns the seconds
        it took. */
    double prepareAgainAfter()
    {
        const auto start = Clock::now();
        for (auto& engine : engines)
            engine->prepare (spec (Engine::numChannels));
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    double prepareAgainBefore()
    {
        const auto start = Clock::now();
        for (auto& pair : beforePairs)
        {
            pair->box.reset();
            pair->box.prepare (spec (2));
            pair->direct.reset();
            pair->direct.prepare (spec (2));
        }
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

private:
    struct BeforePair
    {
        explicit BeforePair (int head) : box (juce::dsp::Convolution::NonUniform { head }) {}
        juce::dsp::Convolution box;
        juce::dsp::Convolution direct;
    };

    juce::dsp::ProcessSpec spec (int channels) const
    {
        return { rate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (channels) };
    }

    void addBeforePair (const Request& request)
    {
        // The engine's lengths, with the longest kernel and a millisecond of spread.
        const float diagonal = LatticePlan::roomDiagonal (geometryOf (request));
        const int order = LatticePlan::reflectionOrder (request.damping);
        const int boxLength = LatticePlan::responseLength (diagonal, order + 1, rate, 279);
        const int directLength = LatticePlan::responseLength (diagonal, 2, rate, 279);

        const int head = std::max (8192, 16 * juce::nextPowerOfTwo (blockSize));
        auto pair = std::make_unique<BeforePair> (head);
        pair->box.loadImpulseResponse (decayingNoise (boxLength), rate, juce::dsp::Convolution::Stereo::yes,
                                       juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
        pair->direct.loadImpulseResponse (decayingNoise (directLength), rate, juce::dsp::Convolution::Stereo::yes,
                                          juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
        pair->box.prepare (spec (2));
        pair->direct.prepare (spec (2));
        beforePairs.push_back (std::move (pair));
    }

    std::vector<std::function<Request (double)>> requests;
    std::vector<std::unique_ptr<Engine>> engines;
    std::vector<std::unique_ptr<BeforePair>> beforePairs;
    double rate = 0.0;
    int blockSize = 0;
};

/** One edition's room at one host: fresh, then prepared again while in use; after, then before. */
template <typename Engine>
void playRoom (benchmark::State& state, std::shared_ptr<EditionRooms<Engine>> rooms, HostBlocks host, bool repeated, bool after,
               bool lastOfRoom, std::string name)
{
    juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        if (! rooms->prepare (host))
        {
            state.SkipWithError ("the engines did not finish within a minute");
            return;
        }
        if (repeated)
        {
            const double seconds = after ? rooms->prepareAgainAfter() : rooms->prepareAgainBefore();
            state.counters["prepare_ms"] = seconds * 1e3;
            Figures::record (name + "/prepare_ms", seconds * 1e3);
        }
        report (state, name, after ? rooms->playAfter (host) : rooms->playBefore (host));
    }
    if (lastOfRoom)
        rooms->release();
}

template <typename Engine>
void registerEdition (const std::string& edition, const std::string& room, std::vector<std::function<typename Engine::Request (double)>> requests)
{
    auto rooms = std::make_shared<EditionRooms<Engine>> (std::move (requests));
    for (const auto& host : hostBlocks)
        for (const bool repeated : { false, true })
            for (const bool after : { true, false })
            {
                const auto name = "Realtime/" + edition + "/" + room + "/" + host.name + "/" + (repeated ? "reprepared" : "fresh") + "/"
                                + (after ? "after" : "before");
                const bool last = &host == std::end (hostBlocks) - 1 && repeated && ! after;
                benchmark::RegisterBenchmark (name.c_str(), playRoom<Engine>, rooms, host, repeated, after, last, name)
                    ->Iterations (1)
                    ->Unit (benchmark::kMillisecond);
            }
}

template <typename Request>
std::function<Request (double)> atRate (Request request)
{
    return [request] (double rate) {
        auto atHostRate = request;
        atHostRate.sampleRate = rate;
        return atHostRate;
    };
}

template <typename Request>
Request rightSource (Request request)
{
    request.sourceX = 0.75f * request.roomSizeX;
    return request;
}

template <typename Engine, typename Request>
void registerRooms (const std::string& edition, int sources, const Request& defaultRoom, const Request& heaviestRoom)
{
    for (const auto& [room, request] : { std::pair { "DefaultRoom", defaultRoom }, std::pair { "Heaviest", heaviestRoom } })
    {
        std::vector<std::function<Request (double)>> requests { atRate (request) };
        if (sources == 2)
            requests.push_back (atRate (rightSource (request)));
        registerEdition<Engine> (edition, room, requests);
    }
}
} // namespace

void registerRealtimeBenchmark()
{
    using namespace BenchRequests;
    registerRooms<BoxRoomIR> ("3D_stereo", 2, defaultRoom (ImageSource::binaural), heaviestRoom (ImageSource::binaural));
    registerRooms<AmbisonicBoxRoomIR> ("Ambisonic", 2, ambisonicDefaultRoom(), ambisonicHeaviestRoom());
    registerRooms<BoxRoomIR> ("3D_mono", 1, defaultRoom (ImageSource::binaural), heaviestRoom (ImageSource::binaural));
    registerRooms<BoxRoomIR2D> ("2D_stereo", 2, defaultRoom2D (ImageSource::binaural), heaviestRoom2D (ImageSource::binaural, false));
    registerRooms<BoxRoomIR2D> ("2D_mono", 1, defaultRoom2D (ImageSource::binaural), heaviestRoom2D (ImageSource::binaural, false));
}
