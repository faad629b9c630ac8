#pragma once
// The desktop window backend (SDL2): a resizable portrait window drawn at
// the display's real pixel density, the draw list as textured,
// vertex-coloured triangles, mouse and touch input (the mouse as a finger
// when it plays a handheld), and web addresses handed to the system's
// opener.
//
// Screen size is the renderer's output in pixels, read every frame, so
// cameras follow the window as it is resized. With SDL's offscreen video
// driver (SDL_VIDEODRIVER=offscreen) the same code renders into memory
// through the software renderer: no display needed, and screenshots work.
//
// Contents: options, the backend (frame calls, screenshots, window).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "backends/common/FrameBatcher.h"
#include "backends/common/GameArea.h"
#include "backends/sdl/SdlInput.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Texture.h"
#include "platform/TimedInputEvent.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace tj {

class Font;
class SdlAudio;

struct SdlOptions {
    // Window size in window points (pixels on a display without scaling).
    //                                                      default: 540x720
    glm::ivec2 window{540, 720};
    // Window title.                                        default: "Trijump"
    std::string title = "Trijump";
    // TrueType font for all text; the backend does not start without it.
    //                                                      default: none
    std::string fontPath;
    // Keep a copy of every frame's pixels, for screenshots. default: off
    bool captureFrames = false;
    // Fixed frame time in seconds; 0 measures the wall clock (clamped to
    // kMaxFrameSeconds).                                   default: 0
    float fixedFrameSeconds = 0.0f;
    // The device the game is told it runs on. As a handheld the mouse plays
    // the first finger (see mapSdlEvent), so the touch path can be played
    // in a window.                                         default: desktop
    DeviceType device = DeviceType::Desktop;
    // Scripted events, delivered with the window's own at their frame.
    //                                                      default: none
    std::vector<TimedInputEvent> input;
    // Starts the system's opener with one web address; answers whether it
    // started. Tests put a recorder here.          default: xdg-open
    std::function<bool(const std::string& url)> launcher;
};

class SdlBackend final : public Backend, public ScreenCapture {
public:
    // A frame that took longer (a stall, a dragged window) counts as this
    // long, so the game does not jump ahead.
    static constexpr float kMaxFrameSeconds = 0.1f;

    // Opens the window. On failure answers null with one line in `error`
    // (without a severity prefix).
    static std::unique_ptr<SdlBackend> create(SdlOptions options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool pollEvents(std::vector<InputEvent>& out) override;
    float frameSeconds() override;
    // The game area's size (see gameArea()), in pixels.
    glm::ivec2 screenSize() const override { return area_.size; }
    // Where the game draws in the window's pixels; bars fill the rest.
    const GameArea& gameArea() const { return area_; }
    DeviceType deviceType() const override { return options_.device; }
    void present(const RenderFrame& frame) override;
    void uploadAhead(const Texture& texture) override { upload(texture); }
    bool openURL(const std::string& url) override;
    void frameDone() override;
    // Uncovered, resized, shown again: the window lost its picture.
    bool screenLost() override { return std::exchange(lost_, false); }
    // Without a fixed frame time and with no scripted input left.
    bool waitsForInput() const override;
    void waitForInput(double seconds) override;
    double resumeAfterWait() override;
    // The display's refresh interval, seconds (1/60 when it does not say).
    double refreshSeconds() const { return refreshSeconds_; }
    // Opens the audio device on the mixer (or closes it, for null). Without
    // a device the mixer runs on the frame clock, as headless, so sources
    // still end when their clips do: when none opens (no sound card) one
    // WARNING is logged and the game runs silent; SDL's dummy driver, which
    // plays nothing, counts as none, and is what offscreen runs get unless
    // SDL_AUDIODRIVER asks for another.
    void attachAudio(AudioMixer* mixer) override;
    // The open audio device, or null.
    const SdlAudio* audio() const { return audio_.get(); }
    // Sample frames mixed on the frame clock, while there is no device.
    int64_t frameClockFrames() const { return frameClockAudio_.mixedFrames(); }

    // The last presented frame as drawn (captureFrames on), or null before
    // the first one: a Texture like any other (getPixel's y from the bottom
    // of the window); opaque.
    const Texture* lastFramePixels() const { return captured_.get(); }
    void setCaptureFrames(bool capture) { options_.captureFrames = capture; }
    // The last frame as a PNG file (captureFrames on); false with one line
    // in `error`.
    bool writeScreenshot(const std::string& path, std::string& error) const override;
    ScreenCapture* screenCapture() override { return this; }

    // The window's size in points (screenSize() is in pixels).
    glm::ivec2 windowSize() const { return window_; }
    // Resizes the window (points); screenSize() follows at the next poll.
    void resizeWindow(glm::ivec2 points);
    // SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    bool softwareRenderer() const { return software_; }
    int64_t presentedFrames() const { return presented_; }

private:
    explicit SdlBackend(SdlOptions options);
    bool open(std::string& error);
    void refreshSizes();
    float measureFrame();
    void pace();

    // Drawing: each batch of the frame's triangles is one SDL_RenderGeometry,
    // or with the software renderer one copy per quad.
    struct Sink;
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
        std::weak_ptr<const void> lifetime;  // the texture's
        bool fromCoverage = false;  // a glyph atlas: uploaded again in well under a millisecond
        bool failed = false;  // logged once, not retried until it changes
    };
    SDL_Texture* upload(const Texture& texture);
    void evictUnused();
    void drawBatch(const TriangleBatch& batch);
    void copyQuad(SDL_Texture* texture, const Vertex2D quad[4]);
    void capture();

    bool launchOpener(const std::string& url);
    void reapOpeners();

    SdlOptions options_;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool software_ = false;
    bool vsync_ = false;
    bool offscreen_ = false;
    glm::ivec2 window_{0};
    glm::ivec2 output_{0};
    GameArea area_;
    std::shared_ptr<Font> font_;

    std::unordered_map<const Texture*, Upload> uploads_;
    FrameBatcher batcher_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<Texture> captured_;

    int64_t frame_ = 0;        // frames handed out by pollEvents
    int64_t presented_ = 0;
    size_t nextScripted_ = 0;
    uint64_t lastFrameTicks_ = 0;  // SDL performance counter
    uint64_t lastPresentTicks_ = 0;
    double refreshSeconds_ = 1.0 / 60.0;
    double presentInterval_ = 0.0;   // smoothed, without our own waits
    bool lost_ = true;
    std::vector<pid_t> openers_;   // xdg-open children not reaped yet
    std::unique_ptr<SdlAudio> audio_;
    FrameClockAudio frameClockAudio_;  // attached while no device pulls
    float lastFrameSeconds_ = 0.0f;    // what frameSeconds() last answered
};

}  // namespace tj
