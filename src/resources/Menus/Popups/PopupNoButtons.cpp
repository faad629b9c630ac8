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
    tj::SceneObject& body = mMakePanel(root, popup);
    // Without buttons the message has the lower half of the panel too.
    mMakeTexts(body, popup.caption, popup.message, cCAPTION_Y, aSpinner ? cMESSAGE_Y : 0.0f);
    if (aSpinner) mMakeSpinner(body, {0.0f, cBUTTON_ROW_Y, -0.02f}, 0.8f);
}

}  // namespace

TJ_TEMPLATE("Menus/Popups/PopupNoButtons", root) { mBuildNoButtons(root, false); }

TJ_TEMPLATE("Menus/Popups/PopupNoButtonsSpinner", root) { mBuildNoButtons(root, true); }
