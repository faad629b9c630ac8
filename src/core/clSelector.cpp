/*
 * Runs one hole of the board: it shows the hole's look, turns a press into a question to the
 * engine and plays the answer as sound, look and movement. The engine sets the cell and its peg
 * through mInitiate, which redraws the hole. Each update reads input first and then advances the
 * refusal timer, the swing and the hint flash. A press ends in mOnTouchDown, where the hole is let
 * go, accepted or refused; after a refusal, mFadeSelection restores the idle look and hands input
 * back to the engine.
 */
#include "core/clSelector.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "audio/clSoundManager.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clPlayfield.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {

// Null while the registry holds no engine, so callers must test it.
clEngine* engine() { return clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr; }

void playSound(int aID) {
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(aID);
}

// Where removal effects go: the playfield's particles folder, so that a
// teardown clears them; the scene root when there is no playfield.
tj::SceneObject* particlesFolder() {
    const clPlayfield* playfield = clGameRefs::pPlayfield ? clGameRefs::pPlayfield->pScript : nullptr;
    if (!playfield || !playfield->pFolder.pParticles) return nullptr;
    return &playfield->pFolder.pParticles->object();
}

}  // namespace

// --- creation and start ------------------------------------------------------

void clSelector::onCreate() { pTransform = &transform(); }

void clSelector::onStart() {
    pWarmParticles = true;
    mSetParticle(0, true);
    mSetParticle(1, true);
    // The engine has already chosen the set (it initialises every hole in
    // its own start, which runs first).
    if (const stPieceSet* set = mPieceSet(); set && set->pParent) set->pParent->setActive(true);
    pControl.pType = world().input().deviceType == tj::DeviceType::Desktop ? enControlType::Mouse : enControlType::Touch;
    pControl.pState = enControlState::Null;
    pCollider = object().getComponent<tj::Collider2D>();
    // Has to follow the collider lookup: mSetCollider skips a null pointer, and the collider would
    // stay as the template left it.
    mEnabled(false);
}

// The selection's fade counts the last frame time it saw while the game is
// paused, so it then needs every frame.
double clSelector::dueIn() const {
    if (pWarmParticles) return 0.0;
    if (!pSelectionFade) return tj::kNeverDue;
    // The same goes for input being off: onUpdate then leaves pDeltaTime alone, so each update
    // adds the stored value and the end can't be given in seconds.
    if (!pEnabled || clGameData::pPaused) return 0.0;
    return world().time().realSecondsFor(static_cast<double>(cSELECTION_FADE_TIME - pSelectionTime));
}

void clSelector::onUpdate() {
    if (pWarmParticles) {
        mSetParticle(0, false);
        mSetParticle(1, false);
        // A glow that mShowParticles lit before this first update has just been put out with the
        // warm-up; pSourceHighlight remembers it and brings it back.
        if (pSourceHighlight) mSetParticle(0, true);
        pWarmParticles = false;
    }
    if (pEnabled && !clGameData::pPaused) {
        // Stored before the input is read, because a refused press starts a timer that counts with
        // this value.
        pDeltaTime = world().time().deltaTime;
        mInput();
    }
    // Feedback runs on while input is off or the game is paused.
    mFadeSelection();
    mFXSelection();
    mFXHint();
}

// --- called by the engine ----------------------------------------------------

void clSelector::mInitiate(int aSetIdx, int aID, bool aFull, int aLin, int aCol) {
    pSetIDX = aSetIdx;
    pID = aID;
    pLin = aLin;
    pCol = aCol;
    pState = aFull ? enSelectorState::Full : enSelectorState::Empty;
    pSelected = false;
    // Comes last, since the look is chosen from the set and state stored above.
    mSetSelector();
}

// Gives the hole a new cell and state but keeps its set and id, so the full form has to run first.
void clSelector::mInitiate(bool aFull, int aLin, int aCol) {
    pLin = aLin;
    pCol = aCol;
    pState = aFull ? enSelectorState::Full : enSelectorState::Empty;
    pSelected = false;
    mSetSelector();
}

// Changes only whether a peg is here; set, id and cell stay. Any selection is dropped.
void clSelector::mInitiate(bool aFull) {
    pState = aFull ? enSelectorState::Full : enSelectorState::Empty;
    pSelected = false;
    mSetSelector();
}

