/*
 * Runs the peg solitaire on a triangle of fifteen holes: it keeps the board as a grid of cells,
 * judges touches, plays jumps and decides win or loss. Touches enter through mIsSelectionValid,
 * first for a peg and then for a landing hole; each frame onUpdate carries an accepted jump
 * through animation, board change and evaluation, which opens the next turn or ends the game. Undo
 * and hint requests are only noted, and run once the board takes input again. The grid, the peg
 * count, the jump history and the holes' pieces describe one position and must change together.
 */
#include "core/clEngine.h"

#include "audio/clSoundManager.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "flow/clMenuCamera.h"
#include "persistence/clPlayerRecords.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace {

// 1 is a peg, 0 the empty hole, 9 no hole. Lines are staggered, so neighbours on one line are two
// columns apart. Ids count the holes line by line: 0 at the top, 10 to 14 along the bottom.
constexpr clEngine::tGrid cBOARD_TEMPLATE = {{
    {9, 9, 9, 9, 1, 9, 9, 9, 9},
    {9, 9, 9, 1, 9, 1, 9, 9, 9},
    {9, 9, 1, 9, 0, 9, 1, 9, 9},
    {9, 1, 9, 1, 9, 1, 9, 1, 9},
    {1, 9, 1, 9, 1, 9, 1, 9, 1},
}};

// The hole left empty at the start: line 2, column 4.
constexpr int cSTART_EMPTY_ID = 4;

// Holes off the centre column, left half then right half; the centre
// column (0, 4, 12) keeps its place whatever the screen.
constexpr std::array<int, 12> cLAYOUT_ORDER = {1, 3, 6, 7, 10, 11, 2, 5, 8, 9, 13, 14};

// The piece set the player chose in the options (set 0 is the marbles, set 1
// the wooden pegs), or the one drawn when the choice is left to chance.
int chosenPieceSet(int aDrawn) {
    // Without player records the choice counts as Random, so the drawn set is used.
    const clPlayerRecords* records = clGameRefs::pPlayerRecords.get();
    switch (records ? records->settings().pieceSet : clPlayerRecords::enPieceSet::Random) {
        case clPlayerRecords::enPieceSet::Marble: return 0;
        case clPlayerRecords::enPieceSet::Wood: return 1;
        case clPlayerRecords::enPieceSet::Random: break;
    }
    return aDrawn;
}

}  // namespace

const std::array<clEngine::stJump, 6> clEngine::cJUMPS = {{
    {{0, -4}, {0, -2}},    // left
    {{0, 4}, {0, 2}},      // right
    {{-2, 2}, {-1, 1}},    // up and right
    {{-2, -2}, {-1, -1}},  // up and left
    {{2, 2}, {1, 1}},      // down and right
    {{2, -2}, {1, -1}},    // down and left
}};

// --- creation and start ------------------------------------------------------

void clEngine::onCreate() {
    cGAMEBOARD = cBOARD_TEMPLATE;
    // The layout follows the menu camera, which spans the whole screen. A
    // scene without one (tools, tests) falls back to the game camera.
    if (clGameRefs::pMenuCamera && clGameRefs::pMenuCamera->pObject)
        pCamera = clGameRefs::pMenuCamera->pObject->getComponent<tj::Camera>();
    if (!pCamera) pCamera = tj::Camera::main();
    // Room for the most a board can hold (six jumps from a hole, fifteen
    // pegs), so no turn grows these lists.
    for (stSelection* s : {&pSource, &pTarget}) {
        s->pTargets.reserve(6);
        s->pJumpOver.reserve(6);
    }
    pAvailableSources.reserve(cNUMBER_OF_SELECTORS);
    pHistory.reserve(cSTART_BALL_COUNT);
}

// The board is set up before it is fitted to the screen. The first update then only turns input
// on; turns and waiting requests are processed from the second one.
void clEngine::onStart() {
    mInitiate();
    mSetScreenPositions();
    pPrgCtrl = enPrgCtrl::Initialize;
    pEnabled = true;
}

