// The floor for the window benchmarks: a bare SDL program, nothing of the
// game in it.
//
//   bare_sdl
//       starts SDL video, opens the window with a software renderer, shows
//       one cleared frame and quits: the floor of the whole-process start
//       (bench/start_bench.cpp times it beside the game).
//   bare_sdl TRACE [NAME]
//       plays back the SDL calls window_bench recorded of the game's window
//       (bench/sdl_trace.h) and prints the CPU time per timed frame, twice:
//       the same calls as the game made them, and the same quads drawn
//       unflipped, every unturned copy a plain SDL_RenderCopyF from rows
//       stored the way they are drawn.
//
//   SDL_VIDEODRIVER=offscreen build-release/bench/bare_sdl

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "measure.h"
#include "sdl_trace.h"

namespace {

using bench::trace::Op;
using bench::trace::Reader;

// Hands the window back through the reference, so a caller that gets null can still find a window
// there to destroy: the renderer may fail after the window has opened.
SDL_Renderer* openRenderer(int w, int h, Uint32 flags, SDL_Window*& window) {
    // As the game does for the software renderer: no accelerated renderer
    // behind the window surface (offscreen, that would load a GL stack).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    return window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
}

// What the replay keeps of one traced texture: the SDL handle, a copy of its pixels to build
// mirrored images from, and the draw settings those images must share. It has no destructor, so
// Replay::destroy() has to run before an entry is erased or overwritten.
struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;  // RGBA, as uploaded
    // The image mirrored (index: SDL_RendererFlip), made when first drawn.
    std::array<SDL_Texture*, 4> mirrored{};
    // Set by an upload and acted on by mirrored() at the next flipped draw, so several uploads in
    // a row cost one rebuild.
    bool mirroredStale = false;
    // The settings last traced, kept because a mirrored image made later has to start with them.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

// One playback of a trace in one of the two modes. It owns the window, the renderer and every
// texture it makes; frames and cpuSeconds add up and are not reset by run(), so each playback
// takes a new object.
class Replay {
public:
    explicit Replay(bool unflipped) : unflipped_(unflipped) {}
    // Textures go first: destroying an SDL renderer frees the textures made with it, and their
    // handles would be dangling afterwards.
    ~Replay() {
        for (auto& [id, t] : textures_) destroy(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool run(Reader& in);
    int frames = 0;
    double cpuSeconds = 0.0;

private:
    void destroy(Texture& t) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        for (SDL_Texture* m : t.mirrored)
            if (m) SDL_DestroyTexture(m);
    }
    void copy(Texture& t, const SDL_Rect* src, const SDL_FRect* dst, double angle, const SDL_FPoint* centre,
              int flip, bool ex);
    SDL_Texture* mirrored(Texture& t, int flip);

    bool unflipped_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<uint32_t, Texture> textures_;
    // Scratch space for Op::Geometry, kept between calls so that its capacity is reused.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Each case reads all of its operands before it decides whether to act, since skipping one would
// make the next op() start in the middle of a record. State and uploads are applied throughout,
// drawing only between the Measure marks, so the first timed frame finds textures and settings as
// the trace left them.
bool Replay::run(Reader& in) {
    in.rewind();
    bool measuring = false;
    double cpuStart = 0.0;
    // Gives null for an id never created or already destroyed; most cases then drop the record and
    // go on.
    auto tex = [&](uint32_t id) -> Texture* {
        const auto it = textures_.find(id);
        return it == textures_.end() ? nullptr : &it->second;
    };
    while (!in.done()) {
        const Op op = in.op();
        switch (op) {
            case Op::CreateWindow: {
                const int w = in.get<int32_t>(), h = in.get<int32_t>();
                const auto flags = in.get<uint32_t>();
                if (renderer_) break;  // one window a trace
                renderer_ = openRenderer(w, h, flags, window_);
                if (!renderer_) {
                    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
                    return false;
                }
                break;
            }
            case Op::CreateTexture: {
                const auto id = in.get<uint32_t>();
                const auto format = in.get<uint32_t>();
                const auto access = in.get<int32_t>();
                Texture t;
                t.w = in.get<int32_t>();
                t.h = in.get<int32_t>();
                if (!renderer_) return false;
                t.texture = SDL_CreateTexture(renderer_, format, access, t.w, t.h);
                // Four bytes a pixel, so a 16 by 8 texture takes 512, all zero until the first
                // upload.
                t.pixels.assign(static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4, 0);
                // An id may be used again: the old handles are released here, because the
                // assignment below would lose them.
                if (Texture* old = tex(id)) destroy(*old);
                textures_[id] = std::move(t);
                break;
            }
            case Op::DestroyTexture: {
                const auto id = in.get<uint32_t>();
                if (Texture* t = tex(id)) {
                    destroy(*t);
                    textures_.erase(id);
                }
                break;
            }
            case Op::UpdateTexture: {
                const auto id = in.get<uint32_t>();
                SDL_Rect rect{};
                const bool hasRect = in.opt(rect);
                const auto rowBytes = in.get<int32_t>(), rows = in.get<int32_t>();
                const uint8_t* data = in.span(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows));
                Texture* t = tex(id);
                if (!t || !data) break;
                if (!hasRect) rect = {0, 0, t->w, t->h};
                SDL_UpdateTexture(t->texture, hasRect ? &rect : nullptr, data, rowBytes);
                // Repeats the upload in the kept pixels, cut at the right and bottom edges. In a
                // texture 100 wide with rect.x 90, a row of 80 bytes is cut to (100 - 90) * 4 =
                // 40, and row 2 of a rect at y 1 lands at byte (3 * 100 + 90) * 4 = 1560.
                for (int y = 0; y < rows && y + rect.y < t->h; ++y)
                    std::memcpy(&t->pixels[(static_cast<size_t>(y + rect.y) * static_cast<size_t>(t->w) +
                                            static_cast<size_t>(rect.x)) * 4],
                                data + static_cast<size_t>(y) * static_cast<size_t>(rowBytes),
                                static_cast<size_t>(std::min(rowBytes, (t->w - rect.x) * 4)));
                t->mirroredStale = true;
                break;
            }
            case Op::TextureBlend:
            case Op::TextureScale: {
                Texture* t = tex(in.get<uint32_t>());
                const auto mode = in.get<int32_t>();
                if (!t) break;
                if (op == Op::TextureBlend) t->blend = static_cast<SDL_BlendMode>(mode);
                else t->scale = static_cast<SDL_ScaleMode>(mode);
                // The mirrored images must follow the original's settings or the two modes would
                // draw different pixels. Slot 0 would mean no flip, which copy() draws from the
                // texture itself; slots still null pick the settings up when mirrored() fills
                // them.
                for (SDL_Texture* s : {t->texture, t->mirrored[1], t->mirrored[2], t->mirrored[3]}) {
                    if (!s) continue;
                    if (op == Op::TextureBlend) SDL_SetTextureBlendMode(s, t->blend);
                    else SDL_SetTextureScaleMode(s, t->scale);
                }
                break;
            }
            case Op::TextureColor:
            case Op::TextureAlpha: {
                Texture* t = tex(in.get<uint32_t>());
                Uint8 c[3] = {0, 0, 0};
                // A colour record holds three bytes and an alpha record one; reading the wrong
                // number would shift all that follows.
                for (int k = 0; k < (op == Op::TextureColor ? 3 : 1); ++k) c[k] = in.get<uint8_t>();
                if (!t) break;
                if (op == Op::TextureColor) {
                    t->r = c[0], t->g = c[1], t->b = c[2];
                } else {
                    t->a = c[0];
                }
                for (SDL_Texture* s : {t->texture, t->mirrored[1], t->mirrored[2], t->mirrored[3]}) {
                    if (!s) continue;
                    if (op == Op::TextureColor) SDL_SetTextureColorMod(s, t->r, t->g, t->b);
                    else SDL_SetTextureAlphaMod(s, t->a);
                }
                break;
            }
            case Op::Copy:
            case Op::CopyEx: {
                Texture* t = tex(in.get<uint32_t>());
                SDL_Rect src{};
                SDL_FRect dst{};
                SDL_FPoint centre{};
                // An absent rectangle is passed on as null, which SDL takes as the whole texture
                // or the whole target.
                const bool hasSrc = in.opt(src), hasDst = in.opt(dst);
                double angle = 0.0;
                bool hasCentre = false;
                int flip = SDL_FLIP_NONE;
                if (op == Op::CopyEx) {
                    angle = in.get<double>();
                    hasCentre = in.opt(centre);
                    flip = in.get<int32_t>();
                }
                if (t && measuring)
                    copy(*t, hasSrc ? &src : nullptr, hasDst ? &dst : nullptr, angle, hasCentre ? &centre : nullptr,
                         flip, op == Op::CopyEx);
                break;
            }
            case Op::Geometry: {
                const auto id = in.get<uint32_t>();
                const auto n = in.get<int32_t>();
                // Vertices and indices lie in the trace as raw memory, so it has to come from a
                // build with the same SDL_Vertex layout and byte order.
                const uint8_t* v = in.span(static_cast<size_t>(n) * sizeof(SDL_Vertex));
                const auto m = in.get<int32_t>();
                const uint8_t* i = in.span(static_cast<size_t>(m) * sizeof(int));
                if (!measuring || !v || !i) break;
                vertices_.resize(static_cast<size_t>(n));
                indices_.resize(static_cast<size_t>(m));
                // Copied out because the span is plain bytes and need not be aligned for
                // SDL_Vertex or int.
                std::memcpy(vertices_.data(), v, vertices_.size() * sizeof(SDL_Vertex));
                std::memcpy(indices_.data(), i, indices_.size() * sizeof(int));
                Texture* t = tex(id);
                // An unknown id draws untextured, and with no indices SDL takes the vertices in
                // their stored order.
                SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, vertices_.data(), n,
                                   m > 0 ? indices_.data() : nullptr, m);
                break;
            }
            case Op::FillRect: {
                SDL_Rect rect{};
                const bool has = in.opt(rect);
                if (measuring) SDL_RenderFillRect(renderer_, has ? &rect : nullptr);
                break;
            }
            case Op::Clear:
                if (measuring) SDL_RenderClear(renderer_);
                break;
            case Op::DrawColor: {
                const auto r = in.get<uint8_t>(), g = in.get<uint8_t>(), b = in.get<uint8_t>(), a = in.get<uint8_t>();
                // Applied outside the timed stretch too, as a later timed clear or fill uses the
                // colour set last.
                if (renderer_) SDL_SetRenderDrawColor(renderer_, r, g, b, a);
                break;
            }
            case Op::DrawBlend: {
                const auto mode = in.get<int32_t>();
                if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(mode));
                break;
            }
            case Op::Clip:
            case Op::Viewport: {
                SDL_Rect rect{};
                const bool has = in.opt(rect);
                if (!renderer_) break;
                if (op == Op::Clip) SDL_RenderSetClipRect(renderer_, has ? &rect : nullptr);
                else SDL_RenderSetViewport(renderer_, has ? &rect : nullptr);
                break;
            }
            case Op::Present:
                if (measuring) {
                    SDL_RenderPresent(renderer_);
                    ++frames;
                }
                break;
            // Opens or closes a timed stretch. A second start while one is open leaves cpuStart
            // alone, and separate stretches add up: 0.2 s and 0.3 s give 0.5 s.
            case Op::Measure: {
                const bool start = in.get<uint8_t>() != 0;
                if (start && !measuring) cpuStart = bench::cpuSeconds();
                if (!start && measuring) cpuSeconds += bench::cpuSeconds() - cpuStart;
                measuring = start;
                break;
            }
            // Records carry no length that could be used to step over an unknown one, so playback
            // has to stop.
            default:
                std::fprintf(stderr, "bare_sdl: unknown record %d in the trace\n", static_cast<int>(op));
                return false;
        }
    }
    // A trace that ends inside a timed stretch still has that time counted.
    if (measuring) cpuSeconds += bench::cpuSeconds() - cpuStart;
    return !in.failed;
}

