#include "util/clSolver.h"

#include <array>
#include <bit>
#include <memory>

namespace {

constexpr int32_t cLINES = 5;
constexpr int32_t cCOLUMNS = 9;
constexpr uint32_t cNUMBER_OF_BOARDS = clSolver::cALL_HOLES + 1u;

struct stCell {
    int32_t pLin;
    int32_t pCol;
};

// The engine's hole table: the triangle in doubled columns of a 5 x 9 grid.
constexpr std::array<stCell, clSolver::cNUMBER_OF_HOLES> cHOLES = {{
    {0, 4},
    {1, 3}, {1, 5},
    {2, 2}, {2, 4}, {2, 6},
    {3, 1}, {3, 3}, {3, 5}, {3, 7},
    {4, 0}, {4, 2}, {4, 4}, {4, 6}, {4, 8},
}};

// Offsets to the target, in the engine's scan order; the jumped cell lies
// halfway.
constexpr std::array<stCell, 6> cDIRECTIONS = {{
    {0, -4}, {0, 4}, {-2, 2}, {-2, -2}, {2, 2}, {2, -2},
}};

constexpr int32_t mHoleAt(int32_t aLin, int32_t aCol) {
    if (aLin < 0 || aLin >= cLINES || aCol < 0 || aCol >= cCOLUMNS) return -1;
    for (int32_t id = 0; id < clSolver::cNUMBER_OF_HOLES; ++id)
        if (cHOLES[static_cast<size_t>(id)].pLin == aLin && cHOLES[static_cast<size_t>(id)].pCol == aCol) return id;
    return -1;
}

// A cell outside the triangle can neither be jumped over nor landed on, so
// a jump exists exactly where both its cells are holes.
struct stJumpTable {
    std::array<clSolver::stJump, 64> pJumps{};
    int32_t pCount = 0;
};

constexpr stJumpTable mBuildJumps() {
    stJumpTable table;
    for (int32_t id = 0; id < clSolver::cNUMBER_OF_HOLES; ++id) {
        const stCell from = cHOLES[static_cast<size_t>(id)];
        for (const stCell d : cDIRECTIONS) {
            const int32_t over = mHoleAt(from.pLin + d.pLin / 2, from.pCol + d.pCol / 2);
            const int32_t to = mHoleAt(from.pLin + d.pLin, from.pCol + d.pCol);
            if (over >= 0 && to >= 0) table.pJumps[static_cast<size_t>(table.pCount++)] = {id, over, to};
        }
    }
    return table;
}

constexpr stJumpTable cJUMPS = mBuildJumps();

constexpr uint32_t mBit(int32_t aId) { return 1u << aId; }

constexpr bool mIsPossible(uint32_t aBoard, const clSolver::stJump& aJump) {
    const uint32_t full = mBit(aJump.pFrom) | mBit(aJump.pOver);
    return (aBoard & (full | mBit(aJump.pTo))) == full;
}

// Source and jumped hole empty, target full: one peg fewer.
constexpr uint32_t mApply(uint32_t aBoard, const clSolver::stJump& aJump) { return clSolver::mAfter(aBoard, aJump); }

// One byte a board, 32 KiB. Every jump removes a peg, so deciding the
// boards by rising peg count finds each successor already decided.
struct stWinTable {
    std::array<uint8_t, cNUMBER_OF_BOARDS> pCanWin{};

    stWinTable() {
        // The boards sorted by peg count (a counting sort).
        std::array<uint32_t, clSolver::cNUMBER_OF_HOLES + 2> start{};
        for (uint32_t board = 0; board < cNUMBER_OF_BOARDS; ++board)
            ++start[static_cast<size_t>(std::popcount(board)) + 1];
        for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        std::array<uint16_t, cNUMBER_OF_BOARDS> byPegs{};
        for (uint32_t board = 0; board < cNUMBER_OF_BOARDS; ++board)
            byPegs[start[static_cast<size_t>(std::popcount(board))]++] = static_cast<uint16_t>(board);

        for (const uint16_t board : byPegs) {
            bool win = std::popcount(board) == 1u;
            for (int32_t k = 0; k < cJUMPS.pCount && !win; ++k) {
                const clSolver::stJump& jump = cJUMPS.pJumps[static_cast<size_t>(k)];
                win = mIsPossible(board, jump) && pCanWin[mApply(board, jump)] != 0;
            }
            pCanWin[board] = win ? 1 : 0;
        }
    }
};

const stWinTable& mWinTable() {
    static const stWinTable table;
    return table;
}

// Counts of the games from each board met, so that the boards reached by
// many orders of the same jumps are enumerated once.
class clGameCounter {
public:
    clSolver::stGameCounts mCount(uint32_t aBoard) {
        if (pKnown[aBoard]) return pCounts[aBoard];
        clSolver::stGameCounts counts;
        bool anyJump = false;
        for (int32_t k = 0; k < cJUMPS.pCount; ++k) {
            const clSolver::stJump& jump = cJUMPS.pJumps[static_cast<size_t>(k)];
            if (!mIsPossible(aBoard, jump)) continue;
            anyJump = true;
            const clSolver::stGameCounts next = mCount(mApply(aBoard, jump));
            counts.pWon += next.pWon;
            counts.pLost += next.pLost;
        }
        if (!anyJump) (std::popcount(aBoard) == 1 ? counts.pWon : counts.pLost) = 1;
        pKnown[aBoard] = true;
        pCounts[aBoard] = counts;
        return counts;
    }

private:
    std::array<bool, cNUMBER_OF_BOARDS> pKnown{};
    std::array<clSolver::stGameCounts, cNUMBER_OF_BOARDS> pCounts{};
};

}  // namespace

int32_t clSolver::mPegCount(uint32_t aBoard) { return std::popcount(aBoard & cALL_HOLES); }

std::vector<clSolver::stJump> clSolver::mMoves(uint32_t aBoard) {
    std::vector<stJump> moves;
    if (!mIsBoard(aBoard)) return moves;
    for (int32_t k = 0; k < cJUMPS.pCount; ++k)
        if (mIsPossible(aBoard, cJUMPS.pJumps[static_cast<size_t>(k)]))
            moves.push_back(cJUMPS.pJumps[static_cast<size_t>(k)]);
    return moves;
}

bool clSolver::mCanWin(uint32_t aBoard) { return mIsBoard(aBoard) && mWinTable().pCanWin[aBoard] != 0; }

std::vector<clSolver::stJump> clSolver::mWinningLine(uint32_t aBoard) {
    std::vector<stJump> line;
    if (!mCanWin(aBoard)) return line;
    const stWinTable& table = mWinTable();
    while (mPegCount(aBoard) > 1) {
        bool found = false;
        for (int32_t k = 0; k < cJUMPS.pCount && !found; ++k) {
            const stJump& jump = cJUMPS.pJumps[static_cast<size_t>(k)];
            if (mIsPossible(aBoard, jump) && table.pCanWin[mApply(aBoard, jump)] != 0) {
                line.push_back(jump);
                aBoard = mApply(aBoard, jump);
                found = true;
            }
        }
        // A winnable board always has a winning jump; never loop on a table fault.
        if (!found) return {};
    }
    return line;
}

clSolver::stGameCounts clSolver::mCountGames(uint32_t aBoard) {
    if (!mIsBoard(aBoard)) return {};
    // Half a megabyte of counts: on the heap, not the caller's stack.
    auto counter = std::make_unique<clGameCounter>();
    return counter->mCount(aBoard);
}
