#pragma once
// The newsfeed popup: the downloaded promotional picture ("newsfeed.jpg" in
// the save folder) and two buttons, A (to the store) and B (close). Its
// caption, message and button texts are part of its template and are not
// set at run time.
//
// The picture comes from a web server, so it is decoded only as a whole
// JPEG of at most cMAX_PICTURE_SIDE pixels a side; anything else leaves the
// template's picture in place.

#include <string>

#include "menus/clPopup.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Texture.h"

class clPopupNewsfeed : public clPopup {
public:
    static constexpr int cPHOTO_SIZE = 512;
    static constexpr int cMAX_PICTURE_SIDE = 2048;

    tj::Weak<tj::SpriteRenderer> newsFeedImage;
    tj::Weak<clMenuTouchComponent> buttonA;
    tj::Weak<clMenuTouchComponent> buttonB;

    void SetButtonANotification(const std::string& notificationName) override;
    void SetButtonBNotification(const std::string& notificationName) override;

    // Decodes the newsfeed picture into `aTexture` when the file exists;
    // false when it is missing or refused.
    bool mApplyProfilePicture(tj::Texture& aTexture);

    void onStart() override;

private:
    bool mDecodePicture(tj::Texture& aTexture, const std::string& aPath);
};
