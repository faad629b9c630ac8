// "Menus/Popups/PopupYesNo" (type 1): a caption, a message and two buttons,
// A (yes, on the right, in the accent colour) and B (no).

#include "menus/clPopupYesNo.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/Popups/PopupParts.h"

using namespace popupparts;

TJ_TEMPLATE("Menus/Popups/PopupYesNo", root) {
    auto& popup = root.addComponent<clPopupYesNo>();
    tj::SceneObject& pivot = mMakePivot(root, popup);
    tj::SceneObject& body = mMakeBody(pivot, cPANEL_SIZE, "ui_popup_panel", {0.96f, 0.90f, 0.78f, 1.0f});
    const stTextParts texts = mMakeTexts(body);
    popup.caption = texts.caption;
    popup.message = texts.message;
    const float x = cBUTTON_WIDE * 0.5f + 0.08f;
    tj::TextLabel* label = nullptr;
    popup.buttonA = &mMakeButton(body, "ButtonA", {x, cBUTTON_ROW_Y}, cBUTTON_WIDE, ButtonStyle::Primary, "Yes", label);
    popup.buttonAText = label;
    popup.buttonB = &mMakeButton(body, "ButtonB", {-x, cBUTTON_ROW_Y}, cBUTTON_WIDE, ButtonStyle::Secondary, "No", label);
    popup.buttonBText = label;
}
