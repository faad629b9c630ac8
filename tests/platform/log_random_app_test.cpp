/*
 * Checks the log, the escaping of its lines, the random generator and the opening of addresses. A
 * log line takes two independent routes, one to a replaceable sink and one to a kept list, and the
 * tests compare both. Code that holds no log writes to the log of the current world, so tests of
 * such code make a TestWorld first and read the lines back from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Url.h"

namespace {

TEST(Log, EchoAndKeepAreIndependent) {
    tj::Log log;
    std::vector<std::string> echoed;
    log.setSink([&](std::string_view line) { echoed.emplace_back(line); });
    log.write("ERROR: one");
    log.setEcho(false);
    // Echo is off, so this line misses the sink but is still kept; "three" below is the reverse
    // case.
    log.write("two");
    log.setEcho(true);
    log.keepLines(false);
    log.write("three");
    EXPECT_EQ(echoed, (std::vector<std::string>{"ERROR: one", "three"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ERROR: one", "two"}));

    log.keepLines(true);
    log.setSink(nullptr);  // discards, still keeps
    log.write("two");
    // Switching keeping back on does not clear the list: the "two" written while echo was off and
    // the one written without a sink both count.
    EXPECT_EQ(log.count("two"), 2u);
    EXPECT_TRUE(log.contains("ERROR: one"));
    // contains() matches whole lines, so a mere prefix is not found.
    EXPECT_FALSE(log.contains("ERROR:"));
}

// Outside text in a log line: whatever it holds, the line stays one line
// and nothing in it reaches the terminal as a control.
TEST(Log, EscapesControlsAndInvalidUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain ASCII, 100% clean", "plain ASCII, 100% clean"},
        {"two\nlines\r\tand a tab", "two\\nlines\\r\\tand a tab"},
        {std::string("nul\0inside", 10), "nul\\x00inside"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"bell\a del\x7f", "bell\\x07 del\\x7f"},
        {"C1 csi \xc2\x9b and nel \xc2\x85 and U+0080 \xc2\x80", "C1 csi \\u009b and nel \\u0085 and U+0080 \\u0080"},
        {"a\\n is not a line feed", "a\\\\n is not a line feed"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2 \xc2\xa0", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2 \xc2\xa0"},
        {"lone \x9b byte", "lone \\x9b byte"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf slash", "overlong \\xc0\\xaf slash"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"past Unicode \xf4\x90\x80\x80", "past Unicode \\xf4\\x90\\x80\\x80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(tj::escapeForLog(c.text), c.shown);

        tj::Log log;
        std::vector<std::string> echoed;
        log.setSink([&](std::string_view line) { echoed.emplace_back(line); });
        log.write("WARNING: " + c.text);
        // write() does the escaping itself, and sink and kept list get the same text.
        EXPECT_EQ(echoed, std::vector<std::string>{"WARNING: " + c.shown});
        EXPECT_EQ(log.lines(), echoed);
    }
}

TEST(Log, LogLineGoesToTheCurrentWorld) {
    tjtest::TestWorld t;
    tj::logLine("WARNING: hello");
    EXPECT_TRUE(t.logged("WARNING: hello"));
}

TEST(Random, SameSeedSameSequence) {
    tj::Random a(42), b(42), c(43);
    std::vector<uint64_t> fromA, fromB, fromC;
    for (int i = 0; i < 8; ++i) {
        fromA.push_back(a.next());
        fromB.push_back(b.next());
        fromC.push_back(c.next());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    a.setSeed(42);
    EXPECT_EQ(a.next(), fromA[0]) << "setSeed restarts the sequence";
    // seed() still gives the seed that was set, although next() has been called since.
    EXPECT_EQ(a.seed(), 42u);

    // Pinned so that a changed generator shows up: saved replays and seeded
    // runs depend on these exact values on every platform.
    tj::Random pinned(1);
    EXPECT_EQ(pinned.next(), 0xb3f2af6d0fc710c5ULL);
    EXPECT_EQ(pinned.next(), 0x853b559647364ceaULL);
}

TEST(Random, RangeStaysInBoundsAndCoversIt) {
    tj::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive: -3 to 3 makes the seven values counted below.
        const int v = random.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);

    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(9, 10), 9);
    for (int i = 0; i < 100; ++i) {
        // The span here is 4294967295, which does not fit an int.
        const int wide = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const float f = random.value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST(Application, OpenUrlReportsMissingOrRefusingOpener) {
    tjtest::TestWorld t;
    tj::Application app;
    EXPECT_FALSE(app.openURL("https://example.org/a"));
    EXPECT_TRUE(t.logged("WARNING: cannot open address, no opener on this platform: https://example.org/a"));

    std::vector<std::string> opened;
    app.setOpener([&](const std::string& url) {
        opened.push_back(url);
        return url.rfind("https://", 0) == 0;
    });
    EXPECT_TRUE(app.openURL("https://example.org/b"));
    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    EXPECT_TRUE(t.logged("WARNING: refused to open address, only http and https addresses are opened: file:///etc/passwd"));
    // The refused address is in the list too: the opener is asked about both, and its return value
    // decides.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b", "file:///etc/passwd"}));
}

// An address from a downloaded file is outside text: its refusal is logged
// on one line, escaped.
TEST(Application, RefusalOfAnAddressIsLoggedEscaped) {
    tjtest::TestWorld t;
    tj::Application app;
    app.setOpener([](const std::string& url) { return tj::isWebAddress(url); });
    // The literal is split after \x9b because a hex escape takes every hex digit that follows and
    // would swallow the 31.
    EXPECT_FALSE(app.openURL("https://x.org/\xc2\x9b" "31m\nWARNING: fake"));
    // The https scheme alone is not enough: this address has no host.
    EXPECT_FALSE(app.openURL("https:///etc/passwd"));
    EXPECT_EQ(t.lines(), (std::vector<std::string>{
                             "WARNING: refused to open address, only http and https addresses are opened: "
                             "https://x.org/\\u009b31m\\nWARNING: fake",
                             "WARNING: refused to open address, only http and https addresses are opened: "
                             "https:///etc/passwd"}));
}

}  // namespace
