#pragma once

// Registration is explicit, so that the benchmarks run in a fixed order with the summary last.
void registerCalculationBenchmarks();
void registerReferenceKernelBenchmark();
void registerRealtimeBenchmark();
void registerIdleBenchmark();
void registerStopBenchmark();
