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

void clMenuCamera::onStart() { mSetViewSize(); }

void clMenuCamera::mSetViewSize() {
    if (pCamera) {
        pViewSize.pHeight = 2.0f * pCamera->orthographicSize;
        pViewSize.pWidth = pViewSize.pHeight * pCamera->aspect();
    }
    const clMainCamera* main = clGameRefs::pMainCamera ? clGameRefs::pMainCamera->pScript : nullptr;
    if (!main || !main->pCamera) return;
    const float a = main->pCamera->aspect();
    if (a >= 0.46f && a <= 0.5f) {
        isIphoneX = true;
        tj::logLine("iPhone X detected");
        if (pCamera) pCamera->orthographicSize = 5.6f;
    }
}

void clMenuCamera::onDestroy() {
    mReleaseHolder(clGameRefs::pMenuCamera, object());
}
