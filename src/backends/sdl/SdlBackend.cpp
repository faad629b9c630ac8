#include "backends/sdl/SdlBackend.h"

// Sections: start and stop, events and time, drawing (textures, batches,
// the frame), screenshots, addresses.

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <string_view>
#include <utility>

#include "backends/common/Uploads.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlInput.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Url.h"

extern char** environ;

namespace tj {

namespace {

constexpr float kFallbackFrameSeconds = 1.0f / 60.0f;
// Frames shorter than this are not real frames (two polls in a row).
constexpr float kMinFrameSeconds = 1e-6f;
// Textures not drawn for this many frames give their GPU copy back.
constexpr int64_t kUnusedFrames = 600;
// Text of a size no longer shown gives its atlas back within a few frames:
// text that grows or shrinks passes through a dozen sizes in a second, and
// an atlas is made again from its coverage at once.
constexpr int64_t kUnusedCoverageFrames = 8;
// A quad whose bottom edge rises less than this (pixels) across its width
// is drawn upright.
constexpr float kUprightSlack = 0.01f;

std::string sdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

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
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(sdlWindow_, &mode) == 0 && mode.refresh_rate > 0)
        refreshSeconds_ = 1.0 / mode.refresh_rate;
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
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    lost_ = true;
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

bool SdlBackend::waitsForInput() const {
    return options_.fixedFrameSeconds <= 0.0f && nextScripted_ >= options_.input.size() && lastFrameTicks_ != 0;
}

void SdlBackend::waitForInput(double seconds) {
    const auto ms = static_cast<Uint32>(std::clamp(std::ceil(seconds * 1000.0), 1.0, 60000.0));
    if (!offscreen_) {
        // Peeks: the event stays queued for the next poll.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
        return;
    }
    // The offscreen driver has no wait of its own, and SDL would look every
    // millisecond: look every 10 ms instead.
    const Uint64 until = SDL_GetTicks64() + ms;
    for (;;) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        const Uint64 now = SDL_GetTicks64();
        if (now >= until) return;
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(until - now, 10)));
    }
}

double SdlBackend::resumeAfterWait() {
    if (lastFrameTicks_ == 0) return 0.0;
    const uint64_t now = SDL_GetPerformanceCounter();
    const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double gone = static_cast<double>(now - lastFrameTicks_) / freq;
    // The next frame measures as one of the display's, whatever the wait.
    lastFrameTicks_ = now - static_cast<uint64_t>(refreshSeconds_ * freq);
    lastPresentTicks_ = 0;
    // Sources on the frame clock go on through the wait, as they would
    // have played.
    frameClockAudio_.advance(gone);
    return gone;
}

void SdlBackend::frameDone() {
    ++frame_;
    // Each measured frame's length once; a frameDone() without one mixes nothing.
    frameClockAudio_.advance(std::exchange(lastFrameSeconds_, 0.0f));
    reapOpeners();
    evictUnused();
    // Every frame, presented or not: a still screen that cannot wait yet
    // must not spin either.
    pace();
}

// --- drawing: textures and batches ------------------------------------------------

