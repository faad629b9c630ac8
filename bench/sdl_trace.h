#pragma once
// A recording of the SDL calls a program draws with. window_bench records
// what the game's window backend asks of SDL (bench/sdl_record.cpp wraps
// the calls at link time), and bare_sdl makes the same calls again with
// nothing of the game around them: the floor the game is measured against.
//
// The file: kMagic, then records of one Op byte and the call's arguments as
// it took them (texture pixels included), in call order. Measure records
// mark the frames the benchmark times. Plain SDL and the C++ library only.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace bench::trace {

inline constexpr char kMagic[8] = {'T', 'J', 'S', 'D', 'L', 'T', 'R', '1'};

enum class Op : uint8_t {
    CreateWindow,    // i32 w, h, u32 flags
    CreateTexture,   // u32 id, u32 format, i32 access, w, h
    DestroyTexture,  // u32 id
    UpdateTexture,   // u32 id, opt SDL_Rect, i32 rowBytes, rows, then the rows
    TextureBlend,    // u32 id, i32 mode
    TextureScale,    // u32 id, i32 mode
    TextureColor,    // u32 id, u8 r, g, b
    TextureAlpha,    // u32 id, u8 a
    Copy,            // u32 id, opt SDL_Rect src, opt SDL_FRect dst
    CopyEx,          // u32 id, opt src, opt dst, f64 angle, opt SDL_FPoint centre, i32 flip
    Geometry,        // u32 id (0: none), i32 n, SDL_Vertex[n], i32 m, int[m]
    FillRect,        // opt SDL_Rect
    Clear,           //
    DrawColor,       // u8 r, g, b, a
    DrawBlend,       // i32 mode
    Clip,            // opt SDL_Rect
    Viewport,        // opt SDL_Rect
    Present,         //
    Measure,         // u8: 1 the timed frames start, 0 they end
};

// Appends records to memory; written out at the end, so that recording
// costs the measured frames next to nothing.
class Writer {
public:
    std::vector<uint8_t> bytes;

    Writer() : bytes(std::begin(kMagic), std::end(kMagic)) {}
    void op(Op o) { put(static_cast<uint8_t>(o)); }
    template <typename T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        raw(&value, sizeof value);
    }
    // A pointer argument: a presence byte, then the value when there is one.
    template <typename T>
    void opt(const T* value) {
        put(static_cast<uint8_t>(value != nullptr));
        if (value) put(*value);
    }
    void raw(const void* data, size_t size) {
        const auto* b = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), b, b + size);
    }
    bool save(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && ok;
    }
};

// Reads records back; any read past the end sets `failed` and gives zeros.
class Reader {
public:
    bool load(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return false;
        bytes_.clear();
        uint8_t chunk[1 << 16];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes_.insert(bytes_.end(), chunk, chunk + n);
        std::fclose(f);
        at_ = sizeof kMagic;
        failed = bytes_.size() < sizeof kMagic || std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0;
        return !failed;
    }
    bool done() const { return failed || at_ >= bytes_.size(); }
    void rewind() { at_ = sizeof kMagic; }
    Op op() { return static_cast<Op>(get<uint8_t>()); }
    template <typename T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (!take(&value, sizeof value)) failed = true;
        return value;
    }
    // An optional argument: true with `value` set when it was given.
    template <typename T>
    bool opt(T& value) {
        if (!get<uint8_t>()) return false;
        value = get<T>();
        return true;
    }
    // `size` bytes in place, or null past the end.
    const uint8_t* span(size_t size) {
        if (bytes_.size() - at_ < size) {
            failed = true;
            return nullptr;
        }
        const uint8_t* p = bytes_.data() + at_;
        at_ += size;
        return p;
    }
    bool failed = true;

private:
    bool take(void* out, size_t size) {
        const uint8_t* p = span(size);
        if (p) std::memcpy(out, p, size);
        return p != nullptr;
    }
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace bench::trace