void clEngine::onUpdate() {
    if (!pEnabled || clGameData::pPaused) return;
    pDeltaTime = world().time().deltaTime;
    if (pPrgCtrl == enPrgCtrl::Process) {
        // Requests come after the turn step, so an undo or hint asked for during a jump runs in
        // the same frame in which the evaluation opens the next turn.
        mProcess();
        mRunPending();
    } else if (pPrgCtrl == enPrgCtrl::Initialize) {
        mSetInput(true);
        pPrgCtrl = enPrgCtrl::Process;
    }
}

// --- board and rules ---------------------------------------------------------

void clEngine::mInitiate() {
    // The set is drawn even when the player chose one, so that a chosen set
    // leaves the rest of the game's random sequence as it was.
    const int drawn = world().random().range(0, 2);
    const int setIdx = chosenPieceSet(drawn);
    pBallCount = cSTART_BALL_COUNT;
    pAvailableSources.clear();
    pSource.mSet(-1, -1, -1);
    pTarget.mSet(-1, -1, -1);
    // Play changes the copy; the template stays whole for the next start.
    pGameBoard = cGAMEBOARD;
    // Every hole is first set up with a piece, its id and its cell, the starting gap included; the
    // gap's piece is taken away below. The cells already have it empty, so the scan in between
    // finds holes 11 and 13 as the only sources.
    for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
        if (clSelector* s = mSelector(id)) s->mInitiate(setIdx, id, true, cSEL_MATRIX[id].pLin, cSEL_MATRIX[id].pCol);
    mGetAvailableMoves();
    mShowParticlesSource(true);
    if (clSelector* s = mSelector(cSTART_EMPTY_ID)) s->mInitiate(false);
    // Set before the win marks are drawn, as mShowWinMarks marks nothing outside the two choosing
    // states.
    pProcess = enProcess::GetSource;
    pHistory.clear();
    mShowWinMarks();
}

// Outside the grid counts as no hole, so a bad cell, such as the -1, -1 of a cleared selection, is
// neither full nor empty and fails the rule tests.
int32_t clEngine::mCell(const stCell& aCell) const {
    if (aCell.pLin < 0 || aCell.pLin >= cNUMBER_MATRIX_LINES || aCell.pCol < 0 || aCell.pCol >= cNUMBER_MATRIX_COLUMNS)
        return cCELL_NONE;
    return pGameBoard[aCell.pLin][aCell.pCol];
}

bool clEngine::mIsJumpPossible(int aLin, int aCol, const stJump& aJump) const {
    const stCell target(aLin + aJump.pTarget.pLin, aCol + aJump.pTarget.pCol);
    const stCell over(aLin + aJump.pOver.pLin, aCol + aJump.pOver.pCol);
    // The landing cell bounds the jumped one, so one bound test covers both.
    if (target.pLin < 0 || target.pLin >= cNUMBER_MATRIX_LINES || target.pCol < 0 ||
        target.pCol >= cNUMBER_MATRIX_COLUMNS)
        return false;
    return mCell(target) == cCELL_EMPTY && mCell(over) == cCELL_FULL;
}

// Lists one entry per possible jump, not per peg: a peg with two jumps is in it twice. That does
// no harm where the list is used, to light up sources and to see whether a move is left.
void clEngine::mGetAvailableMoves() {
    pAvailableSources.clear();
    for (int lin = 0; lin < cNUMBER_MATRIX_LINES; ++lin)
        for (int col = 0; col < cNUMBER_MATRIX_COLUMNS; ++col) {
            if (pGameBoard[lin][col] != cCELL_FULL) continue;
            for (const stJump& jump : cJUMPS)
                if (mIsJumpPossible(lin, col, jump)) pAvailableSources.emplace_back(lin, col);
        }
}

