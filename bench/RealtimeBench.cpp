#include "BenchRegistry.h"
#include "EditionEngines.h"
#include "Editions.h"
#include "Figures.h"
#include "HostBlocks.h"
#include "RealtimePlay.h"
#include "engine/LatticePlan.h"
#include "engine/RoomGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
using RealtimePlay::RunFigures;

/** How often the listener moves while the heaviest room plays, as when a user drags it: well
    within the quickest heaviest calculation (the 2D engines', about 0.6 s on eight cores), so
    that every calculator thread stays busy for the whole stretch. */
constexpr auto listenerMoveInterval = std::chrono::milliseconds (250);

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

    explicit EditionRooms (BenchEditions::SourceRequests<Request> sourceRequests) : after (std::move (sourceRequests)) {}

    /** Computes the rooms at the host's rate, once per host; false when they did not finish. */
    bool prepare (const HostBlocks& host)
    {
        if (after.isPreparedFor (host))
            return true;
        release();
        rate = host.sampleRate;
        blockSize = host.blockSize;
        if (! after.prepare (host))
            return false;

        for (const auto& request : after.requests())
            for (int pair = 0; pair < Engine::numChannels / 2; ++pair)
                addBeforePair (request);
        return true;
    }

    void release()
    {
        after.release();
        beforePairs.clear();
    }

    EditionEngines<Engine>& engines() { return after; }

    RunFigures playBefore (const HostBlocks& host)
    {
        juce::AudioBuffer<float> box (2, host.blockSize), direct (2, host.blockSize);
        const auto noise = RealtimePlay::noiseBlock (2, host.blockSize, 1);
        return RealtimePlay::playInRealTime (host, RealtimePlay::timedAudioSeconds, [&] {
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

    /** Prepares the convolutions again with the same settings, as a host does; returns the
        seconds it took. */
    double prepareAgainBefore()
    {
        const auto start = Clock::now();
        for (auto& pair : beforePairs)
        {
            pair->box.reset();
            pair->box.prepare (stereoSpec());
            pair->direct.reset();
            pair->direct.prepare (stereoSpec());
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

    juce::dsp::ProcessSpec stereoSpec() const { return { rate, static_cast<juce::uint32> (blockSize), 2 }; }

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
        pair->box.prepare (stereoSpec());
        pair->direct.prepare (stereoSpec());
        beforePairs.push_back (std::move (pair));
    }

    EditionEngines<Engine> after;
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
            const double seconds = after ? rooms->engines().prepareAgain() : rooms->prepareAgainBefore();
            state.counters["prepare_ms"] = seconds * 1e3;
            Figures::record (name + "/prepare_ms", seconds * 1e3);
        }
        RealtimePlay::report (state, name,
                              after ? rooms->engines().play (host, RealtimePlay::timedAudioSeconds) : rooms->playBefore (host));
    }
    if (lastOfRoom)
        rooms->release();
}

/** The room in use while the engines calculate it again and again, with every calculator thread
    busy beside the audio and far-part threads, as when a user drags the listener; whether every
    engine still calculated at the end of the stretch. */
template <typename Engine>
void playRecalculating (benchmark::State& state, std::shared_ptr<EditionRooms<Engine>> rooms, HostBlocks host, std::string name)
{
    juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        if (! rooms->prepare (host))
        {
            state.SkipWithError ("the engines did not finish within a minute");
            return;
        }
        auto& engines = rooms->engines();
        int moves = 0;
        engines.moveListeners (++moves);

        std::atomic<bool> playing { true };
        std::thread messageThread ([&] {
            for (;;)
            {
                std::this_thread::sleep_for (listenerMoveInterval);
                if (! playing)
                    return;
                engines.moveListeners (++moves);
            }
        });
        const auto figures = engines.play (host, RealtimePlay::timedAudioSeconds);
        const bool calculating = engines.allCalculating();
        playing = false;
        messageThread.join();

        RealtimePlay::report (state, name, figures);
        RealtimePlay::reportFigure (state, name, "calculating_at_end", calculating ? 1.0 : 0.0);
        state.counters["listener_moves"] = moves;
    }
    // The engines hold another room now.
    rooms->release();
}

template <typename Engine>
void registerEdition (const std::string& edition, const std::string& room, BenchEditions::SourceRequests<typename Engine::Request> requests)
{
    auto rooms = std::make_shared<EditionRooms<Engine>> (std::move (requests));
    const auto prefix = "Realtime/" + edition + "/" + room + "/";
    for (const auto& host : hostBlocks)
    {
        for (const bool repeated : { false, true })
            for (const bool after : { true, false })
            {
                const auto name = prefix + host.name + "/" + (repeated ? "reprepared" : "fresh") + "/" + (after ? "after" : "before");
                const bool last = &host == std::end (hostBlocks) - 1 && repeated && ! after;
                benchmark::RegisterBenchmark (name.c_str(), playRoom<Engine>, rooms, host, repeated, after, last, name)
                    ->Iterations (1)
                    ->Unit (benchmark::kMillisecond);
            }
        if (room == "Heaviest" && &host == &hardestHost)
        {
            const auto name = prefix + host.name + "/recalculating/after";
            benchmark::RegisterBenchmark (name.c_str(), playRecalculating<Engine>, rooms, host, name)
                ->Iterations (1)
                ->Unit (benchmark::kMillisecond);
        }
    }
}
} // namespace

void registerRealtimeBenchmark()
{
    BenchEditions::forEachRoom ([] (auto engine, const std::string& edition, const std::string& room, const auto& requests) {
        registerEdition<typename decltype (engine)::type> (edition, room, requests);
    });
}
