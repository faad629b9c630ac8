#pragma once
// Log output. Game code writes whole lines exactly as they are to appear
// ("ERROR: ...", "WARNING: ...", or plain); each goes to the sink (standard
// error by default) and is kept in memory so tests can read what was
// written.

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
    Sink sink_ = standardErrorSink();
    bool echo_ = true;
    bool keep_ = true;
    std::vector<std::string> lines_;
};

// Writes to the current world's log (or standard error when there is none).
void logLine(std::string_view line);

}  // namespace tj