// Fills the chosen peg's landing and jumped cells as it tests them. Both lists grow together, so
// entry k of one belongs to entry k of the other; mIsSelectionValid finds the jumped peg by that
// index.
bool clEngine::mIsSourceValid() {
    const int lin = pSource.pLin;
    const int col = pSource.pCol;
    if (mCell(stCell(lin, col)) != cCELL_FULL) return false;
    for (const stJump& jump : cJUMPS) {
        if (!mIsJumpPossible(lin, col, jump)) continue;
        pSource.pTargets.emplace_back(lin + jump.pTarget.pLin, col + jump.pTarget.pCol);
        pSource.pJumpOver.emplace_back(lin + jump.pOver.pLin, col + jump.pOver.pCol);
    }
    return !pSource.pTargets.empty();
}

// Input goes off at once and comes back here only when a source is accepted. An accepted target
// leaves it off until mEvaluateAction opens the next turn; a refusal leaves it off for mAllowInput
// to restore. A refused target keeps the source chosen, so the player can try another hole.
bool clEngine::mIsSelectionValid(int aID, int aLin, int aCol) {
    mSetInput(false);
    switch (pProcess) {
        case enProcess::GetSource:
            pSource.mSet(aID, aLin, aCol);
            if (mIsSourceValid()) {
                pProcess = enProcess::GetTarget;
                mShowParticlesSource(false);
                mShowParticlesTarget(true);
                mShowWinMarks();
                mSetInput(true);
                return true;
            }
            pSource.mSet(-1, -1, -1);
            return false;
        case enProcess::GetTarget: {
            pTarget.mSet(aID, aLin, aCol);
            const stCell touched(aLin, aCol);
            for (size_t k = 0; k < pSource.pTargets.size(); ++k) {
                if (pSource.pTargets[k] != touched) continue;
                pTarget.pJumpOver.push_back(pSource.pJumpOver[k]);
                pMove.pCtrl = enMoveCtrl::Animation;
                pProcess = enProcess::DoMove;
                mShowWinMarks();
                mStopHint();
                return true;
            }
            pTarget.mSet(-1, -1, -1);
            return false;
        }
        default:
            return false;
    }
}

// Only the chosen peg can be put down; other ids or cells are ignored. The board has not changed
// since the last scan, so the list of sources still holds and is shown again without a new one.
void clEngine::mUnSelector(int aID, int aLin, int aCol) {
    if (aID != pSource.pID || aLin != pSource.pLin || aCol != pSource.pCol) return;
    pProcess = enProcess::GetSource;
    pSource.mSet(-1, -1, -1);
    mShowParticlesTarget(false);
    mShowParticlesSource(true);
    mShowWinMarks();
}

// --- turn processing ---------------------------------------------------------

void clEngine::mSetInput(bool aEnabled) {
    for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
        if (clSelector* s = mSelector(id)) s->mEnabled(aEnabled);
}

void clEngine::mAllowInput() { mSetInput(true); }

// The two switches are separate: the first halts turn processing, the second the holes' input.
// Undo and hint requests wait while either is off.
void clEngine::mEnabled(bool aEnabled, bool aInput) {
    pEnabled = aEnabled;
    mSetInput(aInput);
}

void clEngine::mShowParticlesSource(bool aEnabled) {
    if (!aEnabled) {
        for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
            if (clSelector* s = mSelector(id)) s->mHideParticles();
        return;
    }
    for (const stCell& cell : pAvailableSources)
        if (clSelector* s = mSelector(mSelectorAt(cell))) s->mShowParticles();
}

void clEngine::mShowParticlesTarget(bool aEnabled) {
    if (!aEnabled) {
        for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
            if (clSelector* s = mSelector(id)) s->mHideParticles();
        return;
    }
    for (const stCell& cell : pSource.pTargets)
        for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
            if (cSEL_MATRIX[id] == cell)
                if (clSelector* s = mSelector(id)) s->mShowParticles();
}

void clEngine::mProcess() {
    if (pProcess == enProcess::DoMove) {
        if (pMove.pCtrl == enMoveCtrl::Animation)
            mDoMoveAnimation();
        else if (pMove.pCtrl == enMoveCtrl::Finalize)
            mDoMoveFinalize();
    } else if (pProcess == enProcess::EvaluateAction) {
        mEvaluateAction();
    }
}

