#pragma once
// One hole of the board. It shows a peg or an empty hole in one of two piece
// sets, takes the player's click or touch on itself, asks the engine whether
// that touch selects, cancels or is refused, and gives the feedback: a sound,
// a change of look, the wobble of a selected peg, the shake of a refused one,
// the highlights of movable pegs and reachable holes, and the removal burst
// where a peg is jumped.
//
// The fifteen holes are children of the engine's template, which fills the
// template data below (looks, particle objects, moving pegs, collider).

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Transform.h"

class clSelector : public tj::Script {
public:
    enum class enControlType { Null = 0, Mouse = 1, Touch = 2 };
    enum class enControlState { Null = 0, Down = 1, Up = 2 };
    enum class enSelectorState { Null = 0, Full = 1, Empty = 2 };
    enum class enMoveType { Null = 0, Invalid = 1, Valid = 2 };
    enum class enDirection {
        Null = 0, CW = 1, CCW = 2, Forward = 3, Backward = 4, Up = 5, Down = 6, Left = 7, Right = 8
    };

    struct stControl {
        enControlType pType = enControlType::Null;
        enControlState pState = enControlState::Null;
    };
    struct stAngle {
        float pStart = 0.0f;
        float pEnd = 0.0f;
        stAngle() = default;
        stAngle(float aStart, float aEnd) : pStart(aStart), pEnd(aEnd) {}
    };
    struct stRadius {
        float pStart = 0.0f;
        float pEnd = 0.0f;
        stRadius() = default;
        stRadius(float aStart, float aEnd) : pStart(aStart), pEnd(aEnd) {}
    };
    struct stDelay {
        float pTime = 0.0f;
        float pDuration = 0.0f;
        stDelay() = default;
        stDelay(float aTime, float aDuration) : pTime(aTime), pDuration(aDuration) {}
    };
    // The wobble or shake in progress. Radius, delay, distance and speed are
    // kept with the motion but do not shape it.
    struct stRotation {
        bool pEnabled = false;
        enMoveType pMoveType = enMoveType::Null;
        enDirection pDirection = enDirection::Null;
        stAngle pAngle;
        stRadius pRadius;
        stDelay pDelay;
        float pTime = 0.0f;
        float pDistCenter = 0.0f;
        float pDuration = 0.0f;  // seconds per swing
        float pSpeed = 0.0f;
    };
    struct stPieceSet {
        tj::SceneObject* pParent = nullptr;           // parent of the set's looks
        std::vector<tj::SceneObject*> pSelector;      // the looks, by look index
    };

    // Look indices (template data).
    int32_t cEMPTY_NULL = 0;
    int32_t cEMPTY_VALID = 1;
    int32_t cEMPTY_INVALID = 2;
    int32_t cFULL_NULL = 3;
    int32_t cFULL_VALID = 4;
    int32_t cFULL_INVALID = 5;

    bool pEnabled = false;
    tj::Transform* pTransform = nullptr;
    stControl pControl;
    enSelectorState pState = enSelectorState::Null;
    tj::Collider2D* pCollider = nullptr;
    stRotation pRotation;
    float pDeltaTime = 0.0f;
    bool pSelected = false;
    float pAngle = 0.0f;
    int32_t pSetIDX = 0;
    bool pWarmParticles = false;
    bool pSelectionFade = false;
    float pSelectionTime = 0.0f;
    int32_t pID = -1;
    int32_t pCol = -1;
    int32_t pLin = -1;
    std::vector<stPieceSet> pPieceSet;                // the two piece sets (template data)
    // [0]: the glow of a peg that can move; [1]: the glow of a reachable hole.
    std::vector<tj::SceneObject*> pParticles;
    std::vector<tj::Transform*> pSelectedAnimMovePiece;  // per set, the peg that flies in a jump
    // The engine asked for the movable-peg glow; it survives the first
    // frame's warm-up switch-off.
    bool pSourceHighlight = false;
    // Assists (template data): the mark of a peg or hole that keeps a win
    // possible, and the flash of a hinted jump's peg and target.
    tj::SceneObject* pWinMark = nullptr;
    tj::SceneObject* pHintFlash = nullptr;
    float pHintTime = 0.0f;     // seconds of flashing left
    float pHintElapsed = 0.0f;  // and since it began

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    double dueIn() const override;

    // Called by the engine.
    void mInitiate(int aSetIdx, int aID, bool aFull, int aLin, int aCol);
    void mInitiate(bool aFull, int aLin, int aCol);
    void mInitiate(bool aFull);
    void mEnabled(bool aEnabled);
    void mShowParticles();
    void mHideParticles();
    void mEatParticles();
    // The celebration of a won board, thrown from this hole's peg.
    void mVictoryParticles();
    glm::vec3 mGetPiecePosition() const;
    void mSetPiecePosition(const glm::vec3& aPosition);
    void mRotationStop();
    void mShowWinMark(bool aShown);
    // Flashes the hole for aSeconds of game time.
    void mFlashHint(float aSeconds);

    void mSetCollider(bool aEnabled);
    void mSetPosition(const glm::vec3& aPosition);
    void mSetRotation(enMoveType aMoveType, enDirection aDirection, stAngle aAngle, stRadius aRadius, stDelay aDelay,
                      float aDistCenter, float aDuration, float aSpeed, float aTime);
    void mStopRotation();
    void mOnTouchUp();
    // The keyboard's Enter on this hole: a touch down, taken only when a
    // touch would be (the hole takes input, the game is not paused).
    void mKeyPress();

    // Seconds a refusal is shown before input comes back.
    static constexpr float cSELECTION_FADE_TIME = 0.5f;

private:
    // Plays the effect template cPREFAB_PARTICLE_PATH + aEffect at the hole,
    // in the playfield's particles folder.
    void mPlayEffect(const std::string& aEffect);
    void mSetSelector();
    void mInput();
    bool mPointInArea(const glm::vec2& aScreenPoint) const;
    void mOnTouchDown();
    void mSelected(bool aEnabled);
    void mInvalidSelection();
    void mFadeSelection();
    void mFXSelection();
    void mFXHint();

    // The current set, its flying peg and one of its looks; null for what
    // the template lacks.
    const stPieceSet* mPieceSet() const;
    tj::Transform* mMovePiece() const;
    tj::SceneObject* mLook(int32_t aIdx) const;
    void mSetLook(int32_t aIdx, bool aActive);
    void mSetParticle(size_t aIdx, bool aActive);
};
