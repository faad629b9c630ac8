#include "flow/clHUD.h"

#include "audio/clSoundManager.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "flow/clGameManager.h"
#include "flow/clMenuCamera.h"
#include "menus/clMenuManager.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "util/clAuxFunctions.h"

namespace {

void setLayer(tj::Renderer* aRenderer) {
    if (!aRenderer) return;
    aRenderer->setSortingLayerName("Layer_1");
    aRenderer->sortingOrder = 0;
}

tj::SpriteRenderer* firstSprite(tj::SceneObject& aRoot) {
    for (tj::SceneObject* child : aRoot.children()) {
        if (auto* sprite = child->getComponent<tj::SpriteRenderer>()) return sprite;
        if (auto* found = firstSprite(*child)) return found;
    }
    return nullptr;
}

}  // namespace

void clHUD::onCreate() {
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

    mUpdateValues();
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
    for (const auto& placed : pOnPlaced) placed(*this);
}

void clHUD::onUpdate() {
    if (pEnabled && !clGameData::pPaused && pBtPause.pScript) pBtPause.pScript->mInput();
}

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
}

void clHUD::mBtnPause(clButton::enControlState aState) {
    if (aState == clButton::enControlState::Down) {
        if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(clGameDefs::cSOUND_CLICK_TAP);
    } else if (aState == clButton::enControlState::Up) {
        if (clMenuManager* menus = clGameRefs::pMenuManager ? clGameRefs::pMenuManager->pScript : nullptr)
            menus->requestedClearMenus = true;
        if (clGameManager* game = clGameRefs::pGameManager.get()) game->mEventBtRetry();
    }
}

void clHUD::onDestroy() { mReleaseHolder(clGameRefs::pHUD, object()); }
