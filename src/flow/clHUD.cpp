/*
 * Places the in-game display from the menu camera's edges, keeps its numbers and signs in step
 * with the engine, and turns its buttons' events into requests. onStart places everything and
 * hooks up the button callbacks. After that each frame hands input to the buttons and then polls
 * the engine, redrawing a number or sign when it differs from what was last shown. Undo and hint
 * go to the engine, a restart to the menu and game managers. mPlace can run again at any time,
 * since it works each place out afresh from the camera.
 */
#include "flow/clHUD.h"

#include <algorithm>

#include "audio/clSoundManager.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "flow/clMenuCamera.h"
#include "menus/clMenuManager.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "util/clAuxFunctions.h"

namespace {

void setLayer(tj::Renderer* aRenderer) {
    if (!aRenderer) return;
    aRenderer->setSortingLayerName("Layer_1");
    aRenderer->sortingOrder = 0;
}

// Looked up again at each call instead of being kept, so no engine pointer outlives a game here.
// Callers must handle null.
clEngine* engine() { return clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr; }

void playClick() {
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(clGameDefs::cSOUND_CLICK_TAP);
}

void setShown(tj::Transform* aTransform, bool aShown) {
    if (aTransform && aTransform->object().activeSelf() != aShown) aTransform->object().setActive(aShown);
}

// The widest the pegs' number gets.
const std::string cPEGS_WIDEST = "14";

// Searches depth first below aRoot, and a child's whole subtree comes before its next sibling. A
// sprite on aRoot itself is not considered.
tj::SpriteRenderer* firstSprite(tj::SceneObject& aRoot) {
    for (tj::SceneObject* child : aRoot.children()) {
        if (auto* sprite = child->getComponent<tj::SpriteRenderer>()) return sprite;
        if (auto* found = firstSprite(*child)) return found;
    }
    return nullptr;
}

}  // namespace

void clHUD::onCreate() {
    // Without a menu camera mAlign counts both half extents as zero, so offsets are then measured
    // from the origin.
    pCamera = clGameRefs::pMenuCamera && clGameRefs::pMenuCamera->pScript ? clGameRefs::pMenuCamera->pScript->pCamera
                                                                           : nullptr;
}

void clHUD::onStart() {
    mPlace();
    setLayer(pScore.pCaption);
    setLayer(pScore.pValue);
    if (pScore.pValue) pScore.pValue->text.assign(1, '0');  // (not = "0": g++ 12 warns wrongly)
    pScore.pNumber = 0;
    if (pBtPause.pTransform) setLayer(firstSprite(pBtPause.pTransform->object()));
    if (pBtPause.pScript)
        pBtPause.pScript->mOnEvent.push_back([this](clButton::enControlState aState) { mBtnPause(aState); });

    setLayer(pPegs.pCaption);
    setLayer(pPegs.pValue);
    if (pBtUndo.pScript)
        pBtUndo.pScript->mOnEvent.push_back([this](clButton::enControlState aState) { mBtnUndo(aState); });
    if (pBtHint.pScript)
        pBtHint.pScript->mOnEvent.push_back([this](clButton::enControlState aState) { mBtnHint(aState); });
    if (pNotice) pNotice->setActive(false);

    // The real attempt number replaces the "0" here, and the row is fitted again because that
    // number may be wider.
    mUpdateValues();
    mShowBoard();
    pEnabled = true;
}

void clHUD::mPlace() {
    const bool notched = clMenuCamera::isIphoneX;
    if (pBar) pBar->transform().setPosition({0.0f, notched ? 5.6f : 4.8f, 0.0f});
    if (pScore.pTransform) {
        const glm::vec2 v = mAlign(cOFFSET_SCORE, enAligment::Left);
        pScore.pTransform->setPosition({v.x, notched ? 5.2f : v.y, pScore.pTransform->position().z});
    }
    if (pBtPause.pTransform) {
        const glm::vec2 w = mAlign(cOFFSET_BTN_PAUSE, enAligment::Right);
        pBtPause.pTransform->setPosition({w.x, notched ? 5.3f : w.y, pBtPause.pTransform->position().z});
    }

    // The assists' buttons take the slots from the right, in this order,
    // each only while its assist is on.
    const clGameData::stAssists& assists = clGameData::pAssists;
    // Visibility must be settled before the loop below, which hands a slot only to buttons that
    // are active.
    setShown(pBtUndo.pTransform, assists.pUndo);
    setShown(pBtHint.pTransform, assists.pHint);
    // With the default offsets and both assists on, undo stands 0.47 from the right edge and hint
    // 1.42 from it. With the hint alone, it moves up to the 0.47 slot because a skipped button
    // does not advance slotX.
    float slotX = cOFFSET_ASSIST_SLOT.x;
    for (clBtPause* button : {&pBtUndo, &pBtHint}) {
        if (!button->pTransform || !button->pTransform->object().activeSelf()) continue;
        const glm::vec2 at = mAlign({slotX, cOFFSET_ASSIST_SLOT.y}, enAligment::Right);
        button->pTransform->setPosition({at.x, notched ? cASSIST_SLOT_NOTCHED_Y : at.y, button->pTransform->position().z});
        slotX -= cASSIST_SLOT_STEP;
    }
    if (pNotice) {
        const glm::vec2 at = mAlign(cOFFSET_NOTICE, enAligment::Bottom);
        pNotice->transform().setPosition({at.x, at.y, pNotice->transform().position().z});
    }
    // Comes after the attempt entry has been positioned, because the row is measured from there.
    // The callbacks run last so that they see the final places and scales.
    mFitRow();
    for (const auto& placed : pOnPlaced) placed(*this);
}

