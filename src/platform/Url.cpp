#include "platform/Url.h"

#include "platform/Log.h"

namespace tj {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    size_t rest = 0;
    if (startsWithNoCase(url, "http://")) rest = 7;
    else if (startsWithNoCase(url, "https://")) rest = 8;
    else return false;
    for (char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
    }
    // What the log would escape (C1 controls, bytes that are not UTF-8, the
    // backslash) is just what a clean address never holds.
    if (escapeForLog(url) != url) return false;

    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (host.starts_with('[')) {
        // An IPv6 literal, "[...]" then perhaps ":port".
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        host = host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty();
}

}  // namespace tj