// The first mode repeats the traced call, CopyEx or plain copy as ex tells. The unflipped mode
// turns each copy without rotation into a plain one; the centre can be dropped there, since it
// matters only to a rotation. Rotated copies stay as traced in both modes.
void Replay::copy(Texture& t, const SDL_Rect* src, const SDL_FRect* dst, double angle, const SDL_FPoint* centre,
                  int flip, bool ex) {
    if (!unflipped_ || angle != 0.0) {
        if (ex)
            SDL_RenderCopyExF(renderer_, t.texture, src, dst, angle, centre, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(renderer_, t.texture, src, dst);
        return;
    }
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, t.texture, src, dst);
        return;
    }
    // The same texels from an image stored mirrored, read the way it lies.
    SDL_Rect from = src ? *src : SDL_Rect{0, 0, t.w, t.h};
    // Moves the source rectangle to where its texels lie in the mirrored image: in a texture 100
    // wide, x 10 and width 20 become 100 - 10 - 20 = 70, as texels 10 to 29 are now at 89 down to
    // 70.
    if (flip & SDL_FLIP_HORIZONTAL) from.x = t.w - from.x - from.w;
    if (flip & SDL_FLIP_VERTICAL) from.y = t.h - from.y - from.h;
    SDL_RenderCopyF(renderer_, mirrored(t, flip), &from, dst);
}