float clHUD::mTextWidth(const std::string& aText, float aLineHeight) {
    // Shares of the line height, a little over the game font's widest
    // glyph of each kind.
    float width = 0.0f;
    // Counts bytes, not characters: a no-break space in UTF-8 is the two bytes C2 A0 and so adds
    // 0.6 in all. "14" at line height 0.5 gives 2 * 0.56 * 0.5 = 0.56.
    for (const char c : aText) {
        if (c >= '0' && c <= '9')
            width += 0.56f;
        else if (c == 'M' || c == 'W')
            width += 0.78f;
        else if (c >= 'A' && c <= 'Z')
            width += 0.68f;
        else if (c == ' ' || c == ',' || c == '.' || c == '\'' || c == '\xC2' || c == '\xA0')
            width += 0.3f;
        else
            width += 0.6f;
    }
    return width * aLineHeight;
}

// Adds up the row's width at full scale and compares it with the room up to cROW_END. If attempt
// is 1.5 and pegs 1.2, the row needs 1.5 + 0.32 + 1.2 = 3.02; with 2.4 of room both entries are
// scaled by about 0.79. A row that fits keeps scale 1 and is not stretched.
void clHUD::mFitRow() {
    if (!pScore.pTransform) return;
    auto widthOf = [](const clEntry& aEntry, const std::string& aValue, float aExtra) {
        const float caption = aEntry.pCaption ? mTextWidth(aEntry.pCaption->text, aEntry.pCaption->characterSize) : 0.0f;
        const float value = aEntry.pValue ? mTextWidth(aValue, aEntry.pValue->characterSize) + aExtra : 0.0f;
        return std::max(caption, value);
    };
    const float attempt = widthOf(pScore, pScore.pValue ? pScore.pValue->text : std::string(), 0.0f);
    float signRoom = 0.0f;
    if (pSign) {
        const bool shown = clGameData::pAssists.pSolvable;
        if (pSign->object().activeSelf() != shown) pSign->object().setActive(shown);
        if (pPegs.pValue) {
            // Measured with the widest number, not the current one, so the sign stays put when the
            // count drops from 10 to 9.
            const float numberEnd = mTextWidth(cPEGS_WIDEST, pPegs.pValue->characterSize);
            tj::Transform& sign = pSign->transform();
            sign.localPosition.x = numberEnd + 0.08f + pSign->size.x * 0.5f;
            sign.localPosition.y = pPegs.pValue->transform().localPosition.y;
        }
        // The 0.08 gap is the same one used to position the sign above; change both together or
        // the row will be fitted to the wrong width.
        if (shown) signRoom = 0.08f + pSign->size.x;
    }
    const float pegs = pPegs.pTransform ? widthOf(pPegs, cPEGS_WIDEST, signRoom) : 0.0f;
    const float natural = attempt + (pPegs.pTransform ? cENTRY_GAP + pegs : 0.0f);
    const glm::vec3 left = pScore.pTransform->position();
    const float room = mAlign({cROW_END, 0.0f}, enAligment::Right).x - left.x;
    // Room can turn negative on a very narrow screen. It is clamped to zero so that the scale
    // cannot flip the entries.
    const float f = natural > room && natural > 0.0f ? std::max(room, 0.0f) / natural : 1.0f;
    pScore.pTransform->localScale = {f, f, 1.0f};
    if (pPegs.pTransform) {
        pPegs.pTransform->localScale = {f, f, 1.0f};
        // The offset is scaled too, so the gap shrinks along with the entries.
        pPegs.pTransform->setPosition({left.x + (attempt + cENTRY_GAP) * f, left.y, pPegs.pTransform->position().z});
    }
}

