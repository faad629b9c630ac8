/*
 * Puts a downloaded picture from the save folder on the popup's sprite. On start the news
 * manager's own texture is preferred; failing that, the file is read in the calling frame, its
 * bytes go to a background decode, and a routine waits for the result. A missing, unreadable or
 * refused file leaves the sprite untouched.
 */
#include "menus/clPopupNewsfeed.h"

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "core/clGameRefs.h"
#include "menus/components/clMenuTouchComponent.h"
#include "platform/Application.h"
#include "platform/Background.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "services/clNewsManager.h"
#include "util/clAuxFunctions.h"

namespace {

void logRefused(std::string_view aWhy, const std::string& aPath) {
    tj::logLine("WARNING: Newsfeed picture refused (" + std::string(aWhy) + "): " + aPath);
}

}  // namespace

void clPopupNewsfeed::SetButtonANotification(const std::string& notificationName) {
    mSetButton(buttonA, notificationName);
}

void clPopupNewsfeed::SetButtonBNotification(const std::string& notificationName) {
    mSetButton(buttonB, notificationName);
}

// Turns a reader's exception into a logged false, so a file that disappears after the caller's
// exists check, or cannot be read, ends the attempt quietly.
bool clPopupNewsfeed::mReadPicture(const std::string& aPath, std::vector<uint8_t>& aBytes) const {
    try {
        aBytes = tj::Files::readRegularFileOrThrow(aPath, cMAX_PICTURE_BYTES);
    } catch (const std::exception& e) {
        tj::logLine(std::string("clPopupNewsfeed::mReadPicture -> Exception: ") + e.what());
        return false;
    }
    return true;
}

bool clPopupNewsfeed::mApplyProfilePicture(tj::Texture& aTexture) {
    const std::string path = clAuxFunctions::mGetApplicationSavePath() + "newsfeed.jpg";
    if (!tj::Files::exists(path)) return false;
    std::vector<uint8_t> bytes;
    if (!mReadPicture(path, bytes)) return false;
    std::string_view refusal;
    if (!aTexture.loadJpeg(bytes, cMAX_PICTURE_SIDE, &refusal)) {
        logRefused(refusal, path);
        return false;
    }
    return true;
}

void clPopupNewsfeed::mShowPicture(const tj::TextureRef& aTexture) {
    aTexture->name = "newsfeed.jpg";
    // The sprite is held weakly, so a picture that arrives after it is gone is dropped.
    if (tj::SpriteRenderer* sprite = newsFeedImage.get()) clAuxFunctions::mSetTextureOnSpriteRenderer(aTexture, *sprite);
}

void clPopupNewsfeed::onStart() {
    const std::string path = clAuxFunctions::mGetApplicationSavePath() + "newsfeed.jpg";
    if (!tj::Files::exists(path)) return;
    // Downloaded and decoded in this run: nothing left to do.
    if (const clNewsManager* news = clGameRefs::pNewsManager.get()) {
        // The path must match as well, so a picture held for another file is not shown here.
        if (news->pPicture && news->pImagePath == path) {
            mShowPicture(news->pPicture);
            return;
        }
    }
    std::vector<uint8_t> bytes;
    if (!mReadPicture(path, bytes)) return;
    auto texture = std::make_shared<tj::Texture>(cPHOTO_SIZE, cPHOTO_SIZE, tj::TextureFormat::RGB565, false);
    // Texture and bytes are moved into the decode; neither local may be used afterwards.
    pDecode = tj::decodeJpegInBackground(world().application().background(), std::move(texture), std::move(bytes),
                                         cMAX_PICTURE_SIDE);
    startRoutine(mShowWhenDecoded(path));
}

// The path is taken by value because the coroutine outlives onStart, whose local string a
// reference would leave dangling.
tj::Routine clPopupNewsfeed::mShowWhenDecoded(std::string aPath) {
    // This local copy keeps the decode alive across the waits, whatever happens to pDecode.
    const std::shared_ptr<tj::PictureDecode> decode = pDecode;
    while (!decode->done()) co_await tj::NextFrame{};
    if (!decode->texture()) {
        logRefused(decode->refusal(), aPath);
        co_return;
    }
    mShowPicture(decode->texture());
}
