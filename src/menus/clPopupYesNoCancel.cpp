/*
 * Adds the third button to the two-button base and widens its start check.
 */
#include "menus/clPopupYesNoCancel.h"

#include "menus/components/clMenuTouchComponent.h"

void clPopupYesNoCancel::SetButtonCText(const std::string& textString) { mSetLabel(buttonCText, textString); }
void clPopupYesNoCancel::SetButtonCNotification(const std::string& notificationName) {
    mSetButton(buttonC, notificationName);
}

// The base's parts are tested first; its onStart reports the result.
bool clPopupYesNoCancel::mPartMissing() const {
    return clPopupChoice::mPartMissing() || buttonC.isGone() || buttonCText.isGone();
}
