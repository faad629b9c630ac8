#include "backends/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Gui.h"
#include "platform/Url.h"

namespace tj {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
    // A stable sort keeps same-frame events in the order they were written.
    std::stable_sort(options_.input.begin(), options_.input.end(),
                     [](const TimedInputEvent& a, const TimedInputEvent& b) { return a.frame < b.frame; });
}

bool HeadlessBackend::pollEvents(std::vector<InputEvent>& out) {
    const auto& input = options_.input;
    while (next_ < input.size() && input[next_].frame <= frame_) out.push_back(input[next_++].event);
    return true;
}

void HeadlessBackend::present(const RenderFrame& frame) {
    ++presented_;
    last_.screen = frame.screen;
    last_.passes = frame.passes.size();
    last_.items = frame.items.size();
    last_.guiCommands = frame.gui.size();
}

void HeadlessBackend::frameDone() {
    ++frame_;
    if (!mixer_) return;
    const double due = static_cast<double>(options_.frameSeconds) * AudioMixer::kSampleRate + audioCarry_;
    if (!(due > 0.0)) return;  // also NaN
    int64_t frames = static_cast<int64_t>(due);
    audioCarry_ = due - static_cast<double>(frames);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kMixBlockFrames));
        mixer_->mix(mixBlock_.data(), n);
        frames -= n;
        mixedFrames_ += n;
    }
}

void HeadlessBackend::attachAudio(AudioMixer* mixer) {
    mixer_ = mixer;
    audioCarry_ = 0.0;
}

bool HeadlessBackend::openURL(const std::string& url) {
    requested_.push_back(url);
    if (!isWebAddress(url)) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace tj
