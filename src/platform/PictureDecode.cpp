/*
 * Runs a JPEG decode as a background job and hands the outcome to a polling caller through a
 * shared PictureDecode, whose done flag publishes the texture or the refusal.
 */
#include "platform/PictureDecode.h"

#include <exception>
#include <string_view>
#include <utility>

#include "platform/Background.h"

namespace tj {

void PictureDecode::complete(TextureRef texture, std::string refusal) {
    // The exchange lets one caller through; a later one returns before touching fields that a
    // reader may already be using.
    if (completing_.exchange(true, std::memory_order_acq_rel)) return;
    texture_ = std::move(texture);
    refusal_ = std::move(refusal);
    // Stored last with release order, so a thread that sees done() true also sees both fields
    // written above.
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<PictureDecode> decodeJpegInBackground(BackgroundRunner& runner, TextureRef into,
                                                      std::vector<uint8_t> bytes, int maxSide) {
    auto decode = std::make_shared<PictureDecode>();
    if (!into) {
        decode->complete(nullptr, "no texture to decode into");
        return decode;
    }
    // The job holds its own reference to the decode, so the caller may drop its handle early.
    runner.post([decode, into = std::move(into), bytes = std::move(bytes), maxSide]() mutable {
        try {
            std::string_view refusal;
            if (into->loadJpeg(bytes, maxSide, &refusal))
                decode->complete(std::move(into), {});
            else
                decode->complete(nullptr, std::string(refusal));
        } catch (const std::exception& e) {
            // Out of memory for the pixels, most likely; a worker thread
            // must not end the program for one picture.
            decode->complete(nullptr, e.what());
        }
    });
    return decode;
}

}  // namespace tj
