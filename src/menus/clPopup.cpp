/*
 * Gives each popup its depth, shadow, timed closing and button wiring. The manager that opens a
 * popup sets managerRef, popupID and zOrder first, since AttachShadow and mSetButton read them. A
 * popup leaves the screen through the manager, which calls Cleanup just before destroying it.
 */
#include "menus/clPopup.h"

#include "menus/clPopupManager.h"
#include "menus/components/clFadeShadow.h"
#include "menus/components/clMenuPositionComponent.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

void clPopup::SetCaption(const std::string&) {}
void clPopup::SetMessage(const std::string&) {}
void clPopup::SetButtonAText(const std::string&) {}
void clPopup::SetButtonBText(const std::string&) {}
void clPopup::SetButtonCText(const std::string&) {}
void clPopup::SetButtonDText(const std::string&) {}
void clPopup::SetButtonANotification(const std::string&) {}
void clPopup::SetButtonBNotification(const std::string&) {}
void clPopup::SetButtonCNotification(const std::string&) {}
void clPopup::SetButtonDNotification(const std::string&) {}
void clPopup::SetButtonInputBlockerNotification(const std::string&) {}
void clPopup::SetButtonSelfCancelNotification(const std::string&) {}

// Once managerRef is cleared, a running auto-dismiss no longer reaches the manager. The shadow is
// an object of its own, so it is asked to fade out here.
void clPopup::Cleanup() {
    managerRef.reset();
    if (clFadeShadow* shadow = shadowInstance.get()) shadow->RequestfadeOut();
}

// Both spring ends get the same z, so the depth stays put while the pivot moves between hidden and
// showing. zOrder is kept even without a pivot, because the manager derives the next popup's depth
// from it.
void clPopup::SetZorder(float value) {
    zOrder = value;
    clMenuPositionComponent* p = pivot.get();
    if (!p) return;
    p->showingPosition.z = value;
    p->hiddenPosition.z = value;
    // At its depth from the first drawn frame, not only from the pivot's
    // next spring step.
    p->transform().localPosition.z = value;
}

void clPopup::AttachShadow() {
    clPopupManager* manager = managerRef.get();
    if (!manager) return;
    tj::Resources& resources = world().resources();
    const tj::Template* shadowTemplate = resources.load(manager->pShadowPrefab);
    if (!shadowTemplate) {
        tj::logLine("ERROR: Unable to instantiate the popup shadow: " + manager->pShadowPrefab);
        return;
    }
    tj::SceneObject& shadow = resources.instantiate(*shadowTemplate);
    // Added to the template's own z: a popup at -6 shifts its shadow by -5, one unit behind it.
    shadow.transform().localPosition.z += zOrder + 1.0f;
    shadowInstance = shadow.getComponent<clFadeShadow>();
}

double clPopup::dueIn() const {
    if (!autoDismiss) return tj::kNeverDue;
    return world().time().realSecondsFor(static_cast<double>(autoDismissTime - autoDismissElapsedTime));
}

void clPopup::onUpdate() {
    if (!autoDismiss) return;
    autoDismissElapsedTime += world().time().deltaTime;
    if (autoDismissElapsedTime < autoDismissTime) return;
    // Cleared before the request, so it is made once. The dismissal destroys this popup's object,
    // so nothing may follow it here.
    autoDismiss = false;
    if (clPopupManager* manager = managerRef.get()) manager->RequestDismissPopUp(popupID);
}

void clPopup::mSetLabel(const tj::Weak<tj::TextLabel>& aLabel, const std::string& aText) {
    if (tj::TextLabel* label = aLabel.get()) label->text = aText;
}

void clPopup::mSetButton(const tj::Weak<clMenuTouchComponent>& aButton, const std::string& aName) const {
    clMenuTouchComponent* button = aButton.get();
    if (!button) return;
    button->touchUpNotification = aName;
    // The manager parses this decimal text back into the id to find the popup.
    button->touchNotificationHash = std::to_string(popupID);
}