namespace {

// SDL's software renderer maps textures onto triangles with too little
// precision for large images: a quad's two triangles then sample visibly
// apart along its diagonal. It gets textures no larger than this.
constexpr int kSoftwareMaxSide = 1024;

// Halves an RGBA image (2 x 2 box, alpha-weighted so edges keep their
// colour, each channel rounded to nearest) until both sides fit `maxSide`.
std::vector<uint8_t> shrinkToFit(const uint8_t* rgba, int& w, int& h, int maxSide) {
    std::vector<uint8_t> out, next;
    const uint8_t* src = rgba;
    while (w > maxSide || h > maxSide) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const auto rowBytes = static_cast<size_t>(w) * 4;
        next.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        uint8_t* q = next.data();
        for (int y = 0; y < nh; ++y) {
            const uint8_t* row0 = src + static_cast<size_t>(y * 2) * rowBytes;
            const uint8_t* row1 = src + static_cast<size_t>(std::min(h - 1, y * 2 + 1)) * rowBytes;
            for (int x = 0; x < nw; ++x, q += 4) {
                const auto x0 = static_cast<size_t>(x * 2) * 4, x1 = static_cast<size_t>(std::min(w - 1, x * 2 + 1)) * 4;
                const uint8_t* p[4] = {row0 + x0, row0 + x1, row1 + x0, row1 + x1};
                const unsigned a[4] = {p[0][3], p[1][3], p[2][3], p[3][3]};
                const unsigned sum = a[0] + a[1] + a[2] + a[3];
                if (a[0] == a[1] && a[0] == a[2] && a[0] == a[3]) {
                    // Equal weights (opaque art, mostly): the plain mean.
                    for (int k = 0; k < 3; ++k)
                        q[k] = a[0] == 0 ? 0 : static_cast<uint8_t>((p[0][k] + p[1][k] + p[2][k] + p[3][k] + 2u) / 4u);
                } else {
                    for (int k = 0; k < 3; ++k) {
                        const unsigned c = p[0][k] * a[0] + p[1][k] * a[1] + p[2][k] * a[2] + p[3][k] * a[3];
                        q[k] = static_cast<uint8_t>((2u * c + sum) / (2u * sum));
                    }
                }
                q[3] = static_cast<uint8_t>((sum + 2u) / 4u);
            }
        }
        out.swap(next);
        src = out.data();
        w = nw;
        h = nh;
    }
    return out;
}

}  // namespace

SDL_Texture* SdlBackend::upload(const Texture& texture) {
    Upload& up = uploads_[&texture];
    up.lastUsed = presented_;
    if (up.version == texture.version() && (up.texture || up.failed)) return up.texture;

    int w = texture.width(), h = texture.height();
    up.version = texture.version();
    up.lifetime = texture.lifetime();
    up.fromCoverage = texture.pixelsFromCoverage();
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
    // Rows are stored top first, as SDL keeps them: they go up as they are.
    SDL_UpdateTexture(up.texture, nullptr, shrunk.empty() ? texture.rgba().data() : shrunk.data(), w * 4);
    // The renderer holds them now.
    texture.releaseAfterUpload();
    return up.texture;
}

void SdlBackend::evictUnused() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        const int64_t keep = it->second.fromCoverage ? kUnusedCoverageFrames : kUnusedFrames;
        if (presented_ - it->second.lastUsed > keep && uploadMayGo(it->second.lifetime, it->first)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

// The batcher's steps as SDL calls, in the game area's viewport.
struct SdlBackend::Sink final : TriangleSink {
    explicit Sink(SdlBackend& backend) : b(backend) {}
    void setClip(const PixelRect* clip) override {
        if (!clip) {
            SDL_RenderSetClipRect(b.renderer_, nullptr);
            return;
        }
        const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(b.renderer_, &r);
    }
    void fill(const PixelRect& rect, Rgba8 color) override {
        const SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
        SDL_SetRenderDrawBlendMode(b.renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(b.renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(b.renderer_, &r);
        SDL_SetRenderDrawBlendMode(b.renderer_, SDL_BLENDMODE_BLEND);
    }
    void drawTriangles(const TriangleBatch& batch) override { b.drawBatch(batch); }
    SdlBackend& b;
};

void SdlBackend::drawBatch(const TriangleBatch& batch) {
    SDL_Texture* texture = nullptr;
    if (batch.texture) {
        texture = upload(*batch.texture);
        if (!texture) return;
    }
    if (software_ && texture && batch.quads) {
        // SDL's software triangle filler misreads large textures (seams,
        // stray texels, even crashes); its rotating copy is sound, and every
        // quad we draw is a turned rectangle.
        for (size_t i = 0; i + 4 <= batch.vertices.size(); i += 4) copyQuad(texture, &batch.vertices[i]);
        return;
    }
    vertices_.clear();
    indices_.clear();
    for (const Vertex2D& v : batch.vertices) {
        const SDL_Color c{v.color.r, v.color.g, v.color.b, v.color.a};
        vertices_.push_back({{v.position.x, v.position.y}, c, {v.uv.x, v.uv.y}});
    }
    for (uint32_t index : batch.indices) indices_.push_back(static_cast<int>(index));
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void SdlBackend::copyQuad(SDL_Texture* texture, const Vertex2D quad[4]) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const glm::vec2 right = quad[1].position - quad[0].position;
    const glm::vec2 up = quad[3].position - quad[0].position;
    const float w = glm::length(right), h = glm::length(up);
    if (w <= 0.0f || h <= 0.0f) return;
    const glm::vec2 centre = (quad[0].position + quad[2].position) * 0.5f;
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const float u0 = std::min(quad[0].uv.x, quad[1].uv.x), u1 = std::max(quad[0].uv.x, quad[1].uv.x);
    // Rows are rounded from the image's bottom edge, where the game's v
    // starts (1 - the vertex's v): glyph edges on a shrunk atlas fall
    // half-way through texels, and this keeps text where the layout put it.
    const float v0 = 1.0f - std::max(quad[0].uv.y, quad[3].uv.y), v1 = 1.0f - std::min(quad[0].uv.y, quad[3].uv.y);
    const int srcHeight = std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))));
    const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                       th - static_cast<int>(std::lround(v0 * static_cast<float>(th))) - srcHeight,
                       std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))), srcHeight};
    // A quad whose top carries the larger v shows its image upside down.
    int flip = SDL_FLIP_NONE;
    if (quad[3].uv.y > quad[0].uv.y) flip |= SDL_FLIP_VERTICAL;
    if (quad[1].uv.x < quad[0].uv.x) flip |= SDL_FLIP_HORIZONTAL;
    const Rgba8 c = quad[0].color;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // The plain copy for an upright image: the software renderer's turning
    // copy goes through scratch surfaces, at several times the cost.
    if (flip == SDL_FLIP_NONE && right.x > 0.0f && std::abs(right.y) < kUprightSlack) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        const double angle = glm::degrees(std::atan2(static_cast<double>(right.y), static_cast<double>(right.x)));
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// --- drawing: the frame -------------------------------------------------------------

