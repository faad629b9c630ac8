#include "backends/sdl/SdlBackend.h"

// Sections: start and stop, events and time, drawing (textures, batches,
// camera passes, GUI), screenshots, addresses.

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>

#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlInput.h"
#include "platform/Font.h"
#include "platform/Gui.h"
#include "platform/Log.h"
#include "platform/TextMesh.h"
#include "platform/Url.h"

extern char** environ;

namespace tj {

namespace {

constexpr float kFallbackFrameSeconds = 1.0f / 60.0f;
// Frames shorter than this are not real frames (two polls in a row).
constexpr float kMinFrameSeconds = 1e-6f;
// Textures not drawn for this many frames give their GPU copy back.
constexpr int64_t kUnusedFrames = 600;

// The GUI box: a dark translucent panel with corners this round (pixels
// at 1x; scaled with the screen).
constexpr glm::vec4 kBoxColor{0.08f, 0.08f, 0.10f, 0.72f};
constexpr float kBoxRadius = 8.0f;
constexpr int kBoxCornerSegments = 4;

SDL_Color toSdlColor(const glm::vec4& c) {
    return {Texture::toByte(c.r), Texture::toByte(c.g), Texture::toByte(c.b), Texture::toByte(c.a)};
}

std::string sdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

// Our screen origin is the bottom-left, SDL's the top-left.
SDL_Rect toSdlRect(const Rect& r, int screenHeight) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int top = static_cast<int>(std::lround(r.y + r.height));
    const int bottom = static_cast<int>(std::lround(r.y));
    return {x0, screenHeight - top, std::max(0, x1 - x0), std::max(0, top - bottom)};
}

}  // namespace

// --- start and stop -----------------------------------------------------------

SdlBackend::SdlBackend(SdlOptions options) : options_(std::move(options)) {
    if (!options_.launcher) options_.launcher = [this](const std::string& url) { return launchOpener(url); };
}

std::unique_ptr<SdlBackend> SdlBackend::create(SdlOptions options, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(options)));
    if (!backend->open(error)) return nullptr;
    return backend;
}

bool SdlBackend::open(std::string& error) {
    // The font first: a missing one should not flash a window.
    font_ = Font::load(options_.fontPath, error);
    if (!font_) return false;

    // The driver handles Ctrl+C itself, through the game's own quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdlError("cannot start SDL video (no display? try --headless, or SDL_VIDEODRIVER=offscreen)");
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    // SDL falls back to drawing offscreen when it finds no display; a player
    // would then wait for a window that never shows.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (offscreen_ && !(asked && std::strstr(asked, "offscreen"))) {
        error = "no display found (to draw without one, set SDL_VIDEODRIVER=offscreen; or use --headless)";
        return false;
    }

    const glm::ivec2 size = glm::max(options_.window, glm::ivec2(1));
    sdlWindow_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                  size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdlWindow_) {
        error = sdlError("cannot open the window");
        return false;
    }

    if (!offscreen_) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // Straight to the window surface: offscreen, an accelerated surface
        // would load a GL stack for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = sdlError("cannot create a renderer for the window");
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    refreshSizes();
    return true;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    for (auto& [texture, up] : uploads_)
        if (up.texture) SDL_DestroyTexture(up.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reapOpeners();
}

void SdlBackend::attachAudio(AudioMixer* mixer) {
    audio_.reset();  // the old device stops pulling before anything else
    frameClockAudio_.attach(nullptr);
    if (!mixer) return;
    // Offscreen runs (CI, screenshots) have nobody listening and run faster
    // than the wall clock: no device, unless one is asked for.
    if (!offscreen_ || SDL_getenv("SDL_AUDIODRIVER")) {
        std::string error;
        audio_ = SdlAudio::open(*mixer, error);
        if (!audio_) logLine("WARNING: no sound: " + error);
        // The dummy device pulls on the wall clock and plays nothing: the
        // frame clock keeps sources in step with the game instead.
        if (audio_ && audio_->driver() == "dummy") audio_.reset();
    }
    if (!audio_) frameClockAudio_.attach(mixer);
}

