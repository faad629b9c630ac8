#pragma once
// The puzzle: the board and its jump rules, the selection protocol the holes
// call when they are touched, and the per-frame driver that animates an
// accepted jump, applies it, judges the board and reports the end of the
// game to the game manager. A scene script on the object made from the
// template "Engine", one per game.
//
// The board is a 5 x 9 grid with the triangle in doubled columns: line n
// holds n + 1 holes two columns apart, centred on column 4. Cells: 0 a hole
// without a peg, 1 a hole with a peg, 9 no hole.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "util/clSolver.h"

class clSelector;

class clEngine : public tj::Script {
public:
    static constexpr int cNUMBER_MATRIX_LINES = 5;
    static constexpr int cNUMBER_MATRIX_COLUMNS = 9;
    static constexpr int cNUMBER_OF_SELECTORS = 15;

    static constexpr int32_t cCELL_EMPTY = 0;
    static constexpr int32_t cCELL_FULL = 1;
    static constexpr int32_t cCELL_NONE = 9;
    // Pegs on the board when a game starts: every hole but one.
    static constexpr int32_t cSTART_BALL_COUNT = cNUMBER_OF_SELECTORS - 1;

    using tGrid = std::array<std::array<int32_t, cNUMBER_MATRIX_COLUMNS>, cNUMBER_MATRIX_LINES>;

    struct stCell {
        int32_t pLin = 0;
        int32_t pCol = 0;
        constexpr stCell() = default;
        constexpr stCell(int32_t aLin, int32_t aCol) : pLin(aLin), pCol(aCol) {}
        friend bool operator==(const stCell&, const stCell&) = default;
    };

    // A chosen hole. pTargets and pJumpOver run in parallel: entry k of
    // pJumpOver is the cell jumped when the peg moves to entry k of pTargets.
    struct stSelection {
        int32_t pID = -1;
        int32_t pLin = -1;
        int32_t pCol = -1;
        std::vector<stCell> pTargets;
        std::vector<stCell> pJumpOver;
        stSelection() = default;
        stSelection(int32_t aID, int32_t aLin, int32_t aCol) : pID(aID), pLin(aLin), pCol(aCol) {}
        // A fresh selection in place: the lists keep their storage, so a
        // turn allocates nothing.
        void mSet(int32_t aID, int32_t aLin, int32_t aCol) {
            pID = aID;
            pLin = aLin;
            pCol = aCol;
            pTargets.clear();
            pJumpOver.clear();
        }
    };

    enum class enPrgCtrl { Null = 0, Initialize = 1, Process = 2, Victory = 3, GameOver = 4 };
    enum class enProcess { Null = 0, GetSource = 1, GetTarget = 2, DoMove = 3, EvaluateAction = 4 };
    enum class enMoveCtrl { Null = 0, Animation = 1, Finalize = 2 };

    struct stMove {
        float pTime = 0.0f;
        enMoveCtrl pCtrl = enMoveCtrl::Null;
        glm::vec3 pSourcePos{0.0f};  // zero while the jump is not yet set up
        glm::vec3 pTargetPos{0.0f};
    };

    // The hole table: a hole's id is its index here and in pSelectors.
    static const std::array<stCell, cNUMBER_OF_SELECTORS> cSEL_MATRIX;

    // The layout is drawn for this share of the design aspect; less on a
    // notched phone.
    static constexpr float cLAYOUT_ASPECT = 0.57f;
    static constexpr float cLAYOUT_ASPECT_NOTCH = 0.47f;
    // A jump lasts 1 / cMOVE_SPEED seconds.
    static constexpr float cMOVE_SPEED = 4.0f;
    // The flying peg is drawn in front of the board.
    static constexpr float cMOVE_DEPTH = -0.1f;

