// The solver against a rule of its own: the triangle in rows (row r holds
// r + 1 holes, id r(r+1)/2 + k), jumps of two steps along a row or either
// diagonal, and games enumerated one jump sequence at a time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempDir.h"
#include "util/clSolver.h"

// The tests hold the solver against a separate model of the board: a jump table built from row and
// place, and helpers that check and play a jump on a mask whose set bits are pegs. Moves, game
// counts, winnability and winning lines are each compared with what that model works out, several
// of them over every 15-bit mask whether or not a game can reach it. The last test starts the
// built program as a child process, captures its output in files and replays the printed line with
// the same helpers.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Jump = clSolver::stJump;

// Bit i stands for hole i, so 15 holes give 32768 masks, the empty and the full board included.
constexpr uint32_t kBoards = 1u << 15;

// Rows above row r hold 1 + 2 + ... + r = r(r+1)/2 holes, so row 3, place 1 is 6 + 1 = 7. Nothing
// checks k: a place past the row's end would yield the id of a hole in the next row.
int holeId(int row, int k) { return row * (row + 1) / 2 + k; }

// Steps as (rows, place in row), in the order the engine scans: left,
// right, up-right, up-left, down-right, down-left.
constexpr std::array<std::array<int, 2>, 6> kSteps = {{{0, -1}, {0, 1}, {-1, 0}, {-1, -1}, {1, 1}, {1, 0}}};

// Every jump of the triangle, by source id then step order.
std::vector<Jump> triangleJumps() {
    std::vector<Jump> jumps;
    for (int row = 0; row < 5; ++row)
        for (int k = 0; k <= row; ++k)
            for (const auto& s : kSteps) {
                // From hole 11 (row 4, place 1) the step {-1, 0} passes row 3, place 1 (hole 7)
                // and lands on row 2, place 1 (hole 4): the jump {11, 7, 4}.
                const int toRow = row + 2 * s[0], toK = k + 2 * s[1];
                // Checking the landing hole is enough, because the hole jumped over lies midway
                // between two holes of the triangle.
                if (toRow < 0 || toRow > 4 || toK < 0 || toK > toRow) continue;
                jumps.push_back({holeId(row, k), holeId(row + s[0], k + s[1]), holeId(toRow, toK)});
            }
    return jumps;
}

const std::vector<Jump>& kJumps() {
    // Built on the first call and kept until the program ends, so replay can hold a pointer into
    // it.
    static const std::vector<Jump> jumps = triangleJumps();
    return jumps;
}

bool has(uint32_t board, int id) { return (board >> id) & 1u; }

bool possible(uint32_t board, const Jump& j) {
    return has(board, j.pFrom) && has(board, j.pOver) && !has(board, j.pTo);
}

uint32_t play(uint32_t board, const Jump& j) {
    // Two pegs go and one comes, so each allowed jump lowers the peg count by one, which is what
    // ends the recursions below. It does not check the jump; callers ask possible() first.
    return (board & ~(1u << j.pFrom) & ~(1u << j.pOver)) | (1u << j.pTo);
}

// Keeps the table's order, which matters because the vectors are compared element by element.
std::vector<Jump> ownMoves(uint32_t board) {
    std::vector<Jump> moves;
    for (const Jump& j : kJumps())
        if (possible(board, j)) moves.push_back(j);
    return moves;
}

// Every sequence of jumps walked out, nothing remembered.
void bruteForce(uint32_t board, clSolver::stGameCounts& counts) {
    bool moved = false;
    for (const Jump& j : kJumps()) {
        if (!possible(board, j)) continue;
        moved = true;
        bruteForce(play(board, j), counts);
    }
    // The conditional picks one of the two counters itself, and ++ raises it. A stuck position
    // counts once for each sequence that leads to it, and an empty board counts as lost.
    if (!moved) ++(std::popcount(board) == 1 ? counts.pWon : counts.pLost);
}

