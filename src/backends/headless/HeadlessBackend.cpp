/*
 * Plays scripted input against a frame counter and tallies what each frame would draw. The
 * constructor sorts the events by frame, pollEvents walks them once, and frameDone moves the
 * counter and the audio clock on together. Time spent waiting gathers until resumeAfterWait
 * collects it.
 */
#include "backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <utility>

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
    audio_.advance(options_.frameSeconds);
}

double HeadlessBackend::resumeAfterWait() {
    // Taking the time also clears it, so a second call without a wait between answers 0 and does
    // not advance the audio twice.
    const double gone = std::exchange(slept_, 0.0);
    audio_.advance(gone);
    return gone;
}

void HeadlessBackend::attachAudio(AudioMixer* mixer) { audio_.attach(mixer); }

bool HeadlessBackend::openURL(const std::string& url) {
    // Noted before the check, so refused addresses are listed too.
    requested_.push_back(url);
    if (!isWebAddress(url)) return false;
    opened_.push_back(url);
    return true;
}

}  // namespace tj
