/*
 * Turns input events into script lines and writes them straight to a file descriptor. After
 * open(), record() takes one frame at a time, passes a copy of each event through normalise() and
 * writes what is left; finish() adds the closing comment and closes. The held fingers and buttons
 * carry over between frames, because a release only makes sense against an earlier press. A failed
 * write blocks further writing until open() succeeds again.
 */
#include "app/InputRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/ScriptedInput.h"
#include "platform/TimedInputEvent.h"

namespace tj {

InputRecorder::~InputRecorder() {
    if (fd_ >= 0) ::close(fd_);
}

bool InputRecorder::open(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "expected a file name";
        return false;
    }
    // Non-blocking only to open: a pipe nobody reads is an error now rather
    // than a game that never starts.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved first: building the message may change errno.
        const int why = errno;
        error = path + ": cannot write the file (" + (why == ENXIO ? "a pipe nobody reads" : std::strerror(why)) + ")";
        return false;
    }
    // Back to blocking, so that a slow pipe reader makes write() wait instead of failing with
    // EAGAIN, which writeAll() would take for the end of the record.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The former file is closed only now, so a failed open() leaves a running record as it was.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    path_ = path;
    failed_ = false;
    fingers_.clear();
    std::fill(std::begin(buttons_), std::end(buttons_), false);
    return true;
}

bool InputRecorder::writeAll(const std::string& text) {
    if (fd_ < 0 || failed_) return false;
    size_t done = 0;
    while (done < text.size()) {
        // write() may take only part: if 30 of 100 bytes go out, the next round offers the other
        // 70.
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool InputRecorder::comment(std::string_view text) {
    std::string line = "# ";
    // A line break inside the text would start a line without the "# ", which would no longer be a
    // comment.
    for (const char c : text) line += c == '\n' || c == '\r' ? ' ' : c;
    line += '\n';
    return writeAll(line);
}

int InputRecorder::scriptFinger(int fingerId, bool take) {
    for (const Finger& f : fingers_)
        if (f.from == fingerId) return f.to;
    if (!take) return -1;
    // With 0 and 2 taken, the search stops at 1.
    int free = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.to == free; })) ++free;
    fingers_.push_back({fingerId, free});
    return free;
}

bool InputRecorder::normalise(InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::MouseMove:
            return true;
        case Type::MouseDown:
        case Type::MouseUp: {
            if (e.button < 0 || e.button >= Input::kMouseButtons) return false;
            bool& held = buttons_[e.button];
            if (e.type == Type::MouseUp) {
                if (!held) return false;
                held = false;
                return true;
            }
            if (held) e.type = Type::MouseMove;
            held = true;
            return true;
        }
        case Type::TouchDown: {
            // Asked before the next call, which registers the finger and would make every touch
            // look already down.
            const bool down = scriptFinger(e.fingerId, false) >= 0;
            e.fingerId = scriptFinger(e.fingerId, true);
            if (down) e.type = Type::TouchMove;
            return true;
        }
        case Type::TouchMove:
        case Type::TouchUp:
        case Type::TouchCancel: {
            const int to = scriptFinger(e.fingerId, false);
            if (to < 0) return false;
            // Lifting frees the number for reuse: with ids 7 and 9 written as 0 and 1, after 7
            // lifts a new id 12 becomes 0 while 9 stays 1.
            if (e.type != Type::TouchMove) {
                const int from = e.fingerId;
                std::erase_if(fingers_, [&](const Finger& f) { return f.from == from; });
            }
            e.fingerId = to;
            return true;
        }
        case Type::KeyDown:
            return !keyName(e.key).empty();
        case Type::FocusLost:
            return true;
    }
    return false;
}

bool InputRecorder::record(int64_t frame, std::span<const InputEvent> events) {
    if (fd_ < 0 || failed_) return false;
    buffer_.clear();
    for (const InputEvent& event : events) {
        TimedInputEvent timed{frame, event};
        if (!normalise(timed.event)) continue;
        buffer_ += formatScriptedInput(timed);
        buffer_ += '\n';
    }
    // A frame with nothing to write is a success and leaves the file untouched.
    return buffer_.empty() || writeAll(buffer_);
}

void InputRecorder::finish(int64_t frames) {
    // Makes a second call harmless: Driver::step() finishes the record after a failed write, and
    // the driver finishes it again at its end.
    if (fd_ < 0) return;
    comment("the end, after " + std::to_string(frames) + " frames");
    ::close(fd_);
    fd_ = -1;
}

}  // namespace tj
