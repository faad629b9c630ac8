#include "menus/clPopupYesNo.h"

#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void clPopupYesNo::SetCaption(const std::string& captionString) { mSetLabel(caption, captionString); }
void clPopupYesNo::SetMessage(const std::string& textString) { mSetLabel(message, textString); }
void clPopupYesNo::SetButtonAText(const std::string& textString) { mSetLabel(buttonAText, textString); }
void clPopupYesNo::SetButtonANotification(const std::string& notificationName) {
    mSetButton(buttonA, notificationName);
}
void clPopupYesNo::SetButtonBText(const std::string& textString) { mSetLabel(buttonBText, textString); }
void clPopupYesNo::SetButtonBNotification(const std::string& notificationName) {
    mSetButton(buttonB, notificationName);
}

void clPopupYesNo::onStart() {
    if (pivot.isGone() ||
        caption.isGone() ||
        message.isGone() ||
        buttonA.isGone() ||
        buttonAText.isGone() ||
        buttonB.isGone() ||
        buttonBText.isGone())
        tj::logLine("ERROR: Null components found on popup: " + object().name());
}
