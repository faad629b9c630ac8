#pragma once
// The popups that ask: a caption, a message and two buttons (A, B), or
// three (A, B, C) in clPopupYesNoCancel. Every part is set in the template;
// the popup checks them before its first frame.

#include <string>

#include "menus/clPopup.h"
#include "menus/components/clMenuTouchComponent.h"

// What both asking kinds have: the texts and buttons A and B.
class clPopupChoice : public clPopup {
public:
    tj::Weak<tj::TextLabel> caption;
    tj::Weak<tj::TextLabel> message;
    tj::Weak<clMenuTouchComponent> buttonA;
    tj::Weak<tj::TextLabel> buttonAText;
    tj::Weak<clMenuTouchComponent> buttonB;
    tj::Weak<tj::TextLabel> buttonBText;

    void SetCaption(const std::string& captionString) override;
    void SetMessage(const std::string& textString) override;
    void SetButtonAText(const std::string& textString) override;
    void SetButtonANotification(const std::string& notificationName) override;
    void SetButtonBText(const std::string& textString) override;
    void SetButtonBNotification(const std::string& notificationName) override;

    clMenuTouchComponent* mCancelButton() const override { return buttonB.get(); }
    void onStart() override;

protected:
    // Whether the pivot or any of the kind's own parts is missing.
    virtual bool mPartMissing() const;
};

// Two buttons: A (yes) and B (no).
class clPopupYesNo : public clPopupChoice {};
