// "Menus/Popups/PopupYesNo" (type 1): a caption, a message and two buttons,
// A (yes, on the right, in the accent colour) and B (no).

#include "menus/clPopupYesNo.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

TJ_TEMPLATE("Menus/Popups/PopupYesNo", root) {
    auto& popup = root.addComponent<clPopupYesNo>();
    tj::SceneObject& body = mMakePanel(root, popup);
    mMakeTexts(body, popup.caption, popup.message);
    const float x = cBUTTON_WIDE * 0.5f + 0.08f;
    mMakeButton(body, "ButtonA", {x, cBUTTON_ROW_Y}, cBUTTON_WIDE, ButtonStyle::Primary, "Yes", popup.buttonA,
                popup.buttonAText);
    mMakeButton(body, "ButtonB", {-x, cBUTTON_ROW_Y}, cBUTTON_WIDE, ButtonStyle::Secondary, "No", popup.buttonB,
                popup.buttonBText);
}
