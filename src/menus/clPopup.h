#pragma once
// The base of every popup: a script on the root of a popup template. The
// popup manager opens it, gives it its id and depth, fills in its texts and
// button notifications through the setters below, and closes it. A popup
// opened with auto-dismiss closes itself once its time is up.
//
// The setters do nothing here; each popup kind overrides those its template
// has parts for.

#include <string>

#include "platform/Handle.h"
#include "platform/Render.h"
#include "platform/Script.h"

class clPopupManager;
class clFadeShadow;
class clMenuPositionComponent;
class clMenuTouchComponent;

class clPopup : public tj::Script {
public:
    tj::Weak<clPopupManager> managerRef;  // cleared when the popup is closed
    int popupType = 0;                    // index into the manager's definitions
    int popupID = 0;                      // from 1 upwards
    float zOrder = 0.0f;                  // more negative is further in front
    std::string resultNotificationName;   // empty: a button just closes the popup
    bool autoDismiss = false;
    float autoDismissTime = 0.0f;         // seconds
    float autoDismissElapsedTime = 0.0f;  // seconds
    tj::Weak<clFadeShadow> shadowInstance;
    tj::Weak<clMenuPositionComponent> pivot;  // template: carries the content

    virtual void SetCaption(const std::string& captionString);
    virtual void SetMessage(const std::string& textString);
    virtual void SetButtonAText(const std::string& textString);
    virtual void SetButtonBText(const std::string& textString);
    virtual void SetButtonCText(const std::string& textString);
    virtual void SetButtonDText(const std::string& textString);
    virtual void SetButtonANotification(const std::string& notificationName);
    virtual void SetButtonBNotification(const std::string& notificationName);
    virtual void SetButtonCNotification(const std::string& notificationName);
    virtual void SetButtonDNotification(const std::string& notificationName);
    virtual void SetButtonInputBlockerNotification(const std::string& notificationName);
    virtual void SetButtonSelfCancelNotification(const std::string& notificationName);

    // The button Escape presses: the one that declines or closes. None for
    // a popup without buttons.
    virtual clMenuTouchComponent* mCancelButton() const { return nullptr; }

    void Cleanup();
    void SetZorder(float value);
    void AttachShadow();

    void onUpdate() override;
    double dueIn() const override;

protected:
    // A label's text; nothing when the label is missing.
    static void mSetLabel(const tj::Weak<tj::TextLabel>& aLabel, const std::string& aText);
    // The button posts `aName` on release, with this popup's id as its data.
    void mSetButton(const tj::Weak<clMenuTouchComponent>& aButton, const std::string& aName) const;
};
