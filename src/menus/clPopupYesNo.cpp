/*
 * Forwards texts and notification names to the labels and buttons of the asking popups, and checks
 * their parts on start through a virtual test that a kind with more parts can widen.
 */
#include "menus/clPopupYesNo.h"

#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

void clPopupChoice::SetCaption(const std::string& captionString) { mSetLabel(caption, captionString); }
void clPopupChoice::SetMessage(const std::string& textString) { mSetLabel(message, textString); }
void clPopupChoice::SetButtonAText(const std::string& textString) { mSetLabel(buttonAText, textString); }
void clPopupChoice::SetButtonANotification(const std::string& notificationName) {
    mSetButton(buttonA, notificationName);
}
void clPopupChoice::SetButtonBText(const std::string& textString) { mSetLabel(buttonBText, textString); }
void clPopupChoice::SetButtonBNotification(const std::string& notificationName) {
    mSetButton(buttonB, notificationName);
}

// An override should include this result, since onStart asks only this one question and would
// otherwise miss the shared parts.
bool clPopupChoice::mPartMissing() const {
    return pivot.isGone() || caption.isGone() || message.isGone() || buttonA.isGone() || buttonAText.isGone() ||
           buttonB.isGone() || buttonBText.isGone();
}

void clPopupChoice::onStart() {
    // Logs once for the whole popup, without saying which part is gone.
    if (mPartMissing()) tj::logLine("ERROR: Null components found on popup: " + object().name());
}
