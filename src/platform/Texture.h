#pragma once
// Textures: pixels in memory that backends upload and draw.
//
// Pixels are kept as 8-bit RGBA whatever the declared format; the format
// says how the game made the texture (32-bit ARGB or 16-bit RGB 5-6-5: a
// 5-6-5 texture stores its colours reduced to 5, 6 and 5 bits, alpha 1).
// apply() marks the pixels changed, so a backend uploads them again.
//
// The game addresses pixels from the bottom-left (y up, as uv v does), but
// rows are stored top row first, the way image files, SDL and GL uploads
// lay them out: a backend uploads them as they are, and a drawn image needs
// no flip.
//
// A texture made from a picture file knows its size from the file's header
// and decodes its pixels only when something reads them: a backend's upload,
// or code. decodeAhead() starts that decode on a background runner, so that
// the read finds it done; a backend that keeps the pixels on the GPU hands
// the main memory's copy back with releaseAfterUpload().

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tj {

class BackgroundRunner;

enum class TextureFormat : uint8_t { ARGB32, RGB565 };

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::ARGB32, bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    std::string name;  // the asset path for loaded textures

    // Colours as floats 0..1; converted to 8 bits per channel (clamped,
    // rounded to nearest, halves to even) and to the format's precision.
    // y counts from the bottom row.
    void setPixel(int x, int y, const glm::vec4& color);
    glm::vec4 getPixel(int x, int y) const;
    void setPixels(std::span<const glm::vec4> colors);  // row by row from the bottom
    void fill(const glm::vec4& color);
    // Raw RGBA8, row by row from the top.
    std::span<const uint8_t> rgba() const;
    std::span<uint8_t> rgbaMutable();
    // Versions come from one process-wide counter, so an address and a
    // version name one set of pixels for good: a backend's upload cache
    // stays right when a freed texture's address is reused.
    void apply() { version_ = nextVersion(); }
    uint64_t version() const { return version_; }

    // Replaces size and pixels with a decoded PNG or JPEG image. On failure
    // answers false and leaves the texture as it was.
    bool loadImage(std::span<const uint8_t> encoded);
    // For pictures that come from outside the game: a whole JPEG only, as
    // validateJpeg (platform/JpegValidator.h) passes it with at most
    // `maxSide` pixels a side, checked before anything is decoded; bytes
    // after the end marker are ignored. On failure `refusal`, when given,
    // says why. Safe on any thread for a texture no other thread touches.
    bool loadJpeg(std::span<const uint8_t> encoded, int maxSide, std::string_view* refusal = nullptr);
    // A texture of the PNG or JPEG file at `path`, its pixels not decoded
    // yet; null when the file cannot be read or is not a picture.
    static std::shared_ptr<Texture> fromPictureFile(const std::string& path);
    // Decodes the file's pixels as a job of `runner` unless they are in
    // memory or on their way.
    void decodeAhead(BackgroundRunner& runner);
    // True when reading the pixels needs no decoding any more.
    bool pixelsReady() const;
    bool pixelsInMemory() const { return !pending_; }
    // For a backend that has uploaded the pixels: frees them in memory when
    // the file gives them again and no code has read or written them. A
    // later read decodes them again.
    void releaseAfterUpload() const;
    // Becomes width × height white pixels whose alpha is `coverage` (one
    // byte a pixel, rows top first), kept in that form: the RGBA pixels are
    // made from it when read and handed back after an upload, so a glyph
    // atlas costs a quarter of its pixels between uploads.
    void setCoverage(int width, int height, std::vector<uint8_t> coverage);
    // Its pixels are (still) the coverage's: cheap to make again.
    bool pixelsFromCoverage() const { return !coverage_.empty() && !touched_; }
    // Alive as long as the texture; a backend holds it weakly to tell a
    // live texture from a freed one.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    // Whole pictures decoded in this process so far (any thread), and the
    // decodes a reader of the pixels had to run or wait for.
    static uint64_t picturesDecoded();
    static uint64_t decodesWaitedFor();

    // PNG bytes of the texture, as it looks (its top row first).
    std::vector<uint8_t> encodeToPNG() const;

    // Releases the pixels (unloaded asset); width and height become 0.
    void unload();
    bool unloaded() const { return unloaded_; }

    static uint8_t toByte(float channel);

private:
    struct Pending;

    int width_;
    int height_;
    TextureFormat format_;
    bool mipmaps_;
    bool unloaded_ = false;
    uint64_t version_ = nextVersion();
    mutable bool touched_ = false;  // code has read or written the pixels
    mutable std::vector<uint8_t> pixels_;
    // While set, the pixels are not in memory: they come from this decode.
    mutable std::shared_ptr<Pending> pending_;
    std::string sourcePath_;  // the picture file, when made from one
    std::vector<uint8_t> coverage_;  // the alpha of white pixels, when made from one
    // Each texture's own, copies included.
    struct Lifetime {
        std::shared_ptr<const void> token = std::make_shared<char>();
        Lifetime() = default;
        Lifetime(const Lifetime&) : Lifetime() {}
        Lifetime& operator=(const Lifetime&) { return *this; }
        operator std::weak_ptr<const void>() const { return token; }
    };
    Lifetime lifetime_;

    static uint64_t nextVersion();
    void ensurePixels() const;
    // The pixels leave memory, to be decoded from the file when read.
    void awaitSource() const;
    void forgetSource();
    // Where pixel (x, y) starts in pixels_; y from the bottom.
    size_t offset(int x, int y) const {
        return (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    }
    bool decode(std::span<const uint8_t> encoded, int maxSide);
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace tj
