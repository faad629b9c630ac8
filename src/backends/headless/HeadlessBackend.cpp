#include "backends/headless/HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/Gui.h"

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

bool HeadlessBackend::openURL(const std::string& url) {
    requested_.push_back(url);
    if (!isWebAddress(url)) return false;
    opened_.push_back(url);
    return true;
}

bool isWebAddress(const std::string& url) {
    const auto sep = url.find("://");
    if (sep == std::string::npos || sep + 3 >= url.size()) return false;
    std::string scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

}  // namespace tj
