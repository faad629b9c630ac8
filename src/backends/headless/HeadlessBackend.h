#pragma once
// The headless backend: no window, no devices. Frames have a fixed length,
// the screen size and device type are given, input comes from a timeline of
// events stamped with frame numbers, and what would be drawn is only
// counted. Tests, automation and benchmarks run the game through it.
//
// Frames are numbered from 0. pollEvents() hands out the events stamped with
// the current frame (and any earlier ones not yet handed out); frameDone()
// moves on to the next frame.
//
// Audio: with a mixer attached, frameDone() mixes one frame's worth of
// samples (frame time x 48 kHz, the fraction carried over, FrameClockAudio)
// on the calling thread; the mixer keeps them when its recording is on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/TimedInputEvent.h"

namespace tj {

struct HeadlessOptions {
    // Unscaled seconds per frame.
    float frameSeconds = 1.0f / 60.0f;
    // Pixels.
    glm::ivec2 screen{768, 1024};
    DeviceType device = DeviceType::Desktop;
    // Non-decreasing frames; kept in order among equal frames.
    std::vector<TimedInputEvent> input;
    // How the run waits through a still screen (Backend::waitsForInput),
    // once no scripted input is left: sleeps up to the seconds asked and
    // answers the seconds that went by. A run kept to the wall clock
    // sleeps for real; tests pass a clock of their own. None: the run
    // never waits.                                         default: none
    std::function<double(double seconds)> sleep;
};

// What the last presented frame held.
struct FrameSummary {
    glm::ivec2 screen{0};
    size_t passes = 0;
    size_t items = 0;
    size_t guiCommands = 0;
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});

    bool pollEvents(std::vector<InputEvent>& out) override;
    float frameSeconds() override { return options_.frameSeconds; }
    glm::ivec2 screenSize() const override { return options_.screen; }
    // A new screen size from the next frame on, as a window resized or a
    // phone turned would report it.
    void setScreenSize(glm::ivec2 size) { options_.screen = size; }
    DeviceType deviceType() const override { return options_.device; }
    void present(const RenderFrame& frame) override;
    bool openURL(const std::string& url) override;
    void frameDone() override;
    void attachAudio(AudioMixer* mixer) override;
    bool waitsForInput() const override { return options_.sleep && next_ >= options_.input.size(); }
    void waitForInput(double seconds) override { slept_ += options_.sleep(seconds); }
    double resumeAfterWait() override;
    void setSleep(std::function<double(double seconds)> sleep) { options_.sleep = std::move(sleep); }
    // Nothing is drawn: pictures are never decoded.
    bool readsPixels() const override { return false; }

    // The frame the next pollEvents() belongs to.
    int64_t frame() const { return frame_; }
    // Scripted events not handed out yet.
    size_t pendingEvents() const { return options_.input.size() - next_; }
    int64_t presentedFrames() const { return presented_; }
    const FrameSummary& lastFrame() const { return last_; }
    // Every address asked for, and those accepted (http and https only).
    const std::vector<std::string>& requestedURLs() const { return requested_; }
    const std::vector<std::string>& openedURLs() const { return opened_; }
    // Audio frames mixed so far.
    int64_t mixedFrames() const { return audio_.mixedFrames(); }

private:
    HeadlessOptions options_;
    size_t next_ = 0;
    int64_t frame_ = 0;
    int64_t presented_ = 0;
    double slept_ = 0.0;
    FrameSummary last_;
    std::vector<std::string> requested_;
    std::vector<std::string> opened_;
    FrameClockAudio audio_;
};

}  // namespace tj
