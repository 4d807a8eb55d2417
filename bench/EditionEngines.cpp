/*
 * Takes one engine per source through a plug-in's life: made and loaded, played in real time,
 * prepared again, and sent new rooms while it plays. `prepare` has to come first, since it fills
 * the engine list and sets the rate that `requests`, `prepareAgain` and `moveListeners` rely on.
 * Engines are made in the order of the source requests, so one index means the same source in both
 * lists.
 */
#include "EditionEngines.h"

#include "Requests.h"

#include <algorithm>
#include <chrono>
#include <utility>

template <typename Engine>
EditionEngines<Engine>::EditionEngines (BenchEditions::SourceRequests<Request> requestsPerSource) : sourceRequests (std::move (requestsPerSource))
{
}

template <typename Engine>
bool EditionEngines<Engine>::isPreparedFor (const HostBlocks& host) const
{
    // `release` empties the list but leaves the rate and block size, so those two alone would not
    // show that the engines are gone.
    return ! engines.empty() && juce::approximatelyEqual (rate, host.sampleRate) && blockSize == host.blockSize;
}

template <typename Engine>
bool EditionEngines<Engine>::prepare (const HostBlocks& host)
{
    using namespace std::chrono_literals;
    // The old engines go first, so that two sets are not in memory together.
    release();
    rate = host.sampleRate;
    blockSize = host.blockSize;

    std::vector<std::pair<Engine*, Request>> calculations;
    for (const auto& request : requests())
    {
        // The raw pointer taken below stays valid as the vector grows, because growth moves the
        // owning pointers and not the engines.
        engines.push_back (EngineTiming::preparedEngine<Engine> (rate, blockSize));
        calculations.push_back ({ engines.back().get(), request });
    }
    if (! EngineTiming::timeCalculations (calculations))
        return false;
    for (auto& engine : engines)
        EngineTiming::play (*engine, 1s, blockSize);
    return true;
}

template <typename Engine>
void EditionEngines<Engine>::release()
{
    engines.clear();
}

template <typename Engine>
std::vector<typename Engine::Request> EditionEngines<Engine>::requests() const
{
    std::vector<Request> atRate;
    for (const auto& request : sourceRequests)
        atRate.push_back (request (rate));
    return atRate;
}

template <typename Engine>
RealtimePlay::RunFigures EditionEngines<Engine>::play (const HostBlocks& host, double audioSeconds)
{
    std::vector<juce::AudioBuffer<float>> blocks;
    for (size_t source = 0; source < engines.size(); ++source)
        blocks.emplace_back (Engine::numChannels, host.blockSize);
    const auto noise = RealtimePlay::noiseBlock (Engine::numChannels, host.blockSize, 1);

    // Taken before the stretch, so that blocks missed earlier are subtracted and do not count in
    // this one.
    const int missedBefore = missedFarPartBlocks();
    auto figures = RealtimePlay::playInRealTime (host, audioSeconds, [&] {
        for (size_t source = 0; source < engines.size(); ++source)
        {
            // Every call gets the same noise, whatever the last `process` left in the buffer;
            // `true` reuses the buffer's memory instead of allocating between blocks.
            blocks[source].makeCopyOf (noise, true);
            engines[source]->process (blocks[source]);
        }
    });
    figures.missedFarPartBlocks = missedFarPartBlocks() - missedBefore;
    return figures;
}

template <typename Engine>
double EditionEngines<Engine>::prepareAgain()
{
    const auto start = std::chrono::steady_clock::now();
    for (auto& engine : engines)
        engine->prepare ({ rate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (Engine::numChannels) });
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

template <typename Engine>
void EditionEngines<Engine>::moveListeners (int move)
{
    // Built from the original requests each time, so successive moves do not add up.
    const auto rooms = requests();
    for (size_t source = 0; source < engines.size(); ++source)
        engines[source]->calculate (BenchRequests::nudged (rooms[source], move));
}

template <typename Engine>
bool EditionEngines<Engine>::allCalculating() const
{
    // With no engines this is true, as `all_of` is for an empty range.
    return std::all_of (engines.begin(), engines.end(), [] (const auto& engine) { return engine->isCalculating(); });
}

template <typename Engine>
int EditionEngines<Engine>::missedFarPartBlocks() const
{
    int missed = 0;
    for (const auto& engine : engines)
        missed += engine->getMissedFarPartBlocks();
    return missed;
}

// The templates are defined in this source file, so an edition with another engine type needs its
// own line here to link.
template class EditionEngines<BoxRoomIR>;
template class EditionEngines<BoxRoomIR2D>;
template class EditionEngines<AmbisonicBoxRoomIR>;
