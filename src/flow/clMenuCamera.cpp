#include "flow/clMenuCamera.h"

#include <memory>

#include "core/clGameRefs.h"
#include "flow/clMainCamera.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void clMenuCamera::onCreate() {
    pTransform = &transform();
    pCamera = object().getComponent<tj::Camera>();
    tj::SceneObject* named = world().find("MenuCamera");
    clGameRefs::pMenuCamera = std::make_unique<clGenericHolder<clMenuCamera>>();
    clGameRefs::pMenuCamera->mAssign(named ? *named : object());
}

void clMenuCamera::onStart() {
    if (pCamera) pSceneSize = pCamera->orthographicSize;
    mSetViewSize();
}

void clMenuCamera::mSetViewSize() {
    // Measured from the scene's own height, so that a screen that changes
    // shape gets what a run started at that shape gets.
    if (pCamera) {
        if (pSceneSize > 0.0f) pCamera->orthographicSize = pSceneSize;
        pViewSize.pHeight = 2.0f * pCamera->orthographicSize;
        pViewSize.pWidth = pViewSize.pHeight * pCamera->aspect();
    }
    const clMainCamera* main = clGameRefs::pMainCamera ? clGameRefs::pMainCamera->pScript : nullptr;
    if (!main || !main->pCamera) return;
    const float a = main->pCamera->aspect();
    const bool notched = a >= 0.46f && a <= 0.5f;
    // Logged as the notch is found: at the start, or when the screen takes
    // a notched shape.
    if (notched && (!isIphoneX || !pMeasured)) tj::logLine("iPhone X detected");
    isIphoneX = notched;
    pMeasured = true;
    if (notched && pCamera) pCamera->orthographicSize = 5.6f;
}

void clMenuCamera::onDestroy() {
    mReleaseHolder(clGameRefs::pMenuCamera, object());
}