// Works both gates of a press: the flag that onUpdate and mKeyPress test, and the collider that
// mPointInArea has to hit.
void clSelector::mEnabled(bool aEnabled) {
    pEnabled = aEnabled;
    mSetCollider(aEnabled);
}

void clSelector::mShowParticles() {
    if (pState == enSelectorState::Empty) {
        mSetParticle(1, true);
    } else if (pState == enSelectorState::Full) {
        // A peg that can move glows softly too.
        pSourceHighlight = true;
        mSetParticle(0, true);
    }
}

void clSelector::mHideParticles() {
    pSourceHighlight = false;
    mSetParticle(0, false);
    mSetParticle(1, false);
}

void clSelector::mEatParticles() { mPlayEffect(clGameDefs::cPARTICLE_PIECE_EAT); }

void clSelector::mVictoryParticles() { mPlayEffect(clGameDefs::cPARTICLE_VICTORY); }

// The effect name completes the template path, so "Eat" loads "Particles/PAR_Eat". A missing
// template just means no effect.
void clSelector::mPlayEffect(const std::string& aEffect) {
    tj::Resources& resources = world().resources();
    const tj::Template* effect = resources.load(clGameDefs::cPREFAB_PARTICLE_PATH + aEffect);
    if (!effect) return;
    resources.instantiate(*effect, object().transform().position(), particlesFolder());
}

glm::vec3 clSelector::mGetPiecePosition() const {
    const tj::Transform* piece = mMovePiece();
    // With no moving piece for the current set, the hole's own position stands in.
    return piece ? piece->position() : object().transform().position();
}

void clSelector::mSetPiecePosition(const glm::vec3& aPosition) {
    if (tj::Transform* piece = mMovePiece()) piece->setPosition(aPosition);
}

void clSelector::mRotationStop() {
    if (pTransform) pTransform->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    pRotation.pEnabled = false;
}

void clSelector::mShowWinMark(bool aShown) {
    if (pWinMark) pWinMark->setActive(aShown);
}

void clSelector::mFlashHint(float aSeconds) {
    pHintTime = aSeconds;
    pHintElapsed = 0.0f;
    // Applied at once instead of at the next update. A time of zero therefore puts the flash out
    // immediately.
    mFXHint();
}

// --- own operations ----------------------------------------------------------

void clSelector::mSetCollider(bool aEnabled) {
    if (pCollider) pCollider->enabled = aEnabled;
}

void clSelector::mSetPosition(const glm::vec3& aPosition) {
    if (pTransform) pTransform->setPosition(aPosition);
}

// Replaces any swing under way; mFXSelection does the turning. The value of aTime says how far
// into the swing it begins, from 0 up to aDuration.
void clSelector::mSetRotation(enMoveType aMoveType, enDirection aDirection, stAngle aAngle, stRadius aRadius,
                              stDelay aDelay, float aDistCenter, float aDuration, float aSpeed, float aTime) {
    pRotation.pMoveType = aMoveType;
    pRotation.pDirection = aDirection;
    pRotation.pAngle = aAngle;
    pRotation.pRadius = aRadius;
    pRotation.pDelay = aDelay;
    pRotation.pDistCenter = aDistCenter;
    pRotation.pDuration = aDuration;
    pRotation.pSpeed = aSpeed;
    pRotation.pTime = aTime;
    pRotation.pEnabled = true;
}

