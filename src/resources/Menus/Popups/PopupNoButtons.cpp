// "Menus/Popups/PopupNoButtons" (type 3) and
// "Menus/Popups/PopupNoButtonsSpinner" (type 5): a caption and a message,
// closed by request or by time. The spinner form carries clPopupNoButtons as
// well, with a turning wheel where the buttons would be, for waiting on
// something (a store, a download).

#include "menus/clPopupNoButtons.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

namespace {

void mBuildNoButtons(tj::SceneObject& root, bool aSpinner) {
    auto& popup = root.addComponent<clPopupNoButtons>();
    tj::SceneObject& pivot = mMakePivot(root, popup);
    tj::SceneObject& body = mMakeBody(pivot, cPANEL_SIZE, "ui_popup_panel", {0.96f, 0.90f, 0.78f, 1.0f});
    // Without buttons the message has the lower half of the panel too.
    const stTextParts texts = aSpinner ? mMakeTexts(body) : mMakeTexts(body, cCAPTION_Y, 0.0f);
    popup.caption = texts.caption;
    popup.message = texts.message;
    if (aSpinner) mMakeSpinner(body, {0.0f, cBUTTON_ROW_Y, -0.02f}, 0.8f);
}

}  // namespace

TJ_TEMPLATE("Menus/Popups/PopupNoButtons", root) { mBuildNoButtons(root, false); }

TJ_TEMPLATE("Menus/Popups/PopupNoButtonsSpinner", root) { mBuildNoButtons(root, true); }
