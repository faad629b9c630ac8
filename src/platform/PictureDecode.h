#pragma once
// A picture from outside the game, checked and decoded off the frame: the
// caller starts the decode and polls done() once a frame; a large picture
// (or a hostile one that passes every check and is still slow) never holds
// up a frame.
//
//   auto decode = tj::decodeJpegInBackground(world.application().background(),
//                                            texture, std::move(bytes), 2048);
//   while (!decode->done()) co_await tj::NextFrame{};
//   if (decode->texture()) ...show it...; else log(decode->refusal());
//
// The texture handed in belongs to the decode until done() is true; touch
// it only afterwards, and only through texture().

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace tj {

class BackgroundRunner;

class PictureDecode {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Valid once done(): the decoded texture, or null and why not.
    const TextureRef& texture() const { return texture_; }
    const std::string& refusal() const { return refusal_; }

    // For the job, from any thread; only the first call counts.
    void complete(TextureRef texture, std::string refusal);

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> completing_{false};
    TextureRef texture_;
    std::string refusal_;
};

// Texture::loadJpeg(bytes, maxSide) on `into`, as a job of `runner`.
std::shared_ptr<PictureDecode> decodeJpegInBackground(BackgroundRunner& runner, TextureRef into,
                                                      std::vector<uint8_t> bytes, int maxSide);

}  // namespace tj