// Returns the image for this flip, building it on the first request and again after an upload. As
// copy() runs only in a timed stretch, the building counts in the CPU time.
SDL_Texture* Replay::mirrored(Texture& t, int flip) {
    if (t.mirroredStale) {
        // Each slot is emptied as its texture is destroyed, so neither the lookup below nor
        // destroy() meets an old handle.
        for (SDL_Texture*& m : t.mirrored)
            if (m) SDL_DestroyTexture(std::exchange(m, nullptr));
        t.mirroredStale = false;
    }
    // Horizontal is 1, vertical 2 and both 3, and the mask keeps the index inside the four slots.
    // The slot is held by reference, so the assignment below also caches the new texture.
    SDL_Texture*& m = t.mirrored[static_cast<size_t>(flip & 3)];
    if (m) return m;
    m = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
    std::vector<uint8_t> out(t.pixels.size());
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            // Finds the source texel for each place in the mirrored image: in a row of 4, x 0
            // reads texel 3 and x 3 reads texel 0.
            const int sx = (flip & SDL_FLIP_HORIZONTAL) ? t.w - 1 - x : x;
            const int sy = (flip & SDL_FLIP_VERTICAL) ? t.h - 1 - y : y;
            std::memcpy(&out[(static_cast<size_t>(y) * static_cast<size_t>(t.w) + static_cast<size_t>(x)) * 4],
                        &t.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(t.w) + static_cast<size_t>(sx)) * 4],
                        4);
        }
    SDL_UpdateTexture(m, nullptr, out.data(), t.w * 4);
    SDL_SetTextureBlendMode(m, t.blend);
    SDL_SetTextureScaleMode(m, t.scale);
    SDL_SetTextureColorMod(m, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(m, t.a);
    return m;
}