// Replays a line with the triangle's rule; the board it ends on, or none
// when a jump is not allowed.
std::optional<uint32_t> replay(uint32_t board, const std::vector<std::pair<int, int>>& fromTo) {
    for (const auto& [from, to] : fromTo) {
        const Jump* found = nullptr;
        // The two ends fix the jump, since the hole between them is implied; a pair that is no
        // jump of the triangle leaves found null.
        for (const Jump& j : kJumps())
            if (j.pFrom == from && j.pTo == to) found = &j;
        if (!found || !possible(board, *found)) return std::nullopt;
        board = play(board, *found);
    }
    return board;
}

// Drops pOver, so replay takes the jumped hole from the test's own table and not from the solver.
std::vector<std::pair<int, int>> fromTo(const std::vector<Jump>& line) {
    std::vector<std::pair<int, int>> pairs;
    for (const Jump& j : line) pairs.emplace_back(j.pFrom, j.pTo);
    return pairs;
}

uint32_t pegs(std::initializer_list<int> ids) {
    uint32_t board = 0;
    for (int id : ids) board |= 1u << id;
    return board;
}

TEST(ClSolverMoves, StartAllowsOnlyTheTwoJumpsIntoHoleFour) {
    EXPECT_EQ(clSolver::cSTART_BOARD, 0x7FFFu & ~(1u << 4));
    EXPECT_EQ(clSolver::mMoves(clSolver::cSTART_BOARD), (std::vector<Jump>{{11, 7, 4}, {13, 8, 4}}));
}

TEST(ClSolverMoves, MatchTheTriangleOnEveryBoardInScanOrder) {
    // Each of the six directions has six jumps; leftwards, rows 2, 3 and 4 give 1 + 2 + 3.
    EXPECT_EQ(kJumps().size(), 36u);
    for (uint32_t board = 0; board < kBoards; ++board)
        ASSERT_EQ(clSolver::mMoves(board), ownMoves(board)) << "board " << board;
}

TEST(ClSolverCounts, StartCountsEqualAJumpByJumpEnumeration) {
    clSolver::stGameCounts expected;
    bruteForce(clSolver::cSTART_BOARD, expected);
    const clSolver::stGameCounts counts = clSolver::mCountGames(clSolver::cSTART_BOARD);
    EXPECT_EQ(counts, expected);
    EXPECT_GT(counts.pWon, 0u);
    EXPECT_GT(counts.pLost, counts.pWon);
}

