#pragma once
// Scripted input: a text file of mouse, touch and key events, each stamped with
// the frame it arrives in, for the headless backend. The format is in
// docs/scripted-input.md; in short, one event a line:
//
//   12 mouse down 384 512          # frame, device, action, x, y [button]
//   20 touch down 0 100 200        # frame, device, action, finger, x, y
//
// Parsing also checks that the events make sense in order (no lift of a
// finger that is not down), so that a mistake in a script is reported with
// its line instead of silently doing nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TimedInputEvent.h"


namespace tj {

struct ScriptedInputResult {
    bool ok = true;
    // "name:line: what is wrong", when !ok.
    std::string error;
    std::vector<TimedInputEvent> events;
};

// A script of this size holds millions of events; anything bigger (or a
// device like /dev/zero) is refused before it eats the memory.
inline constexpr size_t kMaxScriptedInputBytes = size_t{64} << 20;

// `name` is used in error messages (usually the file's path).
ScriptedInputResult parseScriptedInput(std::string_view text, std::string_view name);
// Reads and parses a file (a pipe too, such as "<(...)"); an unreadable
// file, or one of more than `maxBytes`, is an error naming it.
ScriptedInputResult loadScriptedInput(const std::string& path, size_t maxBytes = kMaxScriptedInputBytes);

// One event as a line of the format, without the line feed: what
// parseScriptedInput reads back to the same event (positions keep every
// digit they need). A key without a name (Key::Other) has no line: "".
std::string formatScriptedInput(const TimedInputEvent& event);

}  // namespace tj
