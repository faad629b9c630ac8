#pragma once
// A popup with a caption, a message and one button (A).
// Every part is set in its template; the popup checks them before its
// first frame.

#include <string>

#include "menus/clPopup.h"
#include "menus/components/clMenuTouchComponent.h"

class clPopupOk : public clPopup {
public:
    tj::Weak<tj::TextLabel> caption;
    tj::Weak<tj::TextLabel> message;
    tj::Weak<clMenuTouchComponent> buttonA;
    tj::Weak<tj::TextLabel> buttonAText;

    void SetCaption(const std::string& captionString) override;
    void SetMessage(const std::string& textString) override;
    void SetButtonAText(const std::string& textString) override;
    void SetButtonANotification(const std::string& notificationName) override;

    clMenuTouchComponent* mCancelButton() const override { return buttonA.get(); }
    void onStart() override;
};
