#include "flow/clMainCamera.h"

#include <charconv>
#include <memory>
#include <string>

#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "flow/clHUD.h"
#include "flow/clMenuCamera.h"
#include "platform/Compat.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

// The shortest text that reads back as the same float.
std::string mFormatFloat(float aValue) {
    char buffer[32];
    const auto result = tj::compat::to_chars(buffer, buffer + sizeof(buffer), aValue);
    return std::string(buffer, result.ptr);
}

}  // namespace

void clMainCamera::mApplyQualitySettings() {
    clGameData::pQuality = clGameData::enGameQuality::High;
    world().time().targetFrameRate = clGameDefs::cTARGET_FRAME_RATE;
}

void clMainCamera::mReset() {
    if (!pTransform) return;
    pTransform->setPosition(cDEFAULT_POS);
    pTransform->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void clMainCamera::onCreate() {
    mApplyQualitySettings();
    pTransform = &transform();
    pCamera = object().getComponent<tj::Camera>();
    // Our own object is the one meant; it answers if the name finds nothing.
    tj::SceneObject* named = world().find("MainCamera");
    clGameRefs::pMainCamera = std::make_unique<clGenericHolder<clMainCamera>>();
    clGameRefs::pMainCamera->mAssign(named ? *named : object());
}

void clMainCamera::onStart() {
    if (pCamera) pSceneSize = pCamera->orthographicSize;
    pScreenSize = world().screenSize();
    mSetViewSize();
    pTransform->setPosition(cDEFAULT_POS);
    pEnabled = true;
}

void clMainCamera::mSetViewSize() {
    const float a = pCamera ? pCamera->aspect() : 1.0f;
    // Once per shape: a screen that keeps changing size (a window being
    // dragged) logs each new shape, never the same one twice in a row.
    if (a != pLoggedAspect) tj::logLine("AR: " + mFormatFloat(a));
    pLoggedAspect = a;
    float size = pSceneSize;
    if (a >= 0.56f)
        size = 4.8f;
    else if (a >= 0.46f)
        size = 6.0f;
    if (pCamera) pCamera->orthographicSize = size;

    pAR = a / clGameDefs::cASPECT_RATIO;
    pScaleHeight = (pAR - 1.0f) * 2.0f;
    pViewSize.mSetCurrent(size, a);
    pAperture.pFront = pViewSize.pWidth;
    pAperture.pBack = pViewSize.pWidth;
}

void clMainCamera::onUpdate() {
    // Paused or not: the pause screen is drawn over the board too.
    if (!pEnabled || world().screenSize() == pScreenSize) return;
    pScreenSize = world().screenSize();
    mScreenChanged();
}

void clMainCamera::mScreenChanged() {
    // The menu camera's notch test reads this camera's aspect; the board's
    // layout and the display read the notch flag and the menu camera.
    mSetViewSize();
    if (clMenuCamera* menu = clGameRefs::pMenuCamera ? clGameRefs::pMenuCamera->pScript : nullptr)
        menu->mSetViewSize();
    if (clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr) engine->mSetScreenPositions();
    if (clHUD* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr) hud->mPlace();
}

void clMainCamera::onDestroy() {
    mReleaseHolder(clGameRefs::pMainCamera, object());
}
