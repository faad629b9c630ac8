#include "menus/clPopupYesNoCancel.h"

#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void clPopupYesNoCancel::SetCaption(const std::string& captionString) { mSetLabel(caption, captionString); }
void clPopupYesNoCancel::SetMessage(const std::string& textString) { mSetLabel(message, textString); }
void clPopupYesNoCancel::SetButtonAText(const std::string& textString) { mSetLabel(buttonAText, textString); }
void clPopupYesNoCancel::SetButtonANotification(const std::string& notificationName) {
    mSetButton(buttonA, notificationName);
}
void clPopupYesNoCancel::SetButtonBText(const std::string& textString) { mSetLabel(buttonBText, textString); }
void clPopupYesNoCancel::SetButtonBNotification(const std::string& notificationName) {
    mSetButton(buttonB, notificationName);
}
void clPopupYesNoCancel::SetButtonCText(const std::string& textString) { mSetLabel(buttonCText, textString); }
void clPopupYesNoCancel::SetButtonCNotification(const std::string& notificationName) {
    mSetButton(buttonC, notificationName);
}

void clPopupYesNoCancel::onStart() {
    if (pivot.isGone() ||
        caption.isGone() ||
        message.isGone() ||
        buttonA.isGone() ||
        buttonAText.isGone() ||
        buttonB.isGone() ||
        buttonBText.isGone() ||
        buttonC.isGone() ||
        buttonCText.isGone())
        tj::logLine("ERROR: Null components found on popup: " + object().name());
}
