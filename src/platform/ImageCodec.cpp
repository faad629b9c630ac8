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

#include "platform/StbWarningsOff.h"
#include <stb_image.h>
#include <stb_image_write.h>
#include "platform/StbWarningsOn.h"