void SdlBackend::refreshSizes() {
    SDL_GetWindowSize(sdlWindow_, &window_.x, &window_.y);
    if (SDL_GetRendererOutputSize(renderer_, &output_.x, &output_.y) != 0) output_ = window_;
    output_ = glm::max(output_, glm::ivec2(1));
    area_ = tj::gameArea(output_);
}

void SdlBackend::resizeWindow(glm::ivec2 points) {
    SDL_SetWindowSize(sdlWindow_, std::max(points.x, 1), std::max(points.y, 1));
    refreshSizes();
}

std::string SdlBackend::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

// --- events and time ------------------------------------------------------------

bool SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    refreshSizes();
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    refreshSizes();
                [[fallthrough]];  // the loss of focus pauses the game
            default: {
                InputEvent mapped;
                if (mapSdlEvent(e, window_, output_, mapped, options_.device)) {
                    mapped.position = toGameArea(mapped.position, output_, area_);
                    out.push_back(mapped);
                }
                break;
            }
        }
    }
    const auto& scripted = options_.input;
    while (nextScripted_ < scripted.size() && scripted[nextScripted_].frame <= frame_)
        out.push_back(scripted[nextScripted_++].event);
    return keepRunning;
}

float SdlBackend::frameSeconds() {
    lastFrameSeconds_ = measureFrame();
    return lastFrameSeconds_;
}

float SdlBackend::measureFrame() {
    if (options_.fixedFrameSeconds > 0.0f) return options_.fixedFrameSeconds;
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t last = lastFrameTicks_;
    lastFrameTicks_ = now;
    if (last == 0) return kFallbackFrameSeconds;
    const double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    return std::clamp(static_cast<float>(seconds), kMinFrameSeconds, kMaxFrameSeconds);
}

void SdlBackend::frameDone() {
    ++frame_;
    // Each measured frame's length once; a frameDone() without one mixes nothing.
    frameClockAudio_.advance(std::exchange(lastFrameSeconds_, 0.0f));
    reapOpeners();
    if (presented_ % 60 == 0) evictUnused();
}

// --- drawing: textures and batches ------------------------------------------------

namespace {

// SDL's software renderer maps textures onto triangles with too little
// precision for large images: a quad's two triangles then sample visibly
// apart along its diagonal. It gets textures no larger than this.
constexpr int kSoftwareMaxSide = 1024;

// Halves an RGBA image (2 x 2 box, alpha-weighted so edges keep their
// colour) until both sides fit `maxSide`.
std::vector<uint8_t> shrinkToFit(const uint8_t* rgba, int& w, int& h, int maxSide) {
    std::vector<uint8_t> src(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    while (w > maxSide || h > maxSide) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<uint8_t> dst(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                float c[3] = {0, 0, 0}, a = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                        const uint8_t* p = &src[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4];
                        const float pa = p[3];
                        for (int k = 0; k < 3; ++k) c[k] += p[k] * pa;
                        a += pa;
                    }
                uint8_t* q = &dst[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4];
                for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>(a > 0 ? c[k] / a + 0.5f : 0.0f);
                q[3] = static_cast<uint8_t>(a / 4.0f + 0.5f);
            }
        src.swap(dst);
        w = nw;
        h = nh;
    }
    return src;
}

}  // namespace

SDL_Texture* SdlBackend::upload(const Texture& texture) {
    Upload& up = uploads_[&texture];
    up.lastUsed = presented_;
    if (up.version == texture.version() && (up.texture || up.failed)) return up.texture;

    int w = texture.width(), h = texture.height();
    up.version = texture.version();
    up.failed = false;
    if (w <= 0 || h <= 0 || texture.rgba().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        up.failed = true;
        return nullptr;
    }
    std::vector<uint8_t> shrunk;
    if (software_ && (w > kSoftwareMaxSide || h > kSoftwareMaxSide))
        shrunk = shrinkToFit(texture.rgba().data(), w, h, kSoftwareMaxSide);
    if (up.texture && (up.width != w || up.height != h)) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!up.texture) {
            up.failed = true;
            logLine("WARNING: cannot upload the texture \"" + texture.name + "\" (" + std::to_string(w) + "x" +
                    std::to_string(h) + "): " + SDL_GetError());
            return nullptr;
        }
        up.width = w;
        up.height = h;
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    // Texture rows are stored bottom first and go up as they are: uv v = 0
    // then reads row 0 in both, so the draw list's uvs need no flip.
    SDL_UpdateTexture(up.texture, nullptr, shrunk.empty() ? texture.rgba().data() : shrunk.data(), w * 4);
    return up.texture;
}

