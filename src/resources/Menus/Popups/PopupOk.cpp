// "Menus/Popups/PopupOk" (type 0) and "Menus/Popups/PopupOkPitch" (type 4):
// a caption, a message and one button. The pitch form carries clPopupOk as
// well: it is the same dialog dressed up for an offer, with a star badge
// over the panel's top edge.

#include "menus/clPopupOk.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

namespace {

void mBuildOk(tj::SceneObject& root, bool aPitch) {
    auto& popup = root.addComponent<clPopupOk>();
    tj::SceneObject& body = mMakePanel(root, popup);
    if (aPitch)
        mMakeSprite(body, "Badge", {0.0f, cPANEL_SIZE.y * 0.5f + 0.18f, -0.015f}, glm::vec2(1.0f), "ui_icon_star",
                    {0.98f, 0.74f, 0.22f, 1.0f});
    mMakeTexts(body, popup.caption, popup.message);
    mMakeButton(body, "ButtonA", {0.0f, cBUTTON_ROW_Y}, cBUTTON_WIDE, ButtonStyle::Primary, "OK", popup.buttonA,
                popup.buttonAText);
}

}  // namespace

TJ_TEMPLATE("Menus/Popups/PopupOk", root) { mBuildOk(root, false); }

TJ_TEMPLATE("Menus/Popups/PopupOkPitch", root) { mBuildOk(root, true); }
