/*
 * Writes a text report on the solver's start board: clSolver supplies the peg count, the totals of
 * won and lost games and one winning line, and this code only formats them.
 */
#include "app/Solve.h"

#include <sstream>

#include "util/clSolver.h"

namespace tj {

std::string solveReport() {
    const uint32_t start = clSolver::cSTART_BOARD;
    const clSolver::stGameCounts counts = clSolver::mCountGames(start);
    std::ostringstream text;
    text << "start: hole " << clSolver::cSTART_EMPTY_HOLE << " empty, " << clSolver::mPegCount(start) << " pegs\n";
    text << "complete games: " << counts.pWon << " won, " << counts.pLost << " lost (" << counts.pWon + counts.pLost
         << " in all)\n";
    const std::vector<clSolver::stJump> line = clSolver::mWinningLine(start);
    // An empty jump list means no win exists; the report still has its third line.
    if (line.empty()) {
        text << "a winning line: none\n";
        return text.str();
    }
    text << "a winning line (from->to, hole ids):";
    for (const clSolver::stJump& jump : line) text << ' ' << jump.pFrom << "->" << jump.pTo;
    text << '\n';
    return text.str();
}

}  // namespace tj