void SdlBackend::evictUnused() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (presented_ - it->second.lastUsed > kUnusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlBackend::setBatchTexture(SDL_Texture* texture) {
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
}

// Corners in SDL pixels, in the draw list's order (bottom-left,
// bottom-right, top-right, top-left as seen on screen).
void SdlBackend::addQuad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color) {
    const SDL_Color c = toSdlColor(color);
    if (c.a == 0) return;
    if (software_ && batchTexture_) {
        // SDL's software triangle filler misreads large textures (seams,
        // stray texels, even crashes); its rotating copy is sound, and every
        // quad we draw is a turned rectangle.
        copyQuad(corners, uv, c);
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({{corners[i].x, corners[i].y}, c, {uv[i].x, uv[i].y}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void SdlBackend::copyQuad(const glm::vec2 corners[4], const glm::vec2 uv[4], SDL_Color c) {
    flush();
    int tw = 0, th = 0;
    SDL_QueryTexture(batchTexture_, nullptr, nullptr, &tw, &th);
    const glm::vec2 right = corners[1] - corners[0];
    const glm::vec2 up = corners[3] - corners[0];
    const float w = glm::length(right), h = glm::length(up);
    if (w <= 0.0f || h <= 0.0f) return;
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    const float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                       static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                       std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
    // Texture rows go up from v = 0 while SDL's go down: a quad whose top
    // carries the larger v is drawn flipped.
    int flip = SDL_FLIP_NONE;
    if (uv[3].y > uv[0].y) flip |= SDL_FLIP_VERTICAL;
    if (uv[1].x < uv[0].x) flip |= SDL_FLIP_HORIZONTAL;
    const double angle = glm::degrees(std::atan2(static_cast<double>(right.y), static_cast<double>(right.x)));
    SDL_SetTextureColorMod(batchTexture_, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(batchTexture_, c.a);
    SDL_RenderCopyExF(renderer_, batchTexture_, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture_, 255);
}

void SdlBackend::flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// --- drawing: camera passes ------------------------------------------------------------

void SdlBackend::present(const RenderFrame& frame) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The bars beside the game area, a dark wood.
    SDL_SetRenderDrawColor(renderer_, 22, 14, 9, 255);
    SDL_RenderClear(renderer_);
    // From here on everything is drawn in the game area's pixels.
    const SDL_Rect area{area_.origin.x, area_.origin.y, area_.size.x, area_.size.y};
    SDL_RenderSetViewport(renderer_, &area);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    batchTexture_ = nullptr;

    drawPasses(frame);
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawGui(frame);
    flush();

    if (options_.captureFrames) capture();
    SDL_RenderPresent(renderer_);
    ++presented_;

    // Without vsync a watched window would spin a core; offscreen runs go
    // as fast as they can.
    if (!vsync_ && !offscreen_ && options_.fixedFrameSeconds <= 0.0f) {
        const uint64_t freq = SDL_GetPerformanceFrequency();
        const auto frameTicks = static_cast<uint64_t>(static_cast<double>(freq) * kFallbackFrameSeconds);
        const uint64_t now = SDL_GetPerformanceCounter();
        if (lastPresentTicks_ != 0 && now - lastPresentTicks_ < frameTicks) {
            const uint64_t waitMs = (frameTicks - (now - lastPresentTicks_)) * 1000 / freq;
            if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
        }
        lastPresentTicks_ = SDL_GetPerformanceCounter();
    }
}

void SdlBackend::drawPasses(const RenderFrame& frame) {
    const float screenHeight = static_cast<float>(frame.screen.y);
    for (const CameraPass& pass : frame.passes) {
        flush();
        const SDL_Rect clip = toSdlRect(pass.pixelRect, frame.screen.y);
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        if (pass.clear) {
            // Replace, not blend: the camera's background is what shows.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            const SDL_Color bg = toSdlColor(pass.background);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderFillRect(renderer_, &clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }

        const Rect& r = pass.pixelRect;
        const glm::mat4& vp = pass.viewProjection;
        auto toPixels = [&](const glm::vec3& world) {
            const glm::vec4 clipPos = vp * glm::vec4(world, 1.0f);
            const float w = clipPos.w != 0.0f ? clipPos.w : 1.0f;
            const float x = r.x + (clipPos.x / w + 1.0f) * 0.5f * r.width;
            const float up = r.y + (clipPos.y / w + 1.0f) * 0.5f * r.height;
            return glm::vec2(x, screenHeight - up);
        };
        const float orthoSize = pass.camera ? pass.camera->orthographicSize : 0.0f;
        const float pixelsPerUnit = orthoSize > 0.0f ? r.height / (2.0f * orthoSize) : 0.0f;

        glm::vec2 corners[4];
        const uint32_t end = std::min<uint32_t>(pass.first + pass.count, static_cast<uint32_t>(frame.items.size()));
        for (uint32_t i = pass.first; i < end; ++i) {
            const DrawItem& item = frame.items[i];
            if (item.kind == DrawItem::Kind::Text) {
                if (!item.text || pixelsPerUnit <= 0.0f) continue;
                const Texture* atlas = buildLabelQuads(*font_, *item.text, item.model, pixelsPerUnit, textQuads_);
                if (!atlas) continue;
                SDL_Texture* tex = upload(*atlas);
                if (!tex) continue;
                setBatchTexture(tex);
                for (const TextQuad& q : textQuads_) {
                    for (int k = 0; k < 4; ++k) corners[k] = toPixels(q.corners[k]);
                    addQuad(corners, q.uv, item.color);
                }
                continue;
            }
            SDL_Texture* tex = nullptr;
            if (item.texture) {
                tex = upload(*item.texture);
                if (!tex) continue;
            }
            setBatchTexture(tex);
            for (int k = 0; k < 4; ++k) corners[k] = toPixels(item.corners[k]);
            addQuad(corners, item.uv, item.color);
        }
    }
    flush();
}

// --- drawing: GUI ---------------------------------------------------------------------

void SdlBackend::drawGui(const RenderFrame& frame) {
    static constexpr glm::vec2 kFullUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The GUI's pixels are the screen's; a box's rounding grows with it.
    const float scale = window_.y > 0 ? static_cast<float>(output_.y) / static_cast<float>(window_.y) : 1.0f;

    auto rectCorners = [](const Rect& r, glm::vec2 out[4]) {
        out[0] = {r.x, r.y + r.height};
        out[1] = {r.x + r.width, r.y + r.height};
        out[2] = {r.x + r.width, r.y};
        out[3] = {r.x, r.y};
    };
    auto drawText = [&](const GuiCommand& c) {
        if (c.text.empty()) return;
        const Texture* atlas = buildGuiLabelQuads(*font_, c.rect, c.text, c.style, textQuads_);
        if (!atlas) return;
        SDL_Texture* tex = upload(*atlas);
        if (!tex) return;
        setBatchTexture(tex);
        const glm::vec4 color = c.style.textColor * c.color;
        glm::vec2 corners[4];
        for (const TextQuad& q : textQuads_) {
            for (int k = 0; k < 4; ++k) corners[k] = glm::vec2(q.corners[k]);
            addQuad(corners, q.uv, color);
        }
    };

    glm::vec2 corners[4];
    for (const GuiCommand& c : frame.gui) {
        if (c.rect.width <= 0.0f || c.rect.height <= 0.0f) continue;
        switch (c.kind) {
            case GuiCommand::Kind::Texture: {
                SDL_Texture* tex = nullptr;
                if (c.texture) {
                    if (c.texture->unloaded()) break;
                    tex = upload(*c.texture);
                    if (!tex) break;
                }
                setBatchTexture(tex);
                rectCorners(c.rect, corners);
                addQuad(corners, kFullUv, c.color);
                break;
            }
            case GuiCommand::Kind::Box: {
                // A rounded panel: a fan around the centre through the
                // corner arcs.
                setBatchTexture(nullptr);
                const SDL_Color col = toSdlColor(kBoxColor * c.color);
                if (col.a != 0) {
                    const float radius =
                        std::min({kBoxRadius * scale, c.rect.width * 0.5f, c.rect.height * 0.5f});
                    const glm::vec2 centre(c.rect.x + c.rect.width * 0.5f, c.rect.y + c.rect.height * 0.5f);
                    const glm::vec2 arcCentres[4] = {
                        {c.rect.x + c.rect.width - radius, c.rect.y + c.rect.height - radius},  // bottom-right
                        {c.rect.x + radius, c.rect.y + c.rect.height - radius},                 // bottom-left
                        {c.rect.x + radius, c.rect.y + radius},                                 // top-left
                        {c.rect.x + c.rect.width - radius, c.rect.y + radius},                  // top-right
                    };
                    const int base = static_cast<int>(vertices_.size());
                    vertices_.push_back({{centre.x, centre.y}, col, {0.0f, 0.0f}});
                    constexpr float kQuarter = 1.5707963f;
                    for (int corner = 0; corner < 4; ++corner)
                        for (int s = 0; s <= kBoxCornerSegments; ++s) {
                            const float a = kQuarter * (static_cast<float>(corner) +
                                                        static_cast<float>(s) / kBoxCornerSegments);
                            const glm::vec2 p = arcCentres[corner] + radius * glm::vec2(std::cos(a), std::sin(a));
                            vertices_.push_back({{p.x, p.y}, col, {0.0f, 0.0f}});
                        }
                    const int ring = 4 * (kBoxCornerSegments + 1);
                    for (int k = 0; k < ring; ++k) {
                        indices_.push_back(base);
                        indices_.push_back(base + 1 + k);
                        indices_.push_back(base + 1 + (k + 1) % ring);
                    }
                }
                drawText(c);
                break;
            }
            case GuiCommand::Kind::Label:
                drawText(c);
                break;
        }
    }
    flush();
}

// --- screenshots ---------------------------------------------------------------------

void SdlBackend::capture() {
    flush();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const size_t row = static_cast<size_t>(w) * 4;
    readBuffer_.resize(row * static_cast<size_t>(h));
    // The whole window, bars included.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, readBuffer_.data(), static_cast<int>(row)) !=
        0) {
        logLine("WARNING: cannot read the frame's pixels: " + std::string(SDL_GetError()));
        return;
    }
    if (!captured_ || captured_->width() != w || captured_->height() != h)
        captured_ = std::make_unique<Texture>(w, h);
    // SDL reads the top row first; a Texture keeps the bottom row first.
    // The screen is opaque whatever alpha the blending left behind.
    uint8_t* dst = captured_->rgbaMutable().data();
    for (int y = 0; y < h; ++y) {
        std::memcpy(dst + static_cast<size_t>(h - 1 - y) * row, readBuffer_.data() + static_cast<size_t>(y) * row, row);
        uint8_t* p = dst + static_cast<size_t>(h - 1 - y) * row;
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(x) * 4 + 3] = 255;
    }
    captured_->apply();
}

bool SdlBackend::writeScreenshot(const std::string& path, std::string& error) const {
    if (!captured_) {
        error = "no frame was drawn to write to " + path;
        return false;
    }
    const std::vector<uint8_t> png = captured_->encodeToPNG();
    if (png.empty()) {
        error = "cannot encode the frame as PNG for " + path;
        return false;
    }
    try {
        std::ofstream out;
        out.exceptions(std::ios::failbit | std::ios::badbit);
        out.open(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
    } catch (const std::exception&) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// --- addresses ----------------------------------------------------------------------

bool SdlBackend::openURL(const std::string& url) {
    if (!isWebAddress(url)) return false;
    return options_.launcher(url);
}

// One argument, no shell: the address cannot be read as a command or an
// option. The child is reaped on later frames, never waited for.
bool SdlBackend::launchOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    openers_.push_back(pid);
    return true;
}

void SdlBackend::reapOpeners() {
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace tj
