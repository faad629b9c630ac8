// The solver's cost: every complete game from the start position counted
// (the goal is well under a second), one winning line found, and what the
// assists ask after every jump (the goal: microseconds).
//
//   build-release/bench/solver_bench            (or bench/run)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

// After a jump the assists ask whether the board can still be won, and
// which of its jumps keep a win possible (the stars, the hint): here for
// every board of one winning game in turn.
void BM_AssistsAfterAJump(benchmark::State& state) {
    std::vector<uint32_t> boards{clSolver::cSTART_BOARD};
    for (const clSolver::stJump& jump : clSolver::mWinningLine(clSolver::cSTART_BOARD))
        boards.push_back(clSolver::mAfter(boards.back(), jump));
    benchmark::DoNotOptimize(clSolver::mCanWin(clSolver::cSTART_BOARD));  // the table, filled once
    size_t k = 0;
    for (auto _ : state) {
        const uint32_t board = boards[k++ % boards.size()];
        int keeping = clSolver::mCanWin(board) ? 1 : 0;
        for (const clSolver::stJump& jump : clSolver::mMoves(board))
            keeping += clSolver::mCanWin(clSolver::mAfter(board, jump)) ? 1 : 0;
        benchmark::DoNotOptimize(keeping);
    }
}
BENCHMARK(BM_AssistsAfterAJump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