// Slides the source hole's own piece to the target. The share of the way is time times speed, so
// it arrives after 1 / cMOVE_SPEED seconds; the clamp keeps a long frame from overshooting.
// Finalizing waits for the next frame.
void clEngine::mDoMoveAnimation() {
    clSelector* source = mSelector(pSource.pID);
    clSelector* target = mSelector(pTarget.pID);
    if (!source || !target) return;
    pMove.pTime += world().time().deltaTime;
    const glm::vec3 d = pMove.pSourcePos;
    // A start position of nearly zero length means the jump has not begun: the end points are
    // taken once, on its first frame. mSetScreenPositions uses the same test to know whether there
    // are end points to shift.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
        source->mRotationStop();
        const glm::vec3 from = source->mGetPiecePosition();
        const glm::vec3 to = target->mGetPiecePosition();
        pMove.pSourcePos = glm::vec3(from.x, from.y, cMOVE_DEPTH);
        pMove.pTargetPos = glm::vec3(to.x, to.y, cMOVE_DEPTH);
    }
    const float u = pMove.pTime * cMOVE_SPEED;
    const float s = glm::clamp(u, 0.0f, 1.0f);
    source->mSetPiecePosition(pMove.pSourcePos + (pMove.pTargetPos - pMove.pSourcePos) * s);
    if (u >= 1.0f) pMove.pCtrl = enMoveCtrl::Finalize;
}

void clEngine::mDoMoveFinalize() {
    clSelector* source = mSelector(pSource.pID);
    clSelector* target = mSelector(pTarget.pID);
    if (!source || !target || pTarget.pJumpOver.empty()) return;
    // The piece that slid belongs to the source hole, so it goes back there before being emptied;
    // the target shows its own piece. This needs pMove, which is cleared only further down.
    source->mSetPiecePosition(glm::vec3(pMove.pSourcePos.x, pMove.pSourcePos.y, 0.0f));
    const stCell over = pTarget.pJumpOver[0];
    const int jumpedID = mSelectorAt(over);
    clSelector* jumped = mSelector(jumpedID);
    pHistory.push_back({pSource.pID, jumpedID, pTarget.pID});

    pGameBoard[pSource.pLin][pSource.pCol] = cCELL_EMPTY;
    pGameBoard[over.pLin][over.pCol] = cCELL_EMPTY;
    pGameBoard[pTarget.pLin][pTarget.pCol] = cCELL_FULL;

    source->mInitiate(false);
    if (jumped) {
        jumped->mInitiate(false);
        jumped->mEatParticles();
    }
    target->mInitiate(true);

    mShowParticlesSource(false);
    mShowParticlesTarget(false);
    pMove = stMove{};
    // The win is judged by this count alone, so it must match the full cells: one less for each
    // jump, one more for each undo.
    pBallCount -= 1;
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(clGameDefs::cSOUND_SELECT_MOVE);
    pProcess = enProcess::EvaluateAction;
}

// Finds the last peg by scanning the board, not by the count, and does nothing when there is no
// peg or more than one.
void clEngine::mCelebrateLastPeg() {
    int last = -1;
    for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id) {
        const stCell& cell = cSEL_MATRIX[static_cast<size_t>(id)];
        if (mCell(cell) != cCELL_FULL) continue;
        if (last >= 0) return;
        last = id;
    }
    if (clSelector* s = last >= 0 ? mSelector(last) : nullptr) s->mVictoryParticles();
}

void clEngine::mEvaluateAction() {
    // One peg left wins even though it cannot jump: judged before the scan.
    if (pBallCount == 1) {
        if (clGameManager* manager = clGameRefs::pGameManager.get()) manager->mEventPlayerVictory();
        // From here onUpdate does nothing more: no turn goes on, and an undo or hint asked for now
        // stays waiting.
        pPrgCtrl = enPrgCtrl::Null;
        return;
    }
    mGetAvailableMoves();
    pSource.mSet(-1, -1, -1);
    pTarget.mSet(-1, -1, -1);
    if (!pAvailableSources.empty()) {
        pProcess = enProcess::GetSource;
        mShowParticlesSource(true);
        mShowWinMarks();
        mSetInput(true);
        return;
    }
    if (clGameManager* manager = clGameRefs::pGameManager.get()) manager->mEventPlayerGameOver();
    pPrgCtrl = enPrgCtrl::Null;
}

