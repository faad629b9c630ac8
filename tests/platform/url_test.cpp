// Which addresses may reach the system's opener (and the web client): web
// pages with a host, nothing that a terminal or a parser could read another
// way.

#include <gtest/gtest.h>

#include <string>

#include "platform/Url.h"

namespace {

TEST(Url, WebAddressNeedsAHostAndNoControls) {
    struct Case {
        std::string url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org", true},
        {"http://example.org:8080/a?b=1#c", true},
        {"https://user@example.org/", true},
        {"https://[::1]:8443/", true},
        {"https://example.org/caf\xc3\xa9", true},  // UTF-8 past the controls is fine
        {"https://x", true},
        // no host
        {"https:///etc/passwd", false},
        {"http://?q=1", false},
        {"http://#top", false},
        {"https://user@/x", false},
        {"https://:443/x", false},
        {"https://[]/x", false},
        {"https://[::1/x", false},
        // C1 controls, written as UTF-8 or as a lone byte, and other bytes that are not UTF-8
        {"https://example.org/\xc2\x9b" "31m", false},
        {"https://example.org/\xc2\x85", false},
        {"https://example.org/\x9b", false},
        {"https://example.org/\xc3", false},
        {"https://example.org/\xc0\xaf", false},
        // C0 and DEL, as before
        {"https://example.org/\x1b[2J", false},
        {"https://example.org/\x7f", false},
        // a backslash: parsers disagree on which host this is
        {"https://example.org\\@evil.org/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tj::isWebAddress(c.url), c.web) << ::testing::PrintToString(c.url);
}

}  // namespace
