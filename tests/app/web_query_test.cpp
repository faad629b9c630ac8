/*
 * Checks how a page's query string becomes command-line arguments: queryToArguments turns an
 * accepted name or name=value piece into a --option and can collect the refused ones. The last
 * test feeds such arguments to parseCommandLine, so both must agree on the option names.
 */
#include "app/WebQuery.h"

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace tj {
namespace {

TEST(WebQuery, PageOptionsBecomeArguments) {
    EXPECT_EQ(queryToArguments("?autoplay=win&seed=1"), (std::vector<std::string>{"--autoplay=win", "--seed=1"}));
    EXPECT_EQ(queryToArguments("autoplay&device=handheld"),
              (std::vector<std::string>{"--autoplay", "--device=handheld"}));
    EXPECT_TRUE(queryToArguments("").empty());
    EXPECT_TRUE(queryToArguments("?").empty());
}

TEST(WebQuery, LeavesOutWhatAPageMustNotAsk) {
    std::vector<std::string> ignored;
    // Refused pieces are listed in order with their raw text, so seed=1%202 comes back undecoded.
    // The empty piece between the two ampersands is dropped without a report.
    const auto args = queryToArguments("?headless&screenshot=x&seed=1%202&&input=a&autoplay=lose", &ignored);
    EXPECT_EQ(args, (std::vector<std::string>{"--autoplay=lose"}));
    EXPECT_EQ(ignored, (std::vector<std::string>{"headless", "screenshot=x", "seed=1%202", "input=a"}));
}

// A page flag is the page's, never an option, and never reported ignored.
TEST(WebQuery, PageFlagsAreNoArguments) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* search;
        bool probe;
        Strings args, ignored;
    };
    // The flag matches on its whole name, with or without a value: probes is not probe, and probe
    // as autoplay's value does not count.
    for (const Case& c : {Case{"?probe&autoplay=win", true, {"--autoplay=win"}, {}},
                          Case{"?seed=1&probe=1", true, {"--seed=1"}, {}}, Case{"?probes", false, {}, {"probes"}},
                          Case{"?autoplay=probe", false, {"--autoplay=probe"}, {}}, Case{"", false, {}, {}}}) {
        SCOPED_TRACE(c.search);
        Strings ignored;
        EXPECT_EQ(queryToArguments(c.search, &ignored), c.args);
        EXPECT_EQ(ignored, c.ignored);
        EXPECT_EQ(pageFlag(c.search, "probe"), c.probe);
    }
}

TEST(WebQuery, ArgumentsParseAsTheCommandLine) {
    std::vector<std::string> args = queryToArguments("?autoplay=win&seed=7&device=handheld");
    // The views point into args, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> views(args.begin(), args.end());
    const CommandLineResult parsed = parseCommandLine(views);
    ASSERT_EQ(parsed.action, CommandLineResult::Action::Run) << parsed.error;
    EXPECT_EQ(parsed.options.autoplay, Options::Autoplay::Win);
    EXPECT_EQ(parsed.options.seed, 7u);
    EXPECT_EQ(parsed.options.device, DeviceType::Handheld);
}

}  // namespace
}  // namespace tj