void clSelector::mStopRotation() {
    pRotation.pEnabled = false;
    if (pTransform) pTransform->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void clSelector::mOnTouchUp() {}

void clSelector::mSetSelector() {
    // Glows go out on every redraw, so the engine must show them again afterwards where they are
    // still wanted.
    mHideParticles();
    if (const stPieceSet* set = mPieceSet())
        for (tj::SceneObject* look : set->pSelector)
            if (look) look->setActive(false);
    if (pState == enSelectorState::Full)
        mSetLook(cFULL_NULL, true);
    else if (pState == enSelectorState::Empty)
        mSetLook(cEMPTY_NULL, true);
}

void clSelector::mKeyPress() {
    if (!pEnabled || clGameData::pPaused) return;
    // A key press need not come from onUpdate, so the frame time is refreshed here for the timer
    // of a possible refusal.
    pDeltaTime = world().time().deltaTime;
    mOnTouchDown();
}

void clSelector::mInput() {
    const tj::Input& input = world().input();
    if (pControl.pType == enControlType::Mouse) {
        const glm::vec2 mouse(input.mousePosition());
        if (input.getMouseButtonDown(0) && mPointInArea(mouse)) mOnTouchDown();
        if (input.getMouseButtonUp(0) && mPointInArea(mouse)) mOnTouchUp();
    } else if (pControl.pType == enControlType::Touch) {
        if (input.touchCount() < 1) return;
        // Only the first touch counts; further fingers are ignored.
        const tj::Touch& touch = input.getTouch(0);
        if (touch.phase == tj::TouchPhase::Began && mPointInArea(touch.position)) mOnTouchDown();
        if (touch.phase == tj::TouchPhase::Ended && mPointInArea(touch.position)) mOnTouchUp();
    }
}

bool clSelector::mPointInArea(const glm::vec2& aScreenPoint) const {
    const tj::Camera* camera = tj::Camera::main();
    if (!camera || !pCollider) return false;
    const glm::vec3 p = camera->screenToWorldPoint(glm::vec3(aScreenPoint, 0.0f));
    // Physics names one collider at the point, and the press is ours only if that is this hole's
    // collider.
    return world().physics().overlapPoint(glm::vec2(p.x, p.y)) == pCollider;
}

void clSelector::mOnTouchDown() {
    clEngine* game = engine();
    if (!game) return;
    const bool wasSelected = pSelected;
    // Flipped before the engine is asked, so the engine already finds this hole marked as selected
    // during its call.
    pSelected = !pSelected;
    if (wasSelected) {
        playSound(clGameDefs::cSOUND_SELECT_OFF);
        game->mUnSelector(pID, pLin, pCol);
        mSelected(false);
        return;
    }
    if (game->mIsSelectionValid(pID, pLin, pCol)) {
        playSound(clGameDefs::cSOUND_SELECT_ON);
        mSelected(true);
        return;
    }
    // Stays selected until the feedback ends; input is off meanwhile.
    playSound(clGameDefs::cSOUND_SELECT_BAD);
    mInvalidSelection();
    // In a press read by onUpdate, mFadeSelection runs later in the same update, so the frame of
    // the touch already counts.
    pSelectionTime = 0.0f;
    pSelectionFade = true;
}

void clSelector::mSelected(bool aEnabled) {
    if (pState == enSelectorState::Full) {
        mSetLook(cFULL_NULL, !aEnabled);
        mSetLook(cFULL_VALID, aEnabled);
        // Swings between -15 and 15 degrees, 0.75 seconds each way. Starting at 0.375 puts it
        // halfway, where the easing gives 0.5 and the angle is 0, so the peg sets off from upright
        // without a jerk.
        if (aEnabled)
            mSetRotation(enMoveType::Valid, enDirection::CCW, stAngle(-15.0f, 15.0f), stRadius(0.0f, 0.0f),
                         stDelay(0.0f, 0.0f), 0.0f, 0.75f, 0.0f, 0.375f);
        else
            mStopRotation();
    } else if (pState == enSelectorState::Empty) {
        mSetLook(cEMPTY_NULL, !aEnabled);
        mSetLook(cEMPTY_VALID, aEnabled);
        if (aEnabled) mStopRotation();
    }
}

void clSelector::mInvalidSelection() {
    // With the refusal sound just played, a refusal sounds both.
    playSound(clGameDefs::cSOUND_SELECT_OFF);
    if (pState == enSelectorState::Full) {
        mSetLook(cFULL_NULL, false);
        mSetLook(cFULL_INVALID, true);
        // Tilts to 45 degrees in 0.25 seconds and back in another 0.25, after which mFXSelection
        // ends the movement.
        mSetRotation(enMoveType::Invalid, enDirection::CCW, stAngle(0.0f, 45.0f), stRadius(0.0f, 0.0f),
                     stDelay(0.0f, 0.0f), 0.0f, 0.25f, 0.0f, 0.0f);
    } else if (pState == enSelectorState::Empty) {
        // Drawn over the idle look, which stays on.
        mSetLook(cEMPTY_VALID, false);
        mSetLook(cEMPTY_INVALID, true);
    }
}

void clSelector::mFadeSelection() {
    if (!pSelectionFade) return;
    // The frame time of the touch: it is not recorded while input is off.
    pSelectionTime += pDeltaTime;
    if (pSelectionTime < cSELECTION_FADE_TIME) return;
    pSelectionFade = false;
    pSelectionTime = 0.0f;
    // Cleared before input returns; otherwise the next press on this hole would count as letting
    // it go.
    pSelected = false;
    mSetSelector();
    if (clEngine* game = engine()) game->mSetInput(true);
}

void clSelector::mFXSelection() {
    if (!pRotation.pEnabled) return;
    if (pRotation.pMoveType != enMoveType::Invalid && pRotation.pMoveType != enMoveType::Valid) return;
    if (pRotation.pDirection != enDirection::CW && pRotation.pDirection != enDirection::CCW) return;
    pRotation.pTime += world().time().deltaTime;
    // A duration of zero counts as finished, which avoids dividing by it.
    const float u = pRotation.pDuration > 0.0f ? pRotation.pTime / pRotation.pDuration : 1.0f;
    const float c = glm::clamp(u, 0.0f, 1.0f);
    // Eases in and out: a quarter of the way through time gives about 0.16 of the way through the
    // angle, and halfway gives exactly 0.5.
    const float e = 3.0f * c * c - 2.0f * c * c * c;
    // The two directions run the same curve, CCW from pStart to pEnd and CW back again.
    const float angle = pRotation.pDirection == enDirection::CCW
                            ? pRotation.pAngle.pEnd * e + pRotation.pAngle.pStart * (1.0f - e)
                            : pRotation.pAngle.pStart * e + pRotation.pAngle.pEnd * (1.0f - e);
    if (pTransform) pTransform->localRotation = glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f));
    if (u < 1.0f) return;
    // Subtracting the duration keeps the last frame's overshoot.
    if (pRotation.pDirection == enDirection::CCW) {
        // With a duration of 0.25 and a time of 0.26, the way back begins at 0.01.
        pRotation.pTime -= pRotation.pDuration;
        pRotation.pDirection = enDirection::CW;
    } else if (pRotation.pMoveType == enMoveType::Valid) {
        // An accepted peg turns round again and swings until something stops it; a refused one
        // takes the branch below and ends upright.
        pRotation.pTime -= pRotation.pDuration;
        pRotation.pDirection = enDirection::CCW;
    } else {
        pRotation.pEnabled = false;
    }
}

