#pragma once

#include "EngineTiming.h"
#include "Requests.h"
#include "engine/ImageSource.h"

#include <functional>
#include <string>
#include <vector>

/** The plug-in's editions as the real-time benchmarks play them: each edition's engine, one per
    source, on its default and its heaviest room. */
namespace BenchEditions
{
/** Names an engine type for a generic visitor. */
template <typename Engine>
struct EngineType
{
    using type = Engine;
};

/** One function per source giving its request at a host's rate. */
template <typename Request>
using SourceRequests = std::vector<std::function<Request (double)>>;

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

template <typename Engine, typename Visit, typename Request>
void visitRooms (Visit& visit, const std::string& edition, int sources, const Request& defaultRoom, const Request& heaviestRoom)
{
    for (const auto& [room, request] : { std::pair { "DefaultRoom", defaultRoom }, std::pair { "Heaviest", heaviestRoom } })
    {
        SourceRequests<Request> requests { atRate (request) };
        if (sources == 2)
            requests.push_back (atRate (rightSource (request)));
        visit (EngineType<Engine> {}, edition, std::string (room), requests);
    }
}

/** Calls visit (EngineType<Engine>, edition, room, sourceRequests) for every edition's default
    and heaviest room, in a fixed order. */
template <typename Visit>
void forEachRoom (Visit visit)
{
    using namespace BenchRequests;
    visitRooms<BoxRoomIR> (visit, "3D_stereo", 2, defaultRoom (ImageSource::binaural), heaviestRoom (ImageSource::binaural));
    visitRooms<AmbisonicBoxRoomIR> (visit, "Ambisonic", 2, ambisonicDefaultRoom(), ambisonicHeaviestRoom());
    visitRooms<BoxRoomIR> (visit, "3D_mono", 1, defaultRoom (ImageSource::binaural), heaviestRoom (ImageSource::binaural));
    visitRooms<BoxRoomIR2D> (visit, "2D_stereo", 2, defaultRoom2D (ImageSource::binaural), heaviestRoom2D (ImageSource::binaural, false));
    visitRooms<BoxRoomIR2D> (visit, "2D_mono", 1, defaultRoom2D (ImageSource::binaural), heaviestRoom2D (ImageSource::binaural, false));
}
} // namespace BenchEditions
