#pragma once
// The browser backend (Emscripten): the draw list through WebGL 2 (WebGL 1
// when that is all there is) on the page's canvas, sized to its CSS box
// times the device pixel ratio and followed every frame, the game drawn
// inside the page's safe-area insets (env(safe-area-inset-*)); pointer events
// (touch and pen as fingers, the mouse as the mouse), Escape and P, the
// page hidden or blurred as the loss of focus. Sound, the save folder, web
// requests and the opener come from the web services (WebServices.h).
// Web build only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "backends/common/FrameBatcher.h"
#include "backends/common/GameArea.h"
#include "platform/Backend.h"

namespace tj {

class Font;

struct WebOptions {
    // The canvas, as a CSS selector.                       default: "#canvas"
    std::string canvas = "#canvas";
    // The device the game is told it runs on.              default: desktop
    DeviceType device = DeviceType::Desktop;
    // TrueType font for all text; the backend does not start without it.
    std::string fontPath;
};

class WebBackend final : public Backend {
public:
    // A frame that took longer (a hidden tab, a stall) counts as this long.
    static constexpr float kMaxFrameSeconds = 0.1f;

    static std::unique_ptr<WebBackend> create(WebOptions options, std::string& error);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool pollEvents(std::vector<InputEvent>& out) override;
    float frameSeconds() override;
    glm::ivec2 screenSize() const override { return area_.size; }
    DeviceType deviceType() const override { return options_.device; }
    void present(const RenderFrame& frame) override;
    void uploadAhead(const Texture& texture) override { upload(texture); }
    bool openURL(const std::string& url) override;
    void frameDone() override;
    void attachAudio(AudioMixer* mixer) override;
    // The canvas was resized (which clears it).
    bool screenLost() override { return std::exchange(lost_, false); }
    // The browser runs the loop: waiting is the page's (app/web_main.cpp
    // stops asking for animation frames), and waitForInput returns at once.
    bool waitsForInput() const override { return lastNow_ != 0.0; }
    double resumeAfterWait() override;

    // Whether the context is WebGL 2 (else 1).
    bool webgl2() const { return webgl2_; }

private:
    struct Sink;
    struct Upload {
        unsigned texture = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
        std::weak_ptr<const void> lifetime;  // the texture's
        bool failed = false;
    };
    explicit WebBackend(WebOptions options);
    bool startGl(std::string& error);
    void refreshSize();
    unsigned upload(const Texture& texture);
    void drawBatch(const TriangleBatch& batch);
    void scissor(const PixelRect& rect);
    void evictUnused();

    WebOptions options_;
    std::shared_ptr<Font> font_;
    intptr_t context_ = 0;
    bool webgl2_ = false;
    unsigned program_ = 0, buffer_ = 0, indexBuffer_ = 0, white_ = 0;
    int sizeUniform_ = -1;
    glm::vec2 css_{1.0f};
    glm::ivec2 output_{1};
    GameArea area_;  // inside the page's safe-area insets
    bool areaPublished_ = false;
    PixelRect clip_;
    double lastNow_ = 0.0;
    float lastFrameSeconds_ = 0.0f;
    bool lost_ = true;
    int64_t presented_ = 0;
    std::unordered_map<const Texture*, Upload> uploads_;
    std::vector<uint16_t> indices16_;
    std::vector<Vertex2D> expanded_;
    FrameBatcher batcher_;
};

}  // namespace tj
