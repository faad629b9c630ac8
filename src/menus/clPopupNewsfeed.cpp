#include "menus/clPopupNewsfeed.h"

#include <exception>
#include <memory>

#include "menus/components/clMenuTouchComponent.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "util/clAuxFunctions.h"

void clPopupNewsfeed::SetButtonANotification(const std::string& notificationName) {
    mSetButton(buttonA, notificationName);
}

void clPopupNewsfeed::SetButtonBNotification(const std::string& notificationName) {
    mSetButton(buttonB, notificationName);
}

bool clPopupNewsfeed::mDecodePicture(tj::Texture& aTexture, const std::string& aPath) {
    std::vector<uint8_t> bytes;
    try {
        bytes = tj::Files::readAllBytesOrThrow(aPath);
    } catch (const std::exception& e) {
        tj::logLine(std::string("clPopupNewsfeed::mDecodePicture -> Exception: ") + e.what());
        return false;
    }
    // The store addresses ride behind the picture's end marker; the decoder
    // stops there.
    if (!aTexture.loadJpeg(bytes, cMAX_PICTURE_SIDE)) {
        tj::logLine("WARNING: Newsfeed picture refused (not a whole JPEG of at most 2048 x 2048): " + aPath);
        return false;
    }
    return true;
}

bool clPopupNewsfeed::mApplyProfilePicture(tj::Texture& aTexture) {
    const std::string path = clAuxFunctions::mGetApplicationSavePath() + "newsfeed.jpg";
    if (!tj::Files::exists(path)) return false;
    return mDecodePicture(aTexture, path);
}

void clPopupNewsfeed::onStart() {
    const std::string path = clAuxFunctions::mGetApplicationSavePath() + "newsfeed.jpg";
    if (!tj::Files::exists(path)) return;
    auto texture = std::make_shared<tj::Texture>(cPHOTO_SIZE, cPHOTO_SIZE, tj::TextureFormat::RGB565, false);
    if (!mDecodePicture(*texture, path)) return;
    texture->name = "newsfeed.jpg";
    if (tj::SpriteRenderer* sprite = newsFeedImage.get()) clAuxFunctions::mSetTextureOnSpriteRenderer(texture, *sprite);
}