TEST(ClSolverCounts, SmallBoards) {
    struct Case {
        const char* name;
        uint32_t board;
        clSolver::stGameCounts counts;
    };
    for (const Case& c : {
             Case{"one peg: already won", pegs({12}), {1, 0}},
             Case{"two corners: stuck", pegs({0, 10}), {0, 1}},
             Case{"full board: no jump", 0x7FFFu, {0, 1}},
             Case{"0 over 1: one winning jump", pegs({0, 1}), {1, 0}},
             // 3 over 4 into 5; 4 over 3 would leave the triangle.
             Case{"a row's edge and middle", pegs({3, 4}), {1, 0}},
             Case{"not a board", 1u << 15 | pegs({0}), {0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        clSolver::stGameCounts expected;
        // No jump of the triangle looks at bit 15, so bruteForce would count that case as one lost
        // game; skipping it leaves the zeros the case expects.
        if (clSolver::mIsBoard(c.board)) bruteForce(c.board, expected);
        EXPECT_EQ(clSolver::mCountGames(c.board), c.counts);
        EXPECT_EQ(expected, c.counts);
    }
}

TEST(ClSolverCanWin, Cases) {
    struct Case {
        const char* name;
        uint32_t board;
        bool canWin;
    };
    for (const Case& c : {
             Case{"start", clSolver::cSTART_BOARD, true},
             Case{"one peg", pegs({7}), true},
             Case{"two far-apart pegs", pegs({0, 14}), false},
             Case{"two neighbours with room", pegs({0, 1}), true},
             Case{"two neighbours against the edge", pegs({1, 2}), false},
             Case{"no pegs", 0, false},
             Case{"full board", 0x7FFFu, false},
             Case{"not a board", 1u << 20 | pegs({3}), false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clSolver::mCanWin(c.board), c.canWin);
    }
    for (int id = 0; id < 15; ++id) EXPECT_TRUE(clSolver::mCanWin(1u << id)) << id;
}

// Winnable by the triangle's rule, decided with a table of the test's own.
TEST(ClSolverCanWin, AgreesWithTheTriangleOnEveryBoard) {
    // -1 means not decided yet, 0 lost and 1 winnable, so each board is worked out once across the
    // whole loop.
    std::vector<int8_t> won(kBoards, -1);
    // The lambda receives itself as self because it cannot name its own auto variable while that
    // is being initialised.
    auto canWin = [&](auto&& self, uint32_t board) -> bool {
        if (won[board] < 0) {
            bool w = std::popcount(board) == 1;
            // Testing !w first stops the search at the first winning jump. An empty board has no
            // jumps and stays lost.
            for (const Jump& j : kJumps())
                if (!w && possible(board, j)) w = self(self, play(board, j));
            won[board] = w;
        }
        return won[board] != 0;
    };
    for (uint32_t board = 0; board < kBoards; ++board)
        ASSERT_EQ(clSolver::mCanWin(board), canWin(canWin, board)) << "board " << board;
}

// From every starting hole, every position a game can reach, found by
// playing forward; a position is winnable when a one-peg position is
// reachable from it, settled by sweeping the reached positions until
// nothing changes. The solver answers the same for each, and what the
// assists show follows from it: a jump keeps a win possible exactly when
// it leads to a winnable position.
TEST(ClSolverCanWin, AgreesWithEveryPositionReachableFromEachStart) {
    for (int empty = 0; empty < 15; ++empty) {
        SCOPED_TRACE("start with hole " + std::to_string(empty) + " empty");
        std::vector<uint32_t> reached{0x7FFFu & ~(1u << empty)};
        std::vector<bool> seen(kBoards, false);
        seen[reached[0]] = true;
        // Indexed because the body appends to reached: growth may move the elements, and the size
        // must be read again on each pass.
        for (size_t i = 0; i < reached.size(); ++i)
            for (const Jump& j : ownMoves(reached[i])) {
                const uint32_t next = play(reached[i], j);
                if (!seen[next]) {
                    seen[next] = true;
                    reached.push_back(next);
                }
            }
        std::vector<bool> winnable(kBoards, false);
        for (const uint32_t board : reached) winnable[board] = std::popcount(board) == 1;
        // Boards are listed with more pegs first, so a board comes before those it leads to and
        // sees only what earlier sweeps marked. A win thus travels back one jump per sweep:
        // two-peg boards in the first, a winnable 14-peg start in the 13th, then one sweep without
        // change ends the loop.
        for (bool changed = true; changed;) {
            changed = false;
            for (const uint32_t board : reached) {
                if (winnable[board]) continue;
                for (const Jump& j : ownMoves(board))
                    if (winnable[play(board, j)]) {
                        winnable[board] = changed = true;
                        break;
                    }
            }
        }
        size_t won = 0;
        for (const uint32_t board : reached) {
            ASSERT_EQ(clSolver::mCanWin(board), winnable[board]) << "board " << board;
            won += winnable[board] ? 1 : 0;
        }
        // These bounds keep the comparison from passing on a trivial set: both winnable and lost
        // positions must occur.
        EXPECT_GT(reached.size(), 100u);
        EXPECT_GT(won, 0u);
        EXPECT_LT(won, reached.size());
    }
}

TEST(ClSolverWinningLine, ReplaysToOnePegOnEveryWinnableBoard) {
    const std::vector<Jump> start = clSolver::mWinningLine(clSolver::cSTART_BOARD);
    // Going from 14 pegs to one takes 13 jumps.
    EXPECT_EQ(start.size(), 13u);
    for (uint32_t board = 0; board < kBoards; ++board) {
        const std::vector<Jump> line = clSolver::mWinningLine(board);
        // An empty line has two meanings: the board cannot be won, or it already holds a single
        // peg.
        const bool needsJumps = clSolver::mCanWin(board) && std::popcount(board) > 1;
        ASSERT_EQ(!line.empty(), needsJumps) << "board " << board;
        if (line.empty()) continue;
        const std::optional<uint32_t> end = replay(board, fromTo(line));
        ASSERT_TRUE(end.has_value()) << "board " << board;
        ASSERT_EQ(std::popcount(*end), 1) << "board " << board;
    }
    EXPECT_TRUE(clSolver::mWinningLine(pegs({0, 14})).empty());
    EXPECT_TRUE(clSolver::mWinningLine(1u << 15 | clSolver::cSTART_BOARD).empty());
}

TEST(ClSolverCommandLine, SolveIsAnActionAndOtherOptionsAreStillChecked) {
    using Args = std::vector<std::string_view>;
    EXPECT_EQ(tj::parseCommandLine(Args{"--solve"}).action, tj::CommandLineResult::Action::Solve);
    EXPECT_EQ(tj::parseCommandLine(Args{"--headless", "--solve"}).action, tj::CommandLineResult::Action::Solve);
    // A bad value after --solve still fails the whole command line, and --help below wins over
    // --solve.
    EXPECT_EQ(tj::parseCommandLine(Args{"--solve", "--frames", "x"}).action, tj::CommandLineResult::Action::Fail);
    EXPECT_EQ(tj::parseCommandLine(Args{"--solve=1"}).action, tj::CommandLineResult::Action::Fail);
    EXPECT_EQ(tj::parseCommandLine(Args{"--solve", "--help"}).action, tj::CommandLineResult::Action::Help);
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ClSolverExe, SolvePrintsTheCountsAndAWinningLineOnce) {
    const tjtest::TempDir tmp;
    const fs::path& dir = tmp.path();
    const std::string outPath = (dir / "stdout.txt").string(), errPath = (dir / "stderr.txt").string();
    // argv takes pointers to writable characters, so the strings are named variables that outlive
    // the spawn call.
    std::string exe = TRIJUMP_EXE, flag = "--solve";
    char* argv[] = {exe.data(), flag.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are redirected in the child only; the test's own output stays where it
    // was.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // No display at all: --solve must not reach for a window.
    std::string noDisplay = "SDL_VIDEODRIVER=no-such-driver";
    // Placed ahead of the inherited variables, so a lookup that takes the first match finds this
    // value even if the name is set again later. The list must end with a null pointer.
    std::vector<char*> env{noDisplay.data()};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data());
    // Released before the assertion, which would return from the test on failure.
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "cannot start " << exe;
    int status = 0;
    // The child must have ended before its files are read, or the output could be incomplete.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string out = readAll(outPath), err = readAll(errPath);
    EXPECT_TRUE(err.empty()) << err;

    clSolver::stGameCounts expected;
    bruteForce(clSolver::cSTART_BOARD, expected);
    const std::string countsLine = "complete games: " + std::to_string(expected.pWon) + " won, " +
                                   std::to_string(expected.pLost) + " lost (" +
                                   std::to_string(expected.pWon + expected.pLost) + " in all)\n";
    const std::string linePrefix = "a winning line (from->to, hole ids):";
    // rfind with position 0 can match only at the start, so this is a prefix check.
    ASSERT_EQ(out.rfind("start: hole 4 empty, 14 pegs\n" + countsLine + linePrefix, 0), 0u) << out;
    // One newline each for the start, the counts and the winning line, so a second line of jumps
    // would fail here.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;

    // Cut after the prefix so that only the jumps remain; the pattern needs a space before each
    // pair.
    const std::string line = out.substr(out.find(linePrefix) + linePrefix.size());
    std::vector<std::pair<int, int>> jumps;
    const std::regex pair(R"( (\d+)->(\d+))");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), pair); it != std::sregex_iterator(); ++it)
        jumps.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    ASSERT_EQ(jumps.size(), 13u) << line;
    const std::optional<uint32_t> end = replay(clSolver::cSTART_BOARD, jumps);
    ASSERT_TRUE(end.has_value()) << line;
    EXPECT_EQ(std::popcount(*end), 1) << line;
}

}  // namespace
