/*
 * Forwards texts and the button's notification name to the parts of a one-button popup, then
 * checks on start that those parts exist.
 */
#include "menus/clPopupOk.h"

#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void clPopupOk::SetCaption(const std::string& captionString) { mSetLabel(caption, captionString); }
void clPopupOk::SetMessage(const std::string& textString) { mSetLabel(message, textString); }
void clPopupOk::SetButtonAText(const std::string& textString) { mSetLabel(buttonAText, textString); }
void clPopupOk::SetButtonANotification(const std::string& notificationName) {
    mSetButton(buttonA, notificationName);
}

// However many parts are gone, one line is logged; it names the popup, not the part.
void clPopupOk::onStart() {
    if (pivot.isGone() ||
        caption.isGone() ||
        message.isGone() ||
        buttonA.isGone() ||
        buttonAText.isGone())
        tj::logLine("ERROR: Null components found on popup: " + object().name());
}
