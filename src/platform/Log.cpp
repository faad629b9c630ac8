#include "platform/Log.h"

#include <algorithm>
#include <iostream>

#include "platform/World.h"

namespace tj {

Log::Sink Log::standardErrorSink() {
    return [](std::string_view line) {
        // One write per line, so lines from other writers do not interleave
        // within it.
        std::string text(line);
        text += '\n';
        std::cerr << text << std::flush;
    };
}

void Log::write(std::string_view line) {
    if (echo_ && sink_) sink_(line);
    if (keep_) lines_.emplace_back(line);
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Log::count(std::string_view line) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void logLine(std::string_view line) {
    if (World* world = World::currentOrNull()) {
        world->log().write(line);
        return;
    }
    Log::standardErrorSink()(line);
}

}  // namespace tj
