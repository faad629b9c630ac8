// The web app's home-screen icons, cut from the game's own splash art: the
// square around its triangle of pegs, scaled to each size the manifest names.
//
//   trijump_gen_icons <splash.png> <output folder>
//
// Writes icon-192.png and icon-512.png (opaque: launchers put them on their
// own backgrounds and shapes, so the wood fills the whole square).

#include <cstdio>
#include <string>
#include <vector>

#include "platform/StbWarningsOff.h"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "stb_image.h"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include "stb_image_resize.h"
#include "png_zlib.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#include "platform/StbWarningsOn.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <splash.png> <output folder>\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* splash = stbi_load(argv[1], &w, &h, &n, 3);
    if (!splash) {
        std::fprintf(stderr, "trijump_gen_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    // The pegs sit in the lower middle of the splash, a little wider than
    // half of it: a square of 0.72 of its width centred there holds them
    // inside the middle four fifths that round launcher masks keep.
    const int side = w * 72 / 100;
    const int cx = w / 2, cy = h * 602 / 1000;
    const int x0 = cx - side / 2, y0 = cy - side / 2;
    if (x0 < 0 || y0 < 0 || y0 + side > h) {
        std::fprintf(stderr, "trijump_gen_icons: %s is not the splash's shape\n", argv[1]);
        stbi_image_free(splash);
        return 1;
    }
    const unsigned char* crop = splash + (static_cast<size_t>(y0) * w + x0) * 3;
    int status = 0;
    for (int size : {192, 512}) {
        std::vector<unsigned char> out(static_cast<size_t>(size) * size * 3);
        const std::string path = std::string(argv[2]) + "/icon-" + std::to_string(size) + ".png";
        if (!stbir_resize_uint8(crop, side, side, w * 3, out.data(), size, size, size * 3, 3) ||
            !stbi_write_png(path.c_str(), size, size, 3, out.data(), size * 3)) {
            std::fprintf(stderr, "trijump_gen_icons: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    stbi_image_free(splash);
    return status;
}