int startOnly() {
    SDL_Window* window = nullptr;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = openRenderer(540, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, window);
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    // Empties the queue of what opening the window put there; the events themselves are ignored.
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return startOnly();
    Reader in;
    if (!in.load(argv[1])) {
        std::fprintf(stderr, "bare_sdl: cannot read the trace %s\n", argv[1]);
        return 1;
    }
    const std::string name = argc > 2 ? argv[2] : argv[1];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    // Seconds per timed frame, index 0 for the calls as traced and 1 for the unflipped copies.
    double perFrame[2] = {0.0, 0.0};
    int frames = 0;
    for (int unflipped = 0; unflipped < 2; ++unflipped) {
        // Made inside the loop so that the first pass's window and textures are gone before the
        // second begins, and the second's before SDL_Quit. Both passes share one Reader, which
        // run() rewinds.
        Replay replay(unflipped != 0);
        // A trace without a timed frame counts as a failure, which also keeps the division below
        // from dividing by zero.
        if (!replay.run(in) || replay.frames == 0) {
            std::fprintf(stderr, "bare_sdl: the trace %s did not play back\n", argv[1]);
            return 1;
        }
        frames = replay.frames;
        perFrame[unflipped] = replay.cpuSeconds / replay.frames;
    }
    // Seconds become microseconds: 0.5 s over 200 frames is 0.0025 s a frame, printed as 2500.0.
    std::printf("bare_sdl %-8s frames=%d  same_calls_us=%.1f  unflipped_copies_us=%.1f\n", name.c_str(), frames,
                perFrame[0] * 1e6, perFrame[1] * 1e6);
    SDL_Quit();
    return 0;
}