    tGrid cGAMEBOARD{};
    bool pEnabled = false;
    float pDeltaTime = 0.0f;
    enPrgCtrl pPrgCtrl = enPrgCtrl::Null;
    enProcess pProcess = enProcess::Null;
    tj::Camera* pCamera = nullptr;
    tGrid pGameBoard{};
    stSelection pSource{-1, -1, -1};
    stSelection pTarget{-1, -1, -1};
    stMove pMove;
    std::vector<stCell> pAvailableSources;
    int32_t pBallCount = 0;
    std::array<clSelector*, cNUMBER_OF_SELECTORS> pSelectors{};  // template data, by id
    tj::SceneObject* pGrid = nullptr;                           // template data

    // Assists (clGameData::pAssists). The jumps made this game, oldest
    // first, to be taken back; undos and a hint asked while the board is
    // busy (a jump in flight, a refusal showing) wait until it takes input
    // again, and are dropped when the game ends.
    std::vector<clSolver::stJump> pHistory;
    int32_t pUndoPending = 0;
    bool pHintPending = false;
    // The last hint given: pSerial counts them; pFound is false when no
    // jump keeps a win possible.
    struct stHint {
        int32_t pSerial = 0;
        bool pFound = false;
        clSolver::stJump pJump{-1, -1, -1};
    };
    stHint pHint;
    // Seconds a hinted peg and its target flash.
    static constexpr float cHINT_FLASH_TIME = 1.6f;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;

    // Board and rules.
    void mInitiate();
    void mGetAvailableMoves();
    bool mIsSourceValid();
    bool mIsSelectionValid(int aID, int aLin, int aCol);
    void mUnSelector(int aID, int aLin, int aCol);

    // Turn processing.
    void mSetInput(bool aEnabled);
    void mAllowInput();
    void mEnabled(bool aEnabled, bool aInput);
    void mShowParticlesSource(bool aEnabled);
    void mShowParticlesTarget(bool aEnabled);
    void mProcess();
    // The won board's celebration, thrown from the hole of the last peg
    // (nothing when more than one peg or none is left).
    void mCelebrateLastPeg();
    // Fits the board's spread to the screen's width: at the start, and
    // again when the screen changes size.
    void mSetScreenPositions();

    // The board as the solver reads it: bit id set for a hole with a peg.
    uint32_t mBoardMask() const;
    // Whether the pegs on the board can still be brought down to one.
    bool mCanStillWin() const { return clSolver::mCanWin(mBoardMask()); }
    // The board waits for the player: a game in play, no jump in flight,
    // no refusal showing.
    bool mTakesInput() const;
    // Take back the last jump, or show one jump that keeps a win possible:
    // at once when the board takes input, else as soon as it does.
    void mRequestUndo();
    void mRequestHint();

private:
    // The jump table, scanned in this order everywhere.
    struct stJump {
        stCell pTarget;   // offset of the landing cell
        stCell pOver;     // offset of the jumped cell
    };
    static const std::array<stJump, 6> cJUMPS;

    // The template's layout, taken at the first fitting.
    struct stLayout {
        bool pTaken = false;
        std::array<float, cNUMBER_OF_SELECTORS> pHoleX{};
        float pGridScaleX = 1.0f;
    };
    stLayout pLayout;

    bool mIsJumpPossible(int aLin, int aCol, const stJump& aJump) const;
    int32_t mCell(const stCell& aCell) const;
    // The first hole (by id) at the cell, or -1.
    static int mSelectorAt(const stCell& aCell);
    clSelector* mSelector(int aID) const;
    void mDoMoveAnimation();
    void mDoMoveFinalize();
    void mEvaluateAction();
    void mUndo();
    void mShowHint();
    void mStopHint();
    // Marks the pegs (while one is chosen) or the targets of the chosen peg
    // that keep a win possible, when that assist is on; clears them else.
    void mShowWinMarks();
    // Runs the undos and hint that wait, once the board takes input.
    void mRunPending();
};

inline const std::array<clEngine::stCell, clEngine::cNUMBER_OF_SELECTORS> clEngine::cSEL_MATRIX = {{
    {0, 4},
    {1, 3}, {1, 5},
    {2, 2}, {2, 4}, {2, 6},
    {3, 1}, {3, 3}, {3, 5}, {3, 7},
    {4, 0}, {4, 2}, {4, 4}, {4, 6}, {4, 8},
}};
