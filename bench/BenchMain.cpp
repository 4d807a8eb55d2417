#include "BenchRegistry.h"
#include "Figures.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>

namespace
{
/** Swallows everything; thread-safe because it keeps no state. */
class NullBuffer : public std::streambuf
{
protected:
    int_type overflow (int_type c) override { return traits_type::not_eof (c); }
    std::streamsize xsputn (const char*, std::streamsize n) override { return n; }
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // The engine writes its diagnostic lines, from several threads, to std::cout; they are
    // dropped for the whole run, and the report goes to the original standard output instead.
    NullBuffer nullBuffer;
    std::ostream report (std::cout.rdbuf (&nullBuffer));

    registerCalculationBenchmarks();
    registerReferenceKernelBenchmark();
    registerRealtimeBenchmark();
    registerIdleBenchmark();
    registerStopBenchmark();
    Figures::registerSummary();

    auto* reporter = benchmark::CreateDefaultDisplayReporter();
    reporter->SetOutputStream (&report);
    benchmark::RunSpecifiedBenchmarks (reporter);
    benchmark::Shutdown();

    std::cout.rdbuf (report.rdbuf());
    return 0;
}
