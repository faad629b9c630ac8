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
    tj::SceneObject& pivot = mMakePivot(root, popup);
    tj::SceneObject& body = mMakeBody(pivot, cPANEL_SIZE, "ui_popup_panel", {0.96f, 0.90f, 0.78f, 1.0f});
    const stTextParts texts = mMakeTexts(body);
    popup.caption = texts.caption;
    popup.message = texts.message;
    const float x = cBUTTON_NARROW + 0.1f;
    tj::TextLabel* label = nullptr;
    popup.buttonA = &mMakeButton(body, "ButtonA", {x, cBUTTON_ROW_Y}, cBUTTON_NARROW, ButtonStyle::Primary, "Yes", label);
    popup.buttonAText = label;
    popup.buttonB =
        &mMakeButton(body, "ButtonB", {-x, cBUTTON_ROW_Y}, cBUTTON_NARROW, ButtonStyle::Secondary, "No", label);
    popup.buttonBText = label;
    popup.buttonC =
        &mMakeButton(body, "ButtonC", {0.0f, cBUTTON_ROW_Y}, cBUTTON_NARROW, ButtonStyle::Secondary, "Cancel", label);
    popup.buttonCText = label;
}
