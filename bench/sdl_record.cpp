/*
 * Logs a program's SDL window, texture and drawing calls into memory and passes each one on to
 * SDL. While a recording is on, a wrapper swaps texture pointers for small ids and appends a
 * record to the trace held by g_recording. Starting sets up an empty trace, stopping takes it away
 * and may write it to disk, and with none set up the wrappers only forward. Recording has to start
 * before the textures are created, because ids are given out at creation: a texture made earlier
 * is recorded as 0, or its record is left out.
 */
#include "sdl_record.h"

#include <memory>
#include <unordered_map>

#include "sdl_trace.h"

namespace bench::trace {

namespace {

struct Recording {
    Writer out;
    // Holds live textures only. SDL may give a freed address to a new texture, so an entry has to
    // go when its texture does.
    std::unordered_map<const SDL_Texture*, uint32_t> ids;
    // Width and height by id, for updates that name no rectangle. Entries outlive their texture,
    // but cannot clash because ids are not reused within a recording.
    std::unordered_map<uint32_t, SDL_Point> sizes;
    uint32_t nextId = 1;

    // Gives 0 both for a null texture and for one not created during this recording, which is why
    // nextId starts at 1.
    uint32_t id(const SDL_Texture* texture) {
        if (!texture) return 0;
        const auto it = ids.find(texture);
        return it == ids.end() ? 0 : it->second;
    }
};

// Null means recording is off; code that touches the trace directly has to check this first.
std::unique_ptr<Recording> g_recording;

// A call's arguments as the trace keeps them: values as they are, pointer
// arguments as optional values.
template <typename T>
void write(Writer& out, const T& value) {
    out.put(value);
}
// Chosen only for pointers to const. A pointer to non-const would match the overload above better
// and have its address stored instead of its value.
template <typename T>
void write(Writer& out, const T* value) {
    out.opt(value);
}

// The fold writes the arguments from left to right with no padding between them, and each one's
// type sets its width, so callers must match the layout listed beside the Op. TextureColor, for
// example, takes 1 + 4 + 3 = 8 bytes.
template <typename... Args>
void record(Op op, const Args&... args) {
    if (!g_recording) return;
    g_recording->out.op(op);
    (write(g_recording->out, args), ...);
}

uint32_t textureId(const SDL_Texture* texture) { return g_recording ? g_recording->id(texture) : 0; }

}  // namespace

void startRecording() { g_recording = std::make_unique<Recording>(); }

void markMeasure(bool measuring) { record(Op::Measure, static_cast<uint8_t>(measuring)); }

// The move empties g_recording before the save, so recording is off even if writing fails. Also
// true when no recording was running.
bool stopRecording(const std::string& path) {
    const std::unique_ptr<Recording> done = std::move(g_recording);
    return !done || path.empty() || done->out.save(path);
}

}  // namespace bench::trace

using bench::trace::g_recording;
using bench::trace::Op;
using bench::trace::record;
using bench::trace::textureId;

// Each wrapper records the call as it is made (successful or not), then
// makes it.
extern "C" {

// Under the linker's --wrap option, calls to SDL_X land in __wrap_SDL_X, and __real_SDL_X reaches
// SDL itself. Each pair must keep SDL's exact signature.
SDL_Window* __real_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    record(Op::CreateWindow, w, h, flags);
    return __real_SDL_CreateWindow(title, x, y, w, h, flags);
}

SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h);
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    // This call has to come first, since the id is tied to the pointer it returns. A failed
    // creation uses up no id and leaves no record.
    SDL_Texture* texture = __real_SDL_CreateTexture(r, format, access, w, h);
    if (g_recording && texture) {
        const uint32_t id = g_recording->nextId++;
        g_recording->ids[texture] = id;
        g_recording->sizes[id] = {w, h};
        record(Op::CreateTexture, id, format, access, w, h);
    }
    return texture;
}

void __real_SDL_DestroyTexture(SDL_Texture* texture);
void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    // The id is looked up and the entry erased before SDL frees the texture. An unknown or null
    // texture gets no record.
    if (const uint32_t id = textureId(texture)) {
        record(Op::DestroyTexture, id);
        g_recording->ids.erase(texture);
    }
    __real_SDL_DestroyTexture(texture);
}

