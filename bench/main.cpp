// Benchmark programs start like the library: one process attach, so the
// machine's own path is known; each program registers its comparisons from
// a static registrar before main runs the benchmarks.
#include <benchmark/benchmark.h>

#include "frame/cpu.h"

int main(int argc, char** argv) {
    zel32::library_attach(nullptr, 1, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
