/*
 * Keeps a picture as 8-bit RGBA and fills it from colours, PNG or JPEG bytes, a picture file or a
 * coverage mask. Code that needs the pixels goes through ensurePixels(), which first settles a
 * pending file decode or expands the coverage. fromPictureFile() and releaseAfterUpload() leave a
 * Pending in place of the pixels, and decodeAhead() gives that same Pending to a background job,
 * so job and reader share one decode. touched_ records access by code and keeps those pixels from
 * being released. Pixel edits do not change the version: the caller follows them with apply().
 */
#include "platform/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/Background.h"
#include "platform/Files.h"
#include "platform/JpegValidator.h"
#include "platform/Log.h"

namespace tj {

namespace {

constexpr int kMaxImageSide = 4096;

// Nearest integer, exact halves to the even neighbour, whatever the
// current floating-point rounding mode is.
float roundHalfEven(float v) {
    // Exact halves pick the even neighbour: 2.5 has lower 2, which is even, and gives 2; 3.5 has
    // lower 3 and gives 4.
    const float lower = std::floor(v);
    const float diff = v - lower;
    if (diff > 0.5f) return lower + 1.0f;
    if (diff < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

float clamp01(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return v > 1.0f ? 1.0f : v;
}

// A channel reduced to `levels` steps (31 or 63), stored as the nearest
// 8-bit value of that step.
uint8_t reduce(float channel, float levels) {
    // With 31 levels, 0.5 becomes 15.5, rounds to step 16 and is stored as 132 (16 * 255 / 31 =
    // 131.6). With 63 levels it becomes step 32, stored as 130.
    const float step = roundHalfEven(clamp01(channel) * levels);
    return static_cast<uint8_t>(roundHalfEven(step * 255.0f / levels));
}

bool isPng(std::span<const uint8_t> b) {
    static constexpr uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool isJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Write callback for stb_image_write. It appends, so the output comes out whole even when it is
// handed over in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Plain statistics: relaxed order is enough because no other data is published through them.
std::atomic<uint64_t> g_decoded{0};
std::atomic<uint64_t> g_waitedFor{0};

}  // namespace

// One decode of a picture file's pixels, run by whoever comes first: the
// background job or the first reader, who otherwise waits for the job.
struct Texture::Pending {
    std::string path;
    int width = 0;
    int height = 0;
    std::mutex mutex;
    bool ran = false;
    bool posted = false;  // main thread only
    std::atomic<bool> done{false};
    // Stays empty when the decode fails or the size differs; ensurePixels() recognises failure by
    // the length.
    std::vector<uint8_t> pixels;  // the decoded picture, when it decoded

    // The lock is held for the whole decode, so a second caller blocks until the first has
    // finished and then leaves at the `ran` test. `ran` is set before the work, so a failed decode
    // is not tried again.
    void run() {
        std::lock_guard<std::mutex> lock(mutex);
        if (ran) return;
        ran = true;
        try {
            Texture decoded(0, 0);
            const std::optional<std::vector<uint8_t>> bytes = Files::readAllBytes(path);
            // A file changed since its size was read is not taken.
            if (bytes && decoded.loadImage(*bytes) && decoded.width_ == width && decoded.height_ == height)
                pixels = std::move(decoded.pixels_);
        } catch (const std::exception&) {
            // Out of memory, most likely: the reader gets blank pixels.
            pixels.clear();
        }
        g_decoded.fetch_add(1, std::memory_order_relaxed);
        // Set after failures too. The release pairs with the acquire in pixelsReady(), so whoever
        // sees true also sees the finished result.
        done.store(true, std::memory_order_release);
    }
};

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format), mipmaps_(mipmaps) {
    // Both sides are widened before multiplying, so the product is not computed in int. A negative
    // side has become 0 and gives an empty buffer.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // A 5-6-5 texture has no alpha channel: it reads as opaque.
    if (format_ == TextureFormat::RGB565)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

uint64_t Texture::nextVersion() {
    // Only uniqueness matters, so relaxed order will do. Counting starts at 1, so no texture gets
    // version 0.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

uint8_t Texture::toByte(float channel) {
    // Clamping first keeps the cast within 0..255, NaN included. For example 0.5 gives 127.5,
    // which rounds to the even 128.
    return static_cast<uint8_t>(roundHalfEven(clamp01(channel) * 255.0f));
}

namespace {

void encode(TextureFormat format, const glm::vec4& c, uint8_t out[4]) {
    if (format == TextureFormat::RGB565) {
        out[0] = reduce(c.r, 31.0f);
        out[1] = reduce(c.g, 63.0f);
        out[2] = reduce(c.b, 31.0f);
        out[3] = 255;
    } else {
        out[0] = Texture::toByte(c.r);
        out[1] = Texture::toByte(c.g);
        out[2] = Texture::toByte(c.b);
        out[3] = Texture::toByte(c.a);
    }
}

}  // namespace

TextureRef Texture::fromPictureFile(const std::string& path) {
    // A PNG's size is in its first chunk, the rest is read when it decodes;
    // a JPEG (and a PNG whose palette decides) is read whole.
    constexpr size_t kPngHeaderBytes = 8 + 8 + 13;  // signature, chunk head, IHDR
    std::optional<std::vector<uint8_t>> bytes = Files::readRegularFilePrefix(path, kPngHeaderBytes);
    if (!bytes || (!isPng(*bytes) && !isJpeg(*bytes))) return nullptr;
    int w = 0, h = 0, channels = 0;
    // Looks through `bytes` by reference, so the second call below sees the whole file instead of
    // the prefix. The length test protects the cast to int.
    auto readInfo = [&] {
        return bytes->size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
               stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels);
    };
    if (isJpeg(*bytes) || !readInfo()) {
        bytes = Files::readAllBytes(path);
        // The signature is tested again because this is a separate read, and the file may have
        // changed since the prefix was taken.
        if (!bytes || (!isPng(*bytes) && !isJpeg(*bytes)) || !readInfo()) return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return nullptr;
    // A JPEG must pass the structural check before its size is believed.
    if (isJpeg(*bytes) && !validateJpeg(*bytes, JpegLimits{kMaxImageSide, kMaxJpegScans}).ok()) return nullptr;
    // Built empty and then given its size directly, so no pixel buffer is allocated until
    // something reads it.
    auto texture = std::make_shared<Texture>(0, 0);
    texture->width_ = w;
    texture->height_ = h;
    texture->sourcePath_ = path;
    texture->awaitSource();
    return texture;
}

void Texture::awaitSource() const {
    // A Pending runs only once, so every release needs a fresh one. It carries the known size for
    // run() to compare with what the file then holds.
    pending_ = std::make_shared<Pending>();
    pending_->path = sourcePath_;
    pending_->width = width_;
    pending_->height = height_;
}

void Texture::decodeAhead(BackgroundRunner& runner) {
    if (!pending_ || pending_->posted) return;
    pending_->posted = true;
    // The job holds its own reference to the Pending and none to the texture, so the texture may
    // be freed or given other pixels before the job runs.
    runner.post([pending = pending_] { pending->run(); });
}

// Can be true while pixelsInMemory() is still false: a finished decode moves into the texture only
// at the first read.
bool Texture::pixelsReady() const { return !pending_ || pending_->done.load(std::memory_order_acquire); }

void Texture::ensurePixels() const {
    if (!pending_) {
        // Coverage is expanded only when no RGBA copy exists. A coverage byte of 128 becomes 255,
        // 255, 255, 128.
        if (pixels_.empty() && !coverage_.empty()) {
            pixels_.resize(coverage_.size() * 4);
            for (size_t i = 0; i < coverage_.size(); ++i) {
                pixels_[i * 4 + 0] = 255;
                pixels_[i * 4 + 1] = 255;
                pixels_[i * 4 + 2] = 255;
                pixels_[i * 4 + 3] = coverage_[i];
            }
        }
        return;
    }
    // Detached first, so that later reads take the short path above and the use count below no
    // longer includes this texture.
    std::shared_ptr<Pending> pending = std::move(pending_);
    pending_.reset();
    if (!pending->done.load(std::memory_order_acquire)) g_waitedFor.fetch_add(1, std::memory_order_relaxed);
    // Returns at once after a finished job, waits for a running one, and otherwise decodes here on
    // the reader's thread.
    pending->run();
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    // Moving is allowed only for the sole owner; a copy of the texture that shares this Pending
    // still needs the pixels for its own first read. On failure the blank buffer keeps the rule
    // that pixels_ holds width * height * 4 bytes.
    if (pending->pixels.size() == size) {
        // Shared only with a finished job or a copy of this texture.
        if (pending.use_count() == 1) pixels_ = std::move(pending->pixels);
        else pixels_ = pending->pixels;
    } else {
        logLine("WARNING: texture unreadable, drawn blank: " + pending->path);
        pixels_.assign(size, 0);
    }
}

void Texture::setCoverage(int width, int height, std::vector<uint8_t> coverage) {
    // Must precede the assignment of coverage_, which it clears. It also drops a pending decode
    // that would otherwise supply the pixels at the next read.
    forgetSource();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    unloaded_ = false;
    // A short mask is padded with 0, so the rest is transparent; extra bytes are cut off.
    coverage.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    coverage_ = std::move(coverage);
    pixels_.clear();
    pixels_.shrink_to_fit();
    // Earlier access concerned the old pixels. Clearing the mark lets releaseAfterUpload() free
    // the expanded copy again.
    touched_ = false;
    apply();
}

void Texture::releaseAfterUpload() const {
    // With a decode pending there is nothing to free, and touched pixels may hold edits that
    // neither file nor coverage could give back.
    if (pending_ || touched_) return;
    if (!coverage_.empty()) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        return;
    }
    // Without a file or coverage, these pixels are the only copy and must stay.
    if (sourcePath_.empty()) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
    awaitSource();
}

void Texture::forgetSource() {
    // A job already posted keeps its own reference and still runs; this texture just no longer
    // takes its result.
    pending_.reset();
    sourcePath_.clear();
    coverage_.clear();
    coverage_.shrink_to_fit();
}

uint64_t Texture::picturesDecoded() { return g_decoded.load(std::memory_order_relaxed); }
uint64_t Texture::decodesWaitedFor() { return g_waitedFor.load(std::memory_order_relaxed); }

std::span<const uint8_t> Texture::rgba() const {
    // Leaves touched_ alone, unlike the other accessors, so a backend can read for its upload and
    // still release afterwards.
    ensurePixels();
    return pixels_;
}

std::span<uint8_t> Texture::rgbaMutable() {
    ensurePixels();
    // Writes through the span cannot be noticed later, so the pixels count as changed from here
    // on.
    touched_ = true;
    return pixels_;
}

void Texture::setPixel(int x, int y, const glm::vec4& color) {
    ensurePixels();
    touched_ = true;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    encode(format_, color, &pixels_[offset(x, y)]);
}

glm::vec4 Texture::getPixel(int x, int y) const {
    ensurePixels();
    // Reading also pins the pixels in memory, so repeated reads after an upload do not each decode
    // the file again. Outside the picture the answer is transparent black.
    touched_ = true;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    const uint8_t* p = &pixels_[offset(x, y)];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::setPixels(std::span<const glm::vec4> colors) {
    ensurePixels();
    touched_ = true;
    // A short list fills what it covers; extra colours are ignored.
    const size_t count = std::min(colors.size(), pixels_.size() / 4);
    const auto w = static_cast<size_t>(width_);
    // With width 4, colour 5 goes to x = 1, y = 1, counted from the bottom. An empty texture gives
    // count 0, so the division by w is never reached.
    for (size_t i = 0; i < count; ++i)
        encode(format_, colors[i], &pixels_[offset(static_cast<int>(i % w), static_cast<int>(i / w))]);
}

void Texture::fill(const glm::vec4& color) {
    ensurePixels();
    touched_ = true;
    uint8_t px[4];
    encode(format_, color, px);
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

bool Texture::loadImage(std::span<const uint8_t> encoded) {
    if (isJpeg(encoded)) return loadJpeg(encoded, kMaxImageSide);
    if (!isPng(encoded) || !decode(encoded, kMaxImageSide)) return false;
    // The old source is dropped only after success, so a refused image leaves a pending decode or
    // coverage usable.
    forgetSource();
    return true;
}

bool Texture::loadJpeg(std::span<const uint8_t> encoded, int maxSide, std::string_view* refusal) {
    auto refuse = [refusal](std::string_view why) {
        if (refusal) *refusal = why;
        return false;
    };
    // The decoder trusts the file's tables and sizes; nothing reaches it
    // that this walk refuses.
    const JpegVerdict verdict = validateJpeg(encoded, JpegLimits{std::min(maxSide, kMaxImageSide), kMaxJpegScans});
    if (!verdict.ok()) return refuse(verdict.refusal);
    // The validator has already applied the tighter maxSide. The span is cut at the end it found,
    // so trailing bytes do not reach the decoder.
    if (!decode(encoded.first(verdict.end), kMaxImageSide)) return refuse("the decoder refused it");
    forgetSource();
    if (refusal) *refusal = {};
    return true;
}

bool Texture::decode(std::span<const uint8_t> encoded, int maxSide) {
    if (encoded.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    const int length = static_cast<int>(encoded.size());

    int w = 0, h = 0, channels = 0;
    // Size from the header first, so that a forged size never reaches the
    // decoder's allocation.
    if (!stbi_info_from_memory(encoded.data(), length, &w, &h, &channels)) return false;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return false;

    int dw = 0, dh = 0;
    // The final 4 asks for RGBA whatever the file's channel count, which the size computed below
    // relies on.
    stbi_uc* decoded = stbi_load_from_memory(encoded.data(), length, &dw, &dh, &channels, 4);
    if (!decoded) return false;
    if (dw != w || dh != h) {
        stbi_image_free(decoded);
        return false;
    }
    std::vector<uint8_t> pixels(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);

    // Members change only from here on, after each check has passed, so a failure above leaves the
    // texture as it was.
    width_ = w;
    height_ = h;
    // Decoded pixels keep their full 8-bit precision.
    format_ = TextureFormat::ARGB32;
    pixels_ = std::move(pixels);
    unloaded_ = false;
    apply();
    return true;
}

std::vector<uint8_t> Texture::encodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    ensurePixels();
    touched_ = true;
    // Rows are stored top first, as PNG wants them, so the stride is simply width * 4. A failed
    // write answers an empty vector, as an empty texture does.
    if (!stbi_write_png_to_func(appendBytes, &out, width_, height_, 4, pixels_.data(), width_ * 4)) out.clear();
    return out;
}

void Texture::unload() {
    // Without this, a pending decode or the coverage would bring pixels back at the next read.
    forgetSource();
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
    unloaded_ = true;
    apply();
}

}  // namespace tj