int __real_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
int __wrap_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    if (const uint32_t id = textureId(texture); id && pixels) {
        const SDL_Point size = g_recording->sizes[id];
        // A null rectangle means the whole texture, so its extent comes from the size kept at
        // creation.
        const SDL_Rect area = rect ? *rect : SDL_Rect{0, 0, size.x, size.y};
        // Every texture the game makes has 4 bytes a pixel (RGBA32).
        const int32_t rowBytes = area.w * 4;
        record(Op::UpdateTexture, id, rect, rowBytes, static_cast<int32_t>(area.h));
        // Rows are stored packed, without the padding that pitch may add: a 10 by 4 area with a
        // pitch of 64 stores 4 rows of 40 bytes, 160 in all, and nothing past a row's last pixel
        // is read.
        for (int y = 0; y < area.h; ++y)
            g_recording->out.raw(static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                                 static_cast<size_t>(rowBytes));
    }
    return __real_SDL_UpdateTexture(texture, rect, pixels, pitch);
}

int __real_SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode);
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    // The enum is cast so that it takes the four bytes the trace format gives it, as in the other
    // wrappers that record a mode or flip.
    record(Op::TextureBlend, textureId(texture), static_cast<int32_t>(mode));
    return __real_SDL_SetTextureBlendMode(texture, mode);
}

int __real_SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
int __wrap_SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    record(Op::TextureScale, textureId(texture), static_cast<int32_t>(mode));
    return __real_SDL_SetTextureScaleMode(texture, mode);
}

int __real_SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b);
int __wrap_SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    record(Op::TextureColor, textureId(texture), r, g, b);
    return __real_SDL_SetTextureColorMod(texture, r, g, b);
}

int __real_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a);
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a) {
    record(Op::TextureAlpha, textureId(texture), a);
    return __real_SDL_SetTextureAlphaMod(texture, a);
}

int __real_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    record(Op::Copy, textureId(texture), src, dst);
    return __real_SDL_RenderCopyF(r, texture, src, dst);
}

int __real_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    // The source, destination and centre may each be null, which SDL gives a default meaning; the
    // presence byte keeps that apart from a rectangle or point of zeros.
    record(Op::CopyEx, textureId(texture), src, dst, angle, centre, static_cast<int32_t>(flip));
    return __real_SDL_RenderCopyExF(r, texture, src, dst, angle, centre, flip);
}

int __real_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount);
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount) {
    // Checked here because the direct writes below bypass the check in record().
    if (g_recording) {
        // A null array counts as empty, so the stored count always matches the data after it.
        // Three vertices of 20 bytes without indices give 1 + 4 + 4 + 60 + 4 = 73 bytes.
        const int32_t n = vertices ? count : 0;
        const int32_t m = indices ? indexCount : 0;
        record(Op::Geometry, textureId(texture), n);
        g_recording->out.raw(vertices, static_cast<size_t>(n) * sizeof(SDL_Vertex));
        g_recording->out.put(m);
        g_recording->out.raw(indices, static_cast<size_t>(m) * sizeof(int));
    }
    return __real_SDL_RenderGeometry(r, texture, vertices, count, indices, indexCount);
}

int __real_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    record(Op::FillRect, rect);
    return __real_SDL_RenderFillRect(r, rect);
}

int __real_SDL_RenderClear(SDL_Renderer* r);
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    record(Op::Clear);
    return __real_SDL_RenderClear(r);
}

int __real_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha);
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    record(Op::DrawColor, red, green, blue, alpha);
    return __real_SDL_SetRenderDrawColor(r, red, green, blue, alpha);
}

int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode);
int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    record(Op::DrawBlend, static_cast<int32_t>(mode));
    return __real_SDL_SetRenderDrawBlendMode(r, mode);
}

int __real_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    // Null turns clipping off in SDL, so it must stay distinct from an empty rectangle.
    record(Op::Clip, rect);
    return __real_SDL_RenderSetClipRect(r, rect);
}

int __real_SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect) {
    record(Op::Viewport, rect);
    return __real_SDL_RenderSetViewport(r, rect);
}

void __real_SDL_RenderPresent(SDL_Renderer* r);
void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    record(Op::Present);
    __real_SDL_RenderPresent(r);
}

}  // extern "C"