void clHUD::onUpdate() {
    // Pausing or disabling stops the buttons only; the board's values below are still refreshed.
    if (pEnabled && !clGameData::pPaused) {
        if (pBtPause.pScript) pBtPause.pScript->mInput();
        for (clBtPause* button : {&pBtUndo, &pBtHint})
            if (button->pScript && button->pTransform && button->pTransform->object().activeInHierarchy())
                button->pScript->mInput();
    }
    mShowBoard();
}

void clHUD::mShowBoard() {
    const clEngine* game = engine();
    if (game && pPegs.pValue && pPegs.pNumber != game->pBallCount) {
        pPegs.pNumber = game->pBallCount;
        pPegs.pValue->text = clAuxFunctions::mFormatValue(pPegs.pNumber);
    }
    if (game && pSign && clGameData::pAssists.pSolvable) {
        const bool canWin = game->mCanStillWin();
        // pCanWin starts out true, so a first answer of true would look unchanged. The texture
        // check makes sure the sign still gets its first picture.
        if (canWin != pCanWin || !pSign->texture) {
            pCanWin = canWin;
            pSign->texture = canWin ? pSignCanWin : pSignNoWin;
        }
    }
    if (pBtUndo.pTransform && pBtUndo.pTransform->object().activeSelf()) {
        // Faded while there is nothing to take back, or the game is over.
        const bool any = game && !game->pHistory.empty() && pEnabled;
        if (tj::SpriteRenderer* icon = firstSprite(pBtUndo.pTransform->object())) icon->color.a = any ? 1.0f : 0.4f;
    }
    // A changed serial marks a new hint request answered. One that found nothing restarts the full
    // notice time, even if the notice is already up.
    if (game && game->pHint.pSerial != pHintSeen) {
        pHintSeen = game->pHint.pSerial;
        if (!game->pHint.pFound) pNoticeTime = cNOTICE_TIME;
    }
    if (pNotice) {
        // Decided before the time is reduced, so the notice is still visible in the frame where
        // its time runs out and is hidden in the next.
        const bool shown = pNoticeTime > 0.0f;
        if (pNotice->activeSelf() != shown) pNotice->setActive(shown);
        if (shown) pNoticeTime -= world().time().deltaTime;
    }
}

// Half the screen's height is orthographicSize and half its width is that times the aspect. With
// size 5 and aspect 0.5625 the right edge is at 2.8125, so an offset of -0.47 gives x = 2.3425.
// The camera's own position is not added, so this holds for a camera centred on the origin. Null
// drops the offset and returns the origin.
glm::vec2 clHUD::mAlign(glm::vec2 aOffset, enAligment aAligment) const {
    // The menu camera: the display is on its layer. The game camera is
    // taller on narrow phones, and its edges lie off this screen.
    const float a = pCamera ? pCamera->aspect() : 0.0f;
    const float h = pCamera ? pCamera->orthographicSize : 0.0f;
    switch (aAligment) {
        case enAligment::Left: return {aOffset.x - a * h, aOffset.y};
        case enAligment::Right: return {aOffset.x + a * h, aOffset.y};
        case enAligment::Top: return {aOffset.x, aOffset.y + h};
        case enAligment::Bottom: return {aOffset.x, aOffset.y - h};
        case enAligment::Null: break;
    }
    return {0.0f, 0.0f};
}

void clHUD::mUpdateValues() {
    pScore.pNumber = clGameData::pProperties.pScore;
    if (pScore.pValue) pScore.pValue->text = clAuxFunctions::mFormatValue(pScore.pNumber);
    // Going from 9 to 10 widens the attempt and would push it into the pegs entry if the row were
    // not laid out again.
    mFitRow();
}

void clHUD::mBtnUndo(clButton::enControlState aState) {
    // The click sounds on press, but the request goes out on release; other states do nothing.
    if (aState == clButton::enControlState::Down)
        playClick();
    else if (aState == clButton::enControlState::Up)
        if (clEngine* game = engine()) game->mRequestUndo();
}

void clHUD::mBtnHint(clButton::enControlState aState) {
    if (aState == clButton::enControlState::Down)
        playClick();
    else if (aState == clButton::enControlState::Up)
        if (clEngine* game = engine()) game->mRequestHint();
}

void clHUD::mBtnPause(clButton::enControlState aState) {
    if (aState == clButton::enControlState::Down) {
        playClick();
    } else if (aState == clButton::enControlState::Up) {
        // The two managers are looked up separately, so a missing one skips only its own step.
        if (clMenuManager* menus = clGameRefs::pMenuManager ? clGameRefs::pMenuManager->pScript : nullptr)
            menus->requestedClearMenus = true;
        if (clGameManager* game = clGameRefs::pGameManager.get()) game->mEventBtRetry();
    }
}

void clHUD::onDestroy() { mReleaseHolder(clGameRefs::pHUD, object()); }
