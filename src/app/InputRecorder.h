#pragma once
// --record: the input of a session written as scripted input
// (docs/scripted-input.md), so that --input plays it again. Each frame's
// events go to the file as whole lines and are handed to the system at the
// end of that frame: a run that dies leaves every frame before it, a file
// --input reads as it stands.
//
// What the format cannot say is put the way the game would take it: finger
// ids become the smallest free non-negative ones, a second press of a held
// button (or finger) is the move the input makes of it, and a lift of a
// button or finger that is not down, or a key the game does not know, is
// left out, as the input ignores them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace tj {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file or empties it; false, with `error` naming the path
    // and the reason, when it cannot be written. A pipe must have a reader.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // A comment line ("# " and the text).
    bool comment(std::string_view text);
    // The events of frame `frame` (from 0), in their order; false once a
    // write failed (the file then stops where it was).
    bool record(int64_t frame, std::span<const InputEvent> events);
    // The closing comment with the number of frames run, then the file is
    // closed.
    void finish(int64_t frames);

private:
    // False for an event left out.
    bool normalise(InputEvent& e);
    int scriptFinger(int fingerId, bool take);
    bool writeAll(const std::string& text);

    int fd_ = -1;
    std::string path_;
    std::string buffer_;
    bool failed_ = false;
    struct Finger {
        int from;
        int to;
    };
    std::vector<Finger> fingers_;
    bool buttons_[Input::kMouseButtons] = {};
};

}  // namespace tj
