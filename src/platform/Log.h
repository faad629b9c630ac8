#pragma once
// Log output. Game code writes whole lines exactly as they are to appear
// ("ERROR: ...", "WARNING: ...", or plain); each goes to the sink (standard
// error by default) and is kept in memory so tests can read what was
// written.
//
// Lines often carry outside text (file names, addresses, downloaded text),
// so every line is written through escapeForLog: one line stays one line,
// and nothing in it can drive the terminal that shows it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tj {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    void write(std::string_view line);
    // Standard error by default; an empty sink discards.
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setEcho(bool echo) { echo_ = echo; }
    void keepLines(bool keep) { keep_ = keep; }

    // The default sink: the line and a line feed on standard error.
    static Sink standardErrorSink();

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;       // an exact line
    size_t count(std::string_view line) const;        // exact lines
    void clear() { lines_.clear(); }

private:
    void writeEscaped(std::string_view line);

    Sink sink_ = standardErrorSink();
    bool echo_ = true;
    bool keep_ = true;
    std::vector<std::string> lines_;
};

// Writes to the current world's log (or standard error when there is none).
void logLine(std::string_view line);

// `text` with every character that could break a line or reach a terminal
// as a control shown as a visible escape: "\n", "\r", "\t", other C0
// controls and DEL as "\x1b", C1 controls (U+0080 to U+009F) as "\u009b",
// each byte of invalid UTF-8 as "\xff", and the backslash itself as "\\"
// so that an escape always means one. Everything else, other languages'
// letters included, stays as it is.
std::string escapeForLog(std::string_view text);

}  // namespace tj