// Stretches the board sideways to the camera's aspect; heights stay. Each x is the template's x
// times s / k: with s twice k, a hole at x = 3 goes to 6. Calling it again does not add up, as the
// template's values are taken only once.
void clEngine::mSetScreenPositions() {
    // Without a camera there is no screen to fit: the template's layout stays.
    if (!pCamera) return;
    // Always measured from the template's layout, so that fitting again at
    // another size lands where a game started at that size would.
    if (!pLayout.pTaken) {
        for (int id : cLAYOUT_ORDER)
            if (clSelector* hole = mSelector(id))
                pLayout.pHoleX[static_cast<size_t>(id)] = hole->object().transform().position().x;
        if (pGrid) pLayout.pGridScaleX = pGrid->transform().localScale.x;
        pLayout.pTaken = true;
    }
    const float s = pCamera->aspect() / clGameDefs::cASPECT_RATIO;
    const float k = clMenuCamera::isIphoneX ? cLAYOUT_ASPECT_NOTCH : cLAYOUT_ASPECT;
    for (int id : cLAYOUT_ORDER) {
        clSelector* hole = mSelector(id);
        if (!hole) continue;
        glm::vec3 p = hole->object().transform().position();
        const float was = p.x;
        p.x = s * pLayout.pHoleX[static_cast<size_t>(id)] / k;
        hole->mSetPosition(p);
        const float shift = p.x - was;
        // A jump in flight goes on between the holes' new places.
        if (pProcess == enProcess::DoMove && glm::dot(pMove.pSourcePos, pMove.pSourcePos) >= 1e-10f) {
            if (id == pSource.pID) pMove.pSourcePos.x += shift;
            if (id == pTarget.pID) pMove.pTargetPos.x += shift;
        }
    }
    if (pGrid) {
        glm::vec3& scale = pGrid->transform().localScale;
        scale = glm::vec3(s * pLayout.pGridScaleX / k, 1.0f, 1.0f);
    }
}

// --- assists -----------------------------------------------------------------

uint32_t clEngine::mBoardMask() const {
    uint32_t bits = 0;
    for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
        if (mCell(cSEL_MATRIX[static_cast<size_t>(id)]) == cCELL_FULL) bits |= 1u << id;
    return bits;
}

bool clEngine::mTakesInput() const {
    if (!pEnabled || pPrgCtrl != enPrgCtrl::Process) return false;
    if (pProcess != enProcess::GetSource && pProcess != enProcess::GetTarget) return false;
    // A refusal turns every hole's input off until its feedback ends.
    for (const clSelector* s : pSelectors)
        if (s && !s->pEnabled) return false;
    return true;
}

// Requests are counted, so two during one jump take back that jump and the one before it.
void clEngine::mRequestUndo() {
    ++pUndoPending;
    if (pPrgCtrl == enPrgCtrl::Process) mRunPending();
}

void clEngine::mRequestHint() {
    pHintPending = true;
    if (pPrgCtrl == enPrgCtrl::Process) mRunPending();
}

// Undos run before the hint, so the hint fits the position they leave. Undos beyond the history do
// nothing but are still used up.
void clEngine::mRunPending() {
    if (!mTakesInput()) return;
    // Never more undos than jumps made: the start position stays.
    for (; pUndoPending > 0; --pUndoPending) mUndo();
    if (pHintPending) {
        pHintPending = false;
        mShowHint();
    }
}

