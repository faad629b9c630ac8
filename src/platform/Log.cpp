/*
 * Turns a line of text into a form that stays on one line, then hands it to a sink and to an
 * in-memory list. A scan first looks for anything that needs escaping; a line without any goes on
 * as it is, and another is rebuilt by escapeForLog. The scan and the rebuild share one UTF-8
 * decoder, so they agree on what counts as a character. logLine picks the current world's log, or
 * standard error when there is no world.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdint>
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

namespace {

// The length of the valid UTF-8 sequence of two or more bytes at `at`, and
// its code point; 0 when the bytes there are not one.
size_t utf8Sequence(std::string_view s, size_t at, uint32_t& codePoint) {
    // Bytes go through unsigned char because a plain char may be signed, and 0xC3 would then
    // compare as a negative number.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    struct Form {
        unsigned char first, last;  // lead bytes
        size_t length;
        uint32_t minimum;  // below it the form is overlong
        uint32_t leadBits;
    };
    static constexpr Form kForms[] = {
        {0xC2, 0xDF, 2, 0x80, 0x1F}, {0xE0, 0xEF, 3, 0x800, 0x0F}, {0xF0, 0xF4, 4, 0x10000, 0x07}};
    const unsigned char lead = byte(at);
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (lead >= f.first && lead <= f.last) form = &f;
    if (!form) return 0;
    const size_t length = form->length;
    const uint32_t minimum = form->minimum;
    // The lead byte gives the top bits and each further byte six more: C3 A9 gives 3, then 3 * 64
    // + 0x29 = 0xE9. The caller may use codePoint only when the result is not 0, since a failed
    // check can leave a partial value in it.
    codePoint = lead & form->leadBits;
    // Must come before the loop: a sequence cut off by the end of the text would be read past its
    // end.
    if (at + length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return 0;
    return length;
}

void appendHex(std::string& out, const char* escape, uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += escape;
    // Highest digit first: 0x1b with two digits takes shift 4 for "1", then shift 0 for "b".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xFu];
}

// Where the first character that escapeForLog changes starts; npos if none.
size_t firstToEscape(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F || b == '\\') return i;
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        const size_t length = utf8Sequence(s, i, codePoint);
        if (length == 0 || codePoint <= 0x9F) return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

std::string escapeForLog(std::string_view text) {
    size_t i = firstToEscape(text);
    if (i == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, i));
    // Room for a few escapes; the string still grows if there are more.
    out.reserve(text.size() + 16);
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            switch (b) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\\': out += "\\\\"; break;
                default:
                    if (b < 0x20 || b == 0x7F) appendHex(out, "\\x", b, 2);
                    else out += static_cast<char>(b);
            }
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        const size_t length = utf8Sequence(text, i, codePoint);
        if (length == 0) {
            // Only the one bad byte is consumed, and decoding resumes at the next. E2 80 41
            // becomes two escapes and then a plain "A", so a broken sequence does not swallow the
            // text after it.
            appendHex(out, "\\x", b, 2);
            ++i;
        } else {
            if (codePoint <= 0x9F) appendHex(out, "\\u", codePoint, 4);
            else out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

void Log::write(std::string_view line) {
    if (firstToEscape(line) != std::string_view::npos) {
        const std::string escaped = escapeForLog(line);
        writeEscaped(escaped);
    } else {
        writeEscaped(line);
    }
}

void Log::writeEscaped(std::string_view line) {
    if (echo_ && sink_) sink_(line);
    if (keep_) lines_.emplace_back(line);
}

// Compares with the kept text, which is already escaped: a line written with a tab is found by its
// backslash-t form. Lines written while keeping was off are not found.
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
    // This path does not pass through Log::write, so it has to escape the line itself; nothing is
    // kept in memory here.
    Log::standardErrorSink()(escapeForLog(line));
}

}  // namespace tj
