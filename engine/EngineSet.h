#pragma once

/** The engines of an edition, one per source, held by value under the names that the window
    and the tests use: `roomIR` with one source, `roomIRL` and `roomIRR` with two. */
template <class Engine, int numSources>
struct EngineSet;

template <class Engine>
struct EngineSet<Engine, 1>
{
    Engine roomIR;

    Engine& engine (int) noexcept { return roomIR; }
    const Engine& engine (int) const noexcept { return roomIR; }
};

template <class Engine>
struct EngineSet<Engine, 2>
{
    Engine roomIRL;
    Engine roomIRR;

    Engine& engine (int source) noexcept { return source == 0 ? roomIRL : roomIRR; }
    const Engine& engine (int source) const noexcept { return source == 0 ? roomIRL : roomIRR; }
};
