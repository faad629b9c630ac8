// "Menus/Popups/PopupJustSpinner" (type 7): a turning wheel on a small dark
// puck, nothing to read and nothing to press. It carries the plain clPopup:
// there is no caption or message to set, so texts given to it are dropped,
// and it closes by request or by time like any popup.

#include "menus/clPopup.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

TJ_TEMPLATE("Menus/Popups/PopupJustSpinner", root) {
    auto& popup = root.addComponent<clPopup>();
    tj::SceneObject& pivot = mMakePivot(root, popup);
    tj::SceneObject& body = mMakeBody(pivot, cPUCK_SIZE, "ui_popup_puck", {0.16f, 0.09f, 0.05f, 0.9f});
    mMakeSpinner(body, {0.0f, 0.0f, -0.02f}, 1.1f);
}