// Plays the last jump backwards. After 11 over 7 to 4, holes 11 and 7 are filled again, 4 is
// emptied, and the count goes from 13 to 14. The scan must follow the cell changes and precede the
// source particles, which are shown from its list.
void clEngine::mUndo() {
    if (pHistory.empty()) return;
    // A chosen peg is put down first, still.
    if (pProcess == enProcess::GetTarget)
        if (clSelector* s = mSelector(pSource.pID)) {
            s->mRotationStop();
            s->mInitiate(true);
        }
    const clSolver::stJump jump = pHistory.back();
    pHistory.pop_back();
    mStopHint();
    const auto put = [this](int aID, bool aFull) {
        const stCell cell = cSEL_MATRIX[static_cast<size_t>(aID)];
        pGameBoard[static_cast<size_t>(cell.pLin)][static_cast<size_t>(cell.pCol)] = aFull ? cCELL_FULL : cCELL_EMPTY;
        if (clSelector* s = mSelector(aID)) s->mInitiate(aFull);
    };
    put(jump.pFrom, true);
    put(jump.pOver, true);
    put(jump.pTo, false);
    pBallCount += 1;
    pSource.mSet(-1, -1, -1);
    pTarget.mSet(-1, -1, -1);
    mShowParticlesSource(false);
    mGetAvailableMoves();
    pProcess = enProcess::GetSource;
    mShowParticlesSource(true);
    mShowWinMarks();
    mSetInput(true);
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(clGameDefs::cSOUND_SELECT_OFF);
}

// Takes the first jump after which the solver can still win, unless the chosen peg has one of its
// own. The serial goes up even when nothing is found, so each request leaves a distinguishable
// result.
void clEngine::mShowHint() {
    const uint32_t board = mBoardMask();
    stHint hint;
    hint.pSerial = pHint.pSerial + 1;
    // The chosen peg's own winning jump first, if it has one.
    for (const clSolver::stJump& jump : clSolver::mMoves(board)) {
        if (!clSolver::mCanWin(clSolver::mAfter(board, jump))) continue;
        const bool chosen = pProcess == enProcess::GetTarget && jump.pFrom == pSource.pID;
        if (!hint.pFound || chosen) {
            hint.pFound = true;
            hint.pJump = jump;
        }
        if (chosen) break;
    }
    pHint = hint;
    if (!hint.pFound) return;
    for (const int id : {hint.pJump.pFrom, hint.pJump.pTo})
        if (clSelector* s = mSelector(id)) s->mFlashHint(cHINT_FLASH_TIME);
}

void clEngine::mStopHint() {
    for (clSelector* s : pSelectors)
        if (s) s->mFlashHint(0.0f);
}

// While a peg is being chosen, marks those with a jump that keeps the win possible; once one is
// chosen, marks only its winning landing holes. In other states, or with the assist off, nothing
// is marked, so the same call also clears old marks.
void clEngine::mShowWinMarks() {
    std::array<bool, cNUMBER_OF_SELECTORS> marked{};
    const bool choosing = pProcess == enProcess::GetSource || pProcess == enProcess::GetTarget;
    if (clGameData::pAssists.pSolvable && choosing) {
        const uint32_t board = mBoardMask();
        for (const clSolver::stJump& jump : clSolver::mMoves(board)) {
            if (!clSolver::mCanWin(clSolver::mAfter(board, jump))) continue;
            if (pProcess == enProcess::GetSource)
                marked[static_cast<size_t>(jump.pFrom)] = true;
            else if (jump.pFrom == pSource.pID)
                marked[static_cast<size_t>(jump.pTo)] = true;
        }
    }
    for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
        if (clSelector* s = mSelector(id)) s->mShowWinMark(marked[static_cast<size_t>(id)]);
}

// --- helpers -----------------------------------------------------------------

int clEngine::mSelectorAt(const stCell& aCell) {
    for (int id = 0; id < cNUMBER_OF_SELECTORS; ++id)
        if (cSEL_MATRIX[id] == aCell) return id;
    return -1;
}

// Null for an id out of range, such as the -1 of a cleared selection or of mSelectorAt, and for a
// slot without a hole; callers test for it.
clSelector* clEngine::mSelector(int aID) const {
    if (aID < 0 || aID >= cNUMBER_OF_SELECTORS) return nullptr;
    return pSelectors[static_cast<size_t>(aID)];
}

void clEngine::onDestroy() { mReleaseHolder(clGameRefs::pEngine, object()); }
