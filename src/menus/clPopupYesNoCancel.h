#pragma once
// A popup with a caption, a message and three buttons (A, B, C).
// Every part is set in its template; the popup checks them before its
// first frame.

#include <string>

#include "menus/clPopupYesNo.h"
#include "menus/components/clMenuTouchComponent.h"

class clPopupYesNoCancel : public clPopupChoice {
public:
    tj::Weak<clMenuTouchComponent> buttonC;
    tj::Weak<tj::TextLabel> buttonCText;

    void SetButtonCText(const std::string& textString) override;
    void SetButtonCNotification(const std::string& notificationName) override;
    clMenuTouchComponent* mCancelButton() const override { return buttonC.get(); }

protected:
    bool mPartMissing() const override;
};
