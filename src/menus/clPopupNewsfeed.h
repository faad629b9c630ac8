#pragma once
// The newsfeed popup: the downloaded promotional picture ("newsfeed.jpg" in
// the save folder) and two buttons, A (to the store) and B (close). Its
// caption, message and button texts are part of its template and are not
// set at run time.
//
// The picture comes from a web server, so it is taken only as a whole JPEG
// that passes tj::validateJpeg, of at most cMAX_PICTURE_SIDE pixels a side
// and cMAX_PICTURE_BYTES bytes; anything else leaves the template's picture
// in place. It is decoded off the frame: the popup opens at once and the
// picture appears in the frame after its decode is done. When the news
// manager decoded it already (as it does when the download completes), that
// picture is shown straight away.

#include <memory>
#include <string>

#include "menus/clPopup.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/PictureDecode.h"
#include "platform/Routine.h"
#include "platform/Texture.h"

class clPopupNewsfeed : public clPopup {
public:
    static constexpr int cPHOTO_SIZE = 512;
    static constexpr int cMAX_PICTURE_SIDE = 2048;
    static constexpr size_t cMAX_PICTURE_BYTES = size_t{1} << 20;

    tj::Weak<tj::SpriteRenderer> newsFeedImage;
    tj::Weak<clMenuTouchComponent> buttonA;
    tj::Weak<clMenuTouchComponent> buttonB;

    void SetButtonANotification(const std::string& notificationName) override;
    void SetButtonBNotification(const std::string& notificationName) override;
    clMenuTouchComponent* mCancelButton() const override { return buttonB.get(); }

    // Decodes the newsfeed picture into `aTexture` when the file exists, in
    // the calling frame; false when it is missing or refused.
    bool mApplyProfilePicture(tj::Texture& aTexture);

    void onStart() override;

    // The decode in progress or done; null before the first frame, when
    // there is no picture file, or when the news manager's picture is shown.
    const std::shared_ptr<tj::PictureDecode>& mPictureDecode() const { return pDecode; }

private:
    std::shared_ptr<tj::PictureDecode> pDecode;

    bool mReadPicture(const std::string& aPath, std::vector<uint8_t>& aBytes) const;
    void mShowPicture(const tj::TextureRef& aTexture);
    tj::Routine mShowWhenDecoded(std::string aPath);
};
