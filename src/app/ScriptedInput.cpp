/*
 * Turns script text into timed input events, and a single event back into a line of text.
 * parseScriptedInput walks the text line by line, splits each line into words and hands them to a
 * LineParser made for that line. One ScriptState lives for the whole script and carries the held
 * fingers and mouse buttons from line to line, so the lines must be parsed in order. The first bad
 * line ends the parse. loadScriptedInput puts a size-limited file read in front of this.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "platform/Compat.h"
#include "platform/Files.h"

namespace tj {

namespace {

// '\r' counts as a space so that a file with CRLF line ends parses the same: the split at '\n'
// leaves it at the end of the line.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into `line`, so they last only as long as the script text does. A blank line
// gives an empty list.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !isSpace(line[j])) ++j;
        // With blanks at the end of the line, i and j both reach the end here; without the test an
        // empty word would be added.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be the number: "12x" stops before the x and is refused, as is a value too
// big for Int. The sign test also turns away "-1", so frames and finger ids are zero or more.
template <class Int>
bool parseInt(std::string_view s, Int& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Unlike parseInt this lets a minus through, so a position may lie left of or below the origin.
// Infinity and NaN are refused even where the conversion accepts them.
bool parseCoordinate(std::string_view s, float& out) {
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] = compat::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

// Whether fingers and buttons are down, to catch events that cannot happen.
struct ScriptState {
    // Each id stands here at most once, since a second touch down of a held finger is refused.
    std::vector<int> fingers;
    // Indexed by InputEvent's button number: 0 left, 1 right, 2 middle.
    bool buttons[3] = {false, false, false};
    bool fingerDown(int id) const { return std::find(fingers.begin(), fingers.end(), id) != fingers.end(); }
};

// Checks one line's words and fills the event. It keeps a view of the name and a reference to the
// shared state, so both must outlive it. The state changes only once a line has passed all its
// checks.
class LineParser {
public:
    LineParser(std::string_view name, int line, ScriptState& state) : name_(name), line_(line), state_(state) {}

    // Fills `out` or answers false with error() set.
    bool parse(const std::vector<std::string_view>& w, TimedInputEvent& out) {
        // `w` must hold at least one word; parseScriptedInput skips blank lines before it comes
        // here.
        if (!parseInt(w[0], out.frame)) return fail("expected a frame number, got '" + std::string(w[0]) + "'");
        if (w.size() < 2) return fail("expected 'mouse', 'touch', 'key' or 'focus' after the frame number");
        if (w[1] == "mouse") return parseMouse(w, out.event);
        if (w[1] == "touch") return parseTouch(w, out.event);
        if (w[1] == "key") return parseKey(w, out.event);
        if (w[1] == "focus") return parseFocus(w, out.event);
        return fail("expected 'mouse', 'touch', 'key' or 'focus', got '" + std::string(w[1]) + "'");
    }

    const std::string& error() const { return error_; }

private:
    // Answers false so that a check can end with `return fail(...)`. For a script named demo.txt
    // the text reads like "demo.txt:3: bad x 'abc'".
    bool fail(const std::string& what) {
        error_ = std::string(name_) + ":" + std::to_string(line_) + ": " + what;
        return false;
    }

    // `at` is the index of x: 3 for the mouse, 4 for a touch, which has its finger id first. Words
    // after y are left for the caller to judge.
    bool parseXY(const std::vector<std::string_view>& w, size_t at, InputEvent& e) {
        if (w.size() < at + 2) return fail("expected x and y");
        if (!parseCoordinate(w[at], e.position.x)) return fail("bad x '" + std::string(w[at]) + "'");
        if (!parseCoordinate(w[at + 1], e.position.y)) return fail("bad y '" + std::string(w[at + 1]) + "'");
        return true;
    }

    bool parseMouse(const std::vector<std::string_view>& w, InputEvent& e) {
        if (w.size() < 3) return fail("expected 'down', 'up' or 'move' after 'mouse'");
        const std::string_view action = w[2];
        if (action == "move") {
            e.type = InputEvent::Type::MouseMove;
            if (!parseXY(w, 3, e)) return false;
            // The words 0 to 4 are the frame, "mouse", "move", x and y, so a sixth is one too
            // many. A move is valid whether or not a button is held.
            if (w.size() > 5) return fail("unexpected '" + std::string(w[5]) + "' after x and y");
            return true;
        }
        if (action != "down" && action != "up") return fail("expected 'down', 'up' or 'move', got '" + std::string(action) + "'");
        e.type = action == "down" ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        if (!parseXY(w, 3, e)) return false;
        // The button word is optional, and without it the left button is meant.
        e.button = 0;
        if (w.size() > 5) {
            if (w[5] == "left") e.button = 0;
            else if (w[5] == "right") e.button = 1;
            else if (w[5] == "middle") e.button = 2;
            else return fail("expected 'left', 'right' or 'middle', got '" + std::string(w[5]) + "'");
        }
        if (w.size() > 6) return fail("unexpected '" + std::string(w[6]) + "' after the button");
        // e.button is 0, 1 or 2 by now, so the index stays inside the array. Taking a reference
        // lets the checks below and the update share one entry.
        bool& held = state_.buttons[e.button];
        if (e.type == InputEvent::Type::MouseDown && held) return fail("mouse button " + std::string(buttonName(e.button)) + " is already down");
        if (e.type == InputEvent::Type::MouseUp && !held) return fail("mouse button " + std::string(buttonName(e.button)) + " is not down");
        // Reached only when the event changes the button's state. Two left downs in a row fail on
        // the second; down, up, down passes.
        held = e.type == InputEvent::Type::MouseDown;
        return true;
    }

    bool parseTouch(const std::vector<std::string_view>& w, InputEvent& e) {
        if (w.size() < 3) return fail("expected 'down', 'move', 'up' or 'cancel' after 'touch'");
        const std::string_view action = w[2];
        if (action == "down") e.type = InputEvent::Type::TouchDown;
        else if (action == "move") e.type = InputEvent::Type::TouchMove;
        else if (action == "up") e.type = InputEvent::Type::TouchUp;
        else if (action == "cancel") e.type = InputEvent::Type::TouchCancel;
        else return fail("expected 'down', 'move', 'up' or 'cancel', got '" + std::string(action) + "'");
        if (w.size() < 4) return fail("expected a finger id, then x and y");
        if (!parseInt(w[3], e.fingerId)) return fail("bad finger id '" + std::string(w[3]) + "'");
        if (!parseXY(w, 4, e)) return false;
        if (w.size() > 6) return fail("unexpected '" + std::string(w[6]) + "' after x and y");

        const std::string finger = "finger " + std::to_string(e.fingerId);
        // Looked up before the state changes: a touch down needs the finger to be up, the other
        // three actions need it down.
        const bool down = state_.fingerDown(e.fingerId);
        if (e.type == InputEvent::Type::TouchDown) {
            if (down) return fail(finger + " is already down");
            state_.fingers.push_back(e.fingerId);
        } else {
            if (!down) return fail(finger + " is not down");
            // Up and cancel both end the touch, after which the same id may come down again. A
            // move leaves it held.
            if (e.type != InputEvent::Type::TouchMove) std::erase(state_.fingers, e.fingerId);
        }
        return true;
    }

    bool parseKey(const std::vector<std::string_view>& w, InputEvent& e) {
        // Written out by hand for the error messages, so it has to be kept in step with the names
        // keyFromName accepts.
        static constexpr const char* kKeys =
            "'escape', 'p', 'left', 'right', 'up', 'down', 'enter', 'space', 'tab' or 'shift+tab'";
        if (w.size() < 3) return fail(std::string("expected ") + kKeys + " after 'key'");
        if (!keyFromName(w[2], e.key)) return fail(std::string("expected ") + kKeys + ", got '" + std::string(w[2]) + "'");
        if (w.size() > 3) return fail("unexpected '" + std::string(w[3]) + "' after the key");
        e.type = InputEvent::Type::KeyDown;
        return true;
    }

    bool parseFocus(const std::vector<std::string_view>& w, InputEvent& e) {
        if (w.size() < 3 || w[2] != "lost") return fail("expected 'lost' after 'focus'");
        if (w.size() > 3) return fail("unexpected '" + std::string(w[3]) + "' after 'lost'");
        e.type = InputEvent::Type::FocusLost;
        return true;
    }

    static std::string_view buttonName(int button) {
        return button == 0 ? "left" : button == 1 ? "right" : "middle";
    }

    std::string_view name_;
    int line_;
    ScriptState& state_;
    std::string error_;
};

}  // namespace

ScriptedInputResult parseScriptedInput(std::string_view text, std::string_view name) {
    ScriptedInputResult result;
    ScriptState state;
    int64_t lastFrame = 0;
    int lineNumber = 0;
    size_t pos = 0;
    // `<=` lets the text after the last line feed count as a line, even when empty. For "a\nb" pos
    // goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++lineNumber;

        // The comment is cut off before the split, and '#' starts one even inside a word: "12#x"
        // leaves "12".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = splitWords(line);
        if (words.empty()) continue;

        LineParser parser(name, lineNumber, state);
        TimedInputEvent event;
        if (!parser.parse(words, event)) {
            result.ok = false;
            result.error = parser.error();
            // A failed result carries no events, so a caller cannot play half a script by mistake.
            result.events.clear();
            return result;
        }
        // Equal frames are fine and keep the order of the file: 5, 5, 7 passes, while 7, 5 fails
        // on the second line.
        if (event.frame < lastFrame) {
            result.ok = false;
            result.error = std::string(name) + ":" + std::to_string(lineNumber) + ": frame " +
                           std::to_string(event.frame) + " comes before frame " + std::to_string(lastFrame);
            result.events.clear();
            return result;
        }
        lastFrame = event.frame;
        result.events.push_back(event);
    }
    return result;
}

ScriptedInputResult loadScriptedInput(const std::string& path, size_t maxBytes) {
    ScriptedInputResult failure;
    failure.ok = false;
    std::vector<uint8_t> bytes;
    // Handlers are tried in order, so the one for a file over the limit stands before the general
    // one and can name the limit.
    try {
        bytes = Files::readStreamOrThrow(path, maxBytes);
    } catch (const FileTooLargeError&) {
        constexpr size_t kMiB = size_t{1} << 20;
        // A limit of whole MiB is shown as such: 67108864 gives "64 MiB", while 1000 gives "1000
        // bytes".
        const std::string limit = maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB"
                                                       : std::to_string(maxBytes) + " bytes";
        failure.error = path + ": larger than the limit of " + limit;
        return failure;
    } catch (const std::exception&) {
        failure.error = path + ": cannot read the file";
        return failure;
    }
    // Only a view of `bytes`, which stays alive until the parse below has returned.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return parseScriptedInput(text, path);
}

namespace {

// No precision is asked for, which with std::to_chars means the shortest text that reads back to
// the same float. Should the conversion fail, a 0 keeps the line's word count right.
void appendNumber(std::string& out, float value) {
    char buffer[32];
    const auto [end, ec] = compat::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc{}) out.append(buffer, end);
    else out += '0';
}

void appendXY(std::string& out, glm::vec2 at) {
    out += ' ';
    appendNumber(out, at.x);
    out += ' ';
    appendNumber(out, at.y);
}

}  // namespace

std::string formatScriptedInput(const TimedInputEvent& timed) {
    using Type = InputEvent::Type;
    const InputEvent& e = timed.event;
    std::string line = std::to_string(timed.frame);
    switch (e.type) {
        case Type::MouseMove:
        case Type::MouseDown:
        case Type::MouseUp:
            line += e.type == Type::MouseMove ? " mouse move" : e.type == Type::MouseDown ? " mouse down" : " mouse up";
            appendXY(line, e.position);
            // The left button is not written, as the parser assumes it when the word is absent.
            if (e.type != Type::MouseMove && e.button != 0) line += e.button == 1 ? " right" : " middle";
            break;
        case Type::TouchDown:
        case Type::TouchMove:
        case Type::TouchUp:
        case Type::TouchCancel:
            line += e.type == Type::TouchDown   ? " touch down "
                    : e.type == Type::TouchMove ? " touch move "
                    : e.type == Type::TouchUp   ? " touch up "
                                                : " touch cancel ";
            line += std::to_string(e.fingerId);
            appendXY(line, e.position);
            break;
        case Type::KeyDown:
            // Gives up the frame number already in `line`, so the caller gets an empty string and
            // not half a line.
            if (keyName(e.key).empty()) return {};
            line += " key ";
            line += keyName(e.key);
            break;
        case Type::FocusLost:
            line += " focus lost";
            break;
    }
    return line;
}

}  // namespace tj
