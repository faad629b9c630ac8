// A downloaded "newsfeed.jpg" as the newsfeed popup decodes it: a whole
// JPEG of bounded size, or refused.

#include <cstddef>
#include <cstdint>
#include <span>

#include "menus/clPopupNewsfeed.h"
#include "platform/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The popup's texture; what it held before does not matter to the decode.
    static tj::Texture texture(clPopupNewsfeed::cPHOTO_SIZE, clPopupNewsfeed::cPHOTO_SIZE,
                               tj::TextureFormat::RGB565);
    texture.loadJpeg(std::span<const uint8_t>(data, size), clPopupNewsfeed::cMAX_PICTURE_SIDE);
    return 0;
}
