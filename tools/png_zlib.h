#pragma once
// zlib's best deflate for stb_image_write's PNG files, a good part smaller
// than stb's own: include before stb_image_write.h's implementation, in a
// tool built with TRIJUMP_PNG_ZLIB=1 (and zlib linked).

#if TRIJUMP_PNG_ZLIB
#include <cstdlib>

#include <zlib.h>

namespace tj::pack {

inline unsigned char* zlibCompress(unsigned char* data, int length, int* outLength, int) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace tj::pack

#define STBIW_ZLIB_COMPRESS tj::pack::zlibCompress
#endif
