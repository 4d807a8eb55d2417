#pragma once

#include "Editions.h"
#include "HostBlocks.h"
#include "RealtimePlay.h"

#include <memory>
#include <vector>

/** One edition's engines, one per source, with their rooms in use at a host's rate: a plug-in
    instance as the real-time benchmarks play it. */
template <typename Engine>
class EditionEngines
{
public:
    using Request = typename Engine::Request;

    explicit EditionEngines (BenchEditions::SourceRequests<Request> sourceRequests);

    /** Whether the engines hold their rooms at the host's rate and block size. */
    bool isPreparedFor (const HostBlocks& host) const;

    /** Makes the engines for the host, computes their rooms and plays a second of silence to put
        the responses in use; false when they did not finish within a minute. */
    bool prepare (const HostBlocks& host);

    void release();

    /** Every source's request at the prepared rate. */
    std::vector<Request> requests() const;

    /** Noise through every engine, block after block in real time, with the far-part blocks
        missed over the stretch. */
    RealtimePlay::RunFigures play (const HostBlocks& host, double audioSeconds);

    /** Prepares every engine again with the same settings, as a host does; the seconds it took. */
    double prepareAgain();

    /** Hands every engine its room with the listener moved by a millimetre on odd moves and back
        on even ones: as heavy, and calculated anew from the start while the room before stays in
        use. As a message thread does, beside the audio thread's blocks. */
    void moveListeners (int move);

    bool allCalculating() const;

private:
    int missedFarPartBlocks() const;

    BenchEditions::SourceRequests<Request> sourceRequests;
    std::vector<std::unique_ptr<Engine>> engines;
    double rate = 0.0;
    int blockSize = 0;
};
