// The solver's cost: every complete game from the start position counted
// (the goal is well under a second), and one winning line found.
//
//   build-release/bench/solver_bench            (or bench/run)

#include <benchmark/benchmark.h>

#include "util/clSolver.h"

namespace {

void BM_CountAllGamesFromStart(benchmark::State& state) {
    clSolver::stGameCounts counts;
    for (auto _ : state) {
        counts = clSolver::mCountGames(clSolver::cSTART_BOARD);
        benchmark::DoNotOptimize(counts);
    }
    state.counters["won"] = static_cast<double>(counts.pWon);
    state.counters["lost"] = static_cast<double>(counts.pLost);
}
BENCHMARK(BM_CountAllGamesFromStart)->Unit(benchmark::kMicrosecond);

// The first call also fills the table of winnable boards, once per process.
void BM_WinnableTableFirstUse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(clSolver::mCanWin(clSolver::cSTART_BOARD));
}
BENCHMARK(BM_WinnableTableFirstUse)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_WinningLineFromStart(benchmark::State& state) {
    for (auto _ : state) {
        auto line = clSolver::mWinningLine(clSolver::cSTART_BOARD);
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_WinningLineFromStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