void clSelector::mFXHint() {
    if (!pHintFlash) return;
    if (pHintTime <= 0.0f) {
        if (pHintFlash->activeSelf()) pHintFlash->setActive(false);
        return;
    }
    // Lit at once, then a blink every 0.4 s; it stands still while the game
    // is paused.
    const float period = 0.4f;
    // Lit for the first two thirds of each period, about 0.27 seconds, then dark for 0.13. The
    // engine's flash time of 1.6 seconds makes four blinks.
    pHintFlash->setActive(std::fmod(pHintElapsed, period) < period * 2.0f / 3.0f);
    // Advanced only after the look is set, so the first call sees 0 and starts lit.
    pHintElapsed += world().time().deltaTime;
    pHintTime -= world().time().deltaTime;
}

// --- helpers -----------------------------------------------------------------

const clSelector::stPieceSet* clSelector::mPieceSet() const {
    // An index outside the template's list gives null, and the look changes that depend on it then
    // do nothing.
    if (pSetIDX < 0 || static_cast<size_t>(pSetIDX) >= pPieceSet.size()) return nullptr;
    return &pPieceSet[static_cast<size_t>(pSetIDX)];
}

tj::Transform* clSelector::mMovePiece() const {
    // Checked against its own list, whose length need not match that of pPieceSet.
    if (pSetIDX < 0 || static_cast<size_t>(pSetIDX) >= pSelectedAnimMovePiece.size()) return nullptr;
    return pSelectedAnimMovePiece[static_cast<size_t>(pSetIDX)];
}

tj::SceneObject* clSelector::mLook(int32_t aIdx) const {
    const stPieceSet* set = mPieceSet();
    if (!set || aIdx < 0 || static_cast<size_t>(aIdx) >= set->pSelector.size()) return nullptr;
    return set->pSelector[static_cast<size_t>(aIdx)];
}

void clSelector::mSetLook(int32_t aIdx, bool aActive) {
    if (tj::SceneObject* look = mLook(aIdx)) look->setActive(aActive);
}

void clSelector::mSetParticle(size_t aIdx, bool aActive) {
    // Slot 0 is the glow of a peg and slot 1 that of an empty hole; a template may leave either
    // out.
    if (aIdx < pParticles.size() && pParticles[aIdx]) pParticles[aIdx]->setActive(aActive);
}
