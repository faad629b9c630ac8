// "Menus/Popups/PopupYesNoCancel" (type 2): a caption, a message and three
// buttons in a row: B, C (cancel) and A (in the accent colour) from left to
// right.

#include "menus/clPopupYesNoCancel.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

TJ_TEMPLATE("Menus/Popups/PopupYesNoCancel", root) {
    auto& popup = root.addComponent<clPopupYesNoCancel>();
    tj::SceneObject& body = mMakePanel(root, popup);
    mMakeTexts(body, popup.caption, popup.message);
    const float x = cBUTTON_NARROW + 0.1f;
    mMakeButton(body, "ButtonA", {x, cBUTTON_ROW_Y}, cBUTTON_NARROW, ButtonStyle::Primary, "Yes", popup.buttonA,
                popup.buttonAText);
    mMakeButton(body, "ButtonB", {-x, cBUTTON_ROW_Y}, cBUTTON_NARROW, ButtonStyle::Secondary, "No", popup.buttonB,
                popup.buttonBText);
    mMakeButton(body, "ButtonC", {0.0f, cBUTTON_ROW_Y}, cBUTTON_NARROW, ButtonStyle::Secondary, "Cancel",
                popup.buttonC, popup.buttonCText);
}
