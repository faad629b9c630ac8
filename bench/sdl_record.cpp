#include "sdl_record.h"

#include <memory>
#include <unordered_map>

#include "sdl_trace.h"

namespace bench::trace {

namespace {

struct Recording {
    Writer out;
    std::unordered_map<const SDL_Texture*, uint32_t> ids;
    std::unordered_map<uint32_t, SDL_Point> sizes;
    uint32_t nextId = 1;

    uint32_t id(const SDL_Texture* texture) {
        if (!texture) return 0;
        const auto it = ids.find(texture);
        return it == ids.end() ? 0 : it->second;
    }
};

std::unique_ptr<Recording> g_recording;

}  // namespace

void startRecording() { g_recording = std::make_unique<Recording>(); }

void markMeasure(bool measuring) {
    if (!g_recording) return;
    g_recording->out.op(Op::Measure);
    g_recording->out.put(static_cast<uint8_t>(measuring));
}

bool stopRecording(const std::string& path) {
    const std::unique_ptr<Recording> done = std::move(g_recording);
    return !done || path.empty() || done->out.save(path);
}

}  // namespace bench::trace

using bench::trace::g_recording;
using bench::trace::Op;

// Each wrapper records the call as it is made (successful or not), then
// makes it.
extern "C" {

SDL_Window* __real_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    if (g_recording) {
        g_recording->out.op(Op::CreateWindow);
        g_recording->out.put(w);
        g_recording->out.put(h);
        g_recording->out.put(flags);
    }
    return __real_SDL_CreateWindow(title, x, y, w, h, flags);
}

SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h);
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    SDL_Texture* texture = __real_SDL_CreateTexture(r, format, access, w, h);
    if (g_recording && texture) {
        const uint32_t id = g_recording->nextId++;
        g_recording->ids[texture] = id;
        g_recording->sizes[id] = {w, h};
        auto& out = g_recording->out;
        out.op(Op::CreateTexture);
        out.put(id);
        out.put(format);
        out.put(access);
        out.put(w);
        out.put(h);
    }
    return texture;
}

void __real_SDL_DestroyTexture(SDL_Texture* texture);
void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    if (g_recording) {
        if (const uint32_t id = g_recording->id(texture)) {
            g_recording->out.op(Op::DestroyTexture);
            g_recording->out.put(id);
            g_recording->ids.erase(texture);
        }
    }
    __real_SDL_DestroyTexture(texture);
}

int __real_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
int __wrap_SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    if (g_recording && pixels) {
        if (const uint32_t id = g_recording->id(texture)) {
            const SDL_Point size = g_recording->sizes[id];
            const SDL_Rect whole{0, 0, size.x, size.y};
            const SDL_Rect& area = rect ? *rect : whole;
            // Every texture the game makes has 4 bytes a pixel (RGBA32).
            const int rowBytes = area.w * 4;
            auto& out = g_recording->out;
            out.op(Op::UpdateTexture);
            out.put(id);
            out.opt(rect);
            out.put(rowBytes);
            out.put(area.h);
            for (int y = 0; y < area.h; ++y)
                out.raw(static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        static_cast<size_t>(rowBytes));
        }
    }
    return __real_SDL_UpdateTexture(texture, rect, pixels, pitch);
}

int __real_SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode);
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    if (g_recording) {
        g_recording->out.op(Op::TextureBlend);
        g_recording->out.put(g_recording->id(texture));
        g_recording->out.put(static_cast<int32_t>(mode));
    }
    return __real_SDL_SetTextureBlendMode(texture, mode);
}

int __real_SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
int __wrap_SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    if (g_recording) {
        g_recording->out.op(Op::TextureScale);
        g_recording->out.put(g_recording->id(texture));
        g_recording->out.put(static_cast<int32_t>(mode));
    }
    return __real_SDL_SetTextureScaleMode(texture, mode);
}

int __real_SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b);
int __wrap_SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    if (g_recording) {
        auto& out = g_recording->out;
        out.op(Op::TextureColor);
        out.put(g_recording->id(texture));
        out.put(r);
        out.put(g);
        out.put(b);
    }
    return __real_SDL_SetTextureColorMod(texture, r, g, b);
}

int __real_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a);
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a) {
    if (g_recording) {
        g_recording->out.op(Op::TextureAlpha);
        g_recording->out.put(g_recording->id(texture));
        g_recording->out.put(a);
    }
    return __real_SDL_SetTextureAlphaMod(texture, a);
}

int __real_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    if (g_recording) {
        auto& out = g_recording->out;
        out.op(Op::Copy);
        out.put(g_recording->id(texture));
        out.opt(src);
        out.opt(dst);
    }
    return __real_SDL_RenderCopyF(r, texture, src, dst);
}

int __real_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (g_recording) {
        auto& out = g_recording->out;
        out.op(Op::CopyEx);
        out.put(g_recording->id(texture));
        out.opt(src);
        out.opt(dst);
        out.put(angle);
        out.opt(centre);
        out.put(static_cast<int32_t>(flip));
    }
    return __real_SDL_RenderCopyExF(r, texture, src, dst, angle, centre, flip);
}

int __real_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount);
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount) {
    if (g_recording) {
        auto& out = g_recording->out;
        out.op(Op::Geometry);
        out.put(g_recording->id(texture));
        const int32_t n = vertices ? count : 0;
        const int32_t m = indices ? indexCount : 0;
        out.put(n);
        out.raw(vertices, static_cast<size_t>(n) * sizeof(SDL_Vertex));
        out.put(m);
        out.raw(indices, static_cast<size_t>(m) * sizeof(int));
    }
    return __real_SDL_RenderGeometry(r, texture, vertices, count, indices, indexCount);
}

int __real_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (g_recording) {
        g_recording->out.op(Op::FillRect);
        g_recording->out.opt(rect);
    }
    return __real_SDL_RenderFillRect(r, rect);
}

int __real_SDL_RenderClear(SDL_Renderer* r);
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    if (g_recording) g_recording->out.op(Op::Clear);
    return __real_SDL_RenderClear(r);
}

int __real_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha);
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    if (g_recording) {
        auto& out = g_recording->out;
        out.op(Op::DrawColor);
        out.put(red);
        out.put(green);
        out.put(blue);
        out.put(alpha);
    }
    return __real_SDL_SetRenderDrawColor(r, red, green, blue, alpha);
}

int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode);
int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    if (g_recording) {
        g_recording->out.op(Op::DrawBlend);
        g_recording->out.put(static_cast<int32_t>(mode));
    }
    return __real_SDL_SetRenderDrawBlendMode(r, mode);
}

int __real_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (g_recording) {
        g_recording->out.op(Op::Clip);
        g_recording->out.opt(rect);
    }
    return __real_SDL_RenderSetClipRect(r, rect);
}

int __real_SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect) {
    if (g_recording) {
        g_recording->out.op(Op::Viewport);
        g_recording->out.opt(rect);
    }
    return __real_SDL_RenderSetViewport(r, rect);
}

void __real_SDL_RenderPresent(SDL_Renderer* r);
void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    if (g_recording) g_recording->out.op(Op::Present);
    __real_SDL_RenderPresent(r);
}

}  // extern "C"