void SdlBackend::present(const RenderFrame& frame) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBarColor[0], kBarColor[1], kBarColor[2], 255);
    SDL_RenderClear(renderer_);
    // From here on everything is drawn in the game area's pixels.
    const SDL_Rect area{area_.origin.x, area_.origin.y, area_.size.x, area_.size.y};
    SDL_RenderSetViewport(renderer_, &area);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // The GUI's pixels are the screen's; a box's rounding grows with it.
    const float guiScale = window_.y > 0 ? static_cast<float>(output_.y) / static_cast<float>(window_.y) : 1.0f;
    Sink sink(*this);
    batcher_.draw(frame, *font_, guiScale, sink);

    if (options_.captureFrames) capture();
    SDL_RenderPresent(renderer_);
    ++presented_;

}

// A renderer that says it waits for the display may not (the software one
// never does), and without the wait a watched window spins a core: when
// presents come sooner than the display shows them, wait out the rest of
// its interval. Offscreen too: its frames follow the wall clock as a
// window's do (runs with a fixed frame time go as fast as they can).
void SdlBackend::pace() {
    if (options_.fixedFrameSeconds > 0.0f) return;
    const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresentTicks_ != 0) {
        const double interval = static_cast<double>(now - lastPresentTicks_) / freq;
        presentInterval_ = presentInterval_ > 0.0 ? 0.9 * presentInterval_ + 0.1 * interval : interval;
        // A renderer that really waits takes the display's interval itself.
        const bool waited = vsync_ && presentInterval_ > 0.8 * refreshSeconds_;
        if (!waited && interval < refreshSeconds_) {
            SDL_Delay(static_cast<Uint32>((refreshSeconds_ - interval) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    lastPresentTicks_ = now;
}

// --- screenshots ---------------------------------------------------------------------

void SdlBackend::capture() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (!captured_ || captured_->width() != w || captured_->height() != h)
        captured_ = std::make_unique<Texture>(w, h);
    // The whole window, bars included, rows top first as a Texture keeps them.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const std::span<uint8_t> pixels = captured_->rgbaMutable();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        logLine("WARNING: cannot read the frame's pixels: " + std::string(SDL_GetError()));
        return;
    }
    // The screen is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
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
