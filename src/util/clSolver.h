#pragma once
// The puzzle's solver: for any board, the jumps it allows, whether a single
// peg can still be reached, one line of jumps that reaches it, and how many
// complete games (jumps until none is left) are won or lost from it.
//
// A board is a 15-bit mask, bit id set when hole id holds a peg; the ids and
// the jump rule are the engine's (holes numbered line by line from the top).
// Pure functions, no instances; safe to call from any thread.

#include <cstdint>
#include <vector>

class clSolver {
public:
    clSolver() = delete;

    static constexpr int32_t cNUMBER_OF_HOLES = 15;
    static constexpr uint32_t cALL_HOLES = (1u << cNUMBER_OF_HOLES) - 1u;
    // The only start position: every hole full but hole 4.
    static constexpr int32_t cSTART_EMPTY_HOLE = 4;
    static constexpr uint32_t cSTART_BOARD = cALL_HOLES & ~(1u << cSTART_EMPTY_HOLE);

    // One jump, as hole ids: the peg in pFrom jumps over pOver into pTo.
    struct stJump {
        int32_t pFrom;
        int32_t pOver;
        int32_t pTo;
        bool operator==(const stJump&) const = default;
    };

    // Complete games are sequences of jumps, so two games that pass through
    // the same boards in a different order count twice.
    struct stGameCounts {
        uint64_t pWon = 0;   // ended with exactly one peg
        uint64_t pLost = 0;  // ended with two or more pegs and no jump
        bool operator==(const stGameCounts&) const = default;
    };

    // A mask with bits above hole 14 is not a board: it has no jumps, cannot
    // be won and counts no games.
    static bool mIsBoard(uint32_t aBoard) { return (aBoard & ~cALL_HOLES) == 0; }
    static int32_t mPegCount(uint32_t aBoard);

    // The board after the jump (which must be possible on it).
    static constexpr uint32_t mAfter(uint32_t aBoard, const stJump& aJump) {
        return aBoard ^ ((1u << aJump.pFrom) | (1u << aJump.pOver) | (1u << aJump.pTo));
    }
    // The jumps possible on the board, by source id, then in the engine's
    // direction order (left, right, up-right, up-left, down-right, down-left).
    static std::vector<stJump> mMoves(uint32_t aBoard);
    // Whether jumps can still leave exactly one peg (true for a board that
    // already holds one).
    static bool mCanWin(uint32_t aBoard);
    // Jumps that leave one peg, the first winning choice at every step;
    // empty when none can, and when the board already holds one peg.
    static std::vector<stJump> mWinningLine(uint32_t aBoard);
    // Counts of every complete game from the board. A board without a jump
    // is itself one complete game.
    static stGameCounts mCountGames(uint32_t aBoard);
};
