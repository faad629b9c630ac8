// The one home of the stb image decoder and encoder implementations.
// Only PNG and JPEG are decoded: those are the only formats the game loads,
// and every other decoder is attack surface we do not need.

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// Texture::loadImage refuses larger images before decoding; this keeps the
// decoder itself from ever allocating for a huge forged header.
#define STBI_MAX_DIMENSIONS 4096
// Every buffer the decoder gets starts out zeroed, grown ones included: a
// file that leaves parts of its picture unwritten (a component no scan
// covers, a table never defined) then decodes from zeros, the same every
// time, never from whatever memory held before.
#define STBI_MALLOC(size) std::calloc(1, (size))
#define STBI_REALLOC_SIZED(p, oldSize, newSize) tj::stbZeroingRealloc((p), (oldSize), (newSize))
#define STBI_FREE(p) std::free(p)

#include <cstdlib>
#include <cstring>

namespace tj {
namespace {

void* stbZeroingRealloc(void* p, size_t oldSize, size_t newSize) {
    auto* grown = static_cast<unsigned char*>(std::realloc(p, newSize));
    if (grown && newSize > oldSize) std::memset(grown + oldSize, 0, newSize - oldSize);
    return grown;
}

}  // namespace
}  // namespace tj

#include "platform/StbWarningsOff.h"
// Debian's stb_image.h with guards in the JPEG bit readers, written by the
// build (cmake/StbImageGuards.cmake): a corrupt picture fails to decode
// instead of making the decoder shift past its bit register.
#include <stb_image_guarded.h>
#include <stb_image_write.h>
#include "platform/StbWarningsOn.h"
