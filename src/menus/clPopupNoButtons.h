#pragma once
// A popup with a caption and a message and no buttons: it closes by
// request or by itself after a set time.
// Every part is set in its template; the popup checks them before its
// first frame.

#include <string>

#include "menus/clPopup.h"

class clPopupNoButtons : public clPopup {
public:
    tj::Weak<tj::TextLabel> caption;
    tj::Weak<tj::TextLabel> message;

    void SetCaption(const std::string& captionString) override;
    void SetMessage(const std::string& textString) override;

    void onStart() override;
};
