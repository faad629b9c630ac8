/*
 * Checks calendar arithmetic on a clock that can be fixed, the text form of random GUIDs, and the
 * grouping of digits by locale. The fixed time and the locale variables outlive a test, so the
 * fixtures put them back. Grouping goes in two stages: numberGroupingForLocale turns a locale name
 * into a separator and group sizes, and formatGrouped applies these to a value.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Guid.h"
#include "platform/NumberFormat.h"

namespace {

// Puts the system clock back whatever a test does.
class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that returns early leaves no fixed time to the
    // next one.
    void TearDown() override { tj::Clock::setFixed(std::nullopt); }
};

TEST_F(ClockTest, FixedTimeFormatsAsFileStamp) {
    tj::Clock::setFixed(tj::Clock::make(2024, 3, 5, 7, 8, 9));
    const tj::DateTime now = tj::Clock::now();
    EXPECT_EQ(tj::Clock::formatFileStamp(now), "2024-03-05-070809");
    // Monday is 1 on this scale.
    EXPECT_EQ(now.dayOfWeek, 2);  // a Tuesday
    EXPECT_EQ(tj::Clock::formatFileStamp(tj::Clock::make(1999, 12, 31, 23, 59, 59)), "1999-12-31-235959");

    tj::Clock::setFixed(std::nullopt);
    const tj::DateTime system = tj::Clock::now();
    // The real time is not known here, so only its bounds are checked.
    EXPECT_GE(system.year, 2024);
    EXPECT_GE(system.month, 1);
    EXPECT_LE(system.month, 12);
}

TEST_F(ClockTest, CalendarArithmeticCrossesDaysMonthsAndLeapYears) {
    struct Case {
        tj::DateTime from;
        int64_t seconds;
        tj::DateTime to;
    };
    // A day after noon on 28 February is the 29th in 2024 but 1 March in 2023. The -1 steps back
    // from midnight over the end of a month.
    const Case cases[] = {
        {tj::Clock::make(2023, 12, 31, 23, 30, 0), 1800, tj::Clock::make(2024, 1, 1)},
        {tj::Clock::make(2024, 2, 28, 12), 86400, tj::Clock::make(2024, 2, 29, 12)},
        {tj::Clock::make(2023, 2, 28, 12), 86400, tj::Clock::make(2023, 3, 1, 12)},
        {tj::Clock::make(2024, 3, 1), -1, tj::Clock::make(2024, 2, 29, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tj::Clock::formatFileStamp(c.from));
        EXPECT_EQ(tj::Clock::addSeconds(c.from, c.seconds), c.to);
        // The inverse of addSeconds: `to` minus `from`, so it is negative in the last case.
        EXPECT_EQ(tj::Clock::secondsBetween(c.from, c.to), c.seconds);
    }
    EXPECT_EQ(tj::Clock::make(2024, 3, 1).dayOfWeek, 5);  // a Friday
}

TEST_F(ClockTest, SecondsUntilEndOfDay) {
    EXPECT_EQ(tj::Clock::secondsUntilEndOfDay(tj::Clock::make(2024, 1, 1, 23, 0, 0)), 3600);
    EXPECT_EQ(tj::Clock::secondsUntilEndOfDay(tj::Clock::make(2024, 1, 1, 23, 59, 59)), 1);
    // Midnight belongs to the day it begins, so the result runs from 86400 there down to 1 at
    // 23:59:59.
    EXPECT_EQ(tj::Clock::secondsUntilEndOfDay(tj::Clock::make(2024, 1, 1)), 86400);
}

TEST(Guid, VersionFourTextForm) {
    std::set<std::string> seen;
    // Repeated because the digits are random: a single GUID could have the right digits by luck,
    // and the set shows that no two are equal.
    for (int i = 0; i < 200; ++i) {
        const std::string text = tj::Guid::newGuid().toString();
        ASSERT_EQ(text.size(), 36u) << text;
        for (size_t p = 0; p < text.size(); ++p) {
            if (p == 8 || p == 13 || p == 18 || p == 23) {
                ASSERT_EQ(text[p], '-') << text;
            } else {
                // The casts matter: the <cctype> functions are undefined for negative values,
                // which a plain char can hold.
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[p])) &&
                            !std::isupper(static_cast<unsigned char>(text[p])))
                    << text;
            }
        }
        // Position 14 opens the third group and holds the version. Position 19 opens the fourth,
        // where the top two bits are 10, which leaves 8, 9, a and b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(NumberFormat, GroupsDigits) {
    struct Case {
        int64_t value;
        const char* separator;
        const char* groups;
        const char* text;
    };
    // Each byte of `groups` is a group size counted from the right, and the last one repeats:
    // "\3\2" splits 123456789 into 789, then 56, 34 and 12. INT64_MIN is here because its
    // magnitude does not fit in an int64_t, so a plain negation would overflow.
    const Case cases[] = {
        {0, ",", "\3", "0"},
        {999, ",", "\3", "999"},
        {1000, ",", "\3", "1,000"},
        {1234567, ",", "\3", "1,234,567"},
        {1234567, ".", "\3", "1.234.567"},
        {-1234, ",", "\3", "-1,234"},
        {-999, ",", "\3", "-999"},
        {INT64_MIN, ",", "\3", "-9,223,372,036,854,775,808"},
        {1234567, "\xe2\x80\xaf", "\3", "1\xe2\x80\xaf" "234\xe2\x80\xaf" "567"},
        {123456789, ",", "\3\2", "12,34,56,789"},
        {123456789, ",", "", "123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(tj::formatGrouped(c.value, c.separator, c.groups), c.text) << c.value;
}

TEST(NumberFormat, LocaleWithoutGroupingFallsBackToEnglish) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        const tj::NumberGrouping grouping = tj::numberGroupingForLocale(name);
        EXPECT_EQ(tj::formatGrouped(1234567, grouping), "1,234,567") << name;
    }
    // The text depends on the machine's locale, so only its presence is checked.
    EXPECT_FALSE(tj::formatGroupedForUser(1234567).empty());
}

// Built in, so these hold on a machine with no locales installed.
TEST(NumberFormat, KnownLocalesGroupTheirOwnWay) {
    struct Case {
        const char* locale;
        const char* text;
    };
    // Case, a - in place of _, and a codeset or modifier suffix make no difference to the lookup.
    // A country can differ from its language: pt_BR has points, pt_PT no-break spaces.
    const Case cases[] = {
        {"de_DE.UTF-8", "1.234.567"},
        {"de", "1.234.567"},
        {"de-DE", "1.234.567"},
        {"DE_de", "1.234.567"},
        {"de_DE@euro", "1.234.567"},
        {"de_XX.UTF-8", "1.234.567"},  // an unlisted country takes its language's
        {"de_CH.UTF-8", "1\xe2\x80\x99" "234\xe2\x80\x99" "567"},
        {"fr_FR.UTF-8", "1\xe2\x80\xaf" "234\xe2\x80\xaf" "567"},
        {"fr_CA", "1\xc2\xa0" "234\xc2\xa0" "567"},
        {"pt_BR", "1.234.567"},
        {"pt_PT", "1\xc2\xa0" "234\xc2\xa0" "567"},
        {"en_US.UTF-8", "1,234,567"},
        {"en_IN", "12,34,567"},
        {"ja_JP.UTF-8", "1,234,567"},
    };
    for (const Case& c : cases) EXPECT_EQ(tj::formatGrouped(1234567, tj::numberGroupingForLocale(c.locale)), c.text) << c.locale;
}

// Sets the locale variables for one test and puts them back after it.
class LocaleEnvironment : public ::testing::Test {
protected:
    // saved and the arguments of set() are matched to these names by index, so the order must stay
    // the same in all three places.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> saved;

    LocaleEnvironment() {
        for (const char* v : kVariables) {
            const char* value = std::getenv(v);
            // Copied at once, since a later setenv may change what getenv's pointer refers to;
            // nullopt marks a variable that was not set.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~LocaleEnvironment() override {
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]) setenv(kVariables[i], saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
    }
    // A null argument unsets its variable, so each call decides all three and nothing from the
    // machine or an earlier call shows through.
    void set(const char* all, const char* numeric, const char* lang) {
        const char* values[] = {all, numeric, lang};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i]) setenv(kVariables[i], values[i], 1);
            else unsetenv(kVariables[i]);
        }
    }
    // Looks the locale up on every call, so the variables set just before take effect.
    std::string formatted() { return tj::formatGrouped(1234567, tj::numberGroupingForLocale("")); }
};

TEST_F(LocaleEnvironment, TheEnvironmentNamesTheUsersLocale) {
    set(nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(formatted(), "1.234.567");
    set(nullptr, "en_US.UTF-8", "de_DE.UTF-8");  // numbers follow LC_NUMERIC
    EXPECT_EQ(formatted(), "1,234,567");
    set("de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8");  // LC_ALL over everything
    EXPECT_EQ(formatted(), "1.234.567");
    set("", "", "de_AT");  // empty counts as unset
    // Austria has a separator of its own, so this also shows that LANG was read for its country
    // and not just its language.
    EXPECT_EQ(formatted(), "1\xc2\xa0" "234\xc2\xa0" "567");
    set(nullptr, nullptr, nullptr);
    EXPECT_EQ(formatted(), "1,234,567");
    set(nullptr, nullptr, "C");
    EXPECT_EQ(formatted(), "1,234,567");
}

TEST(NumberFormat, ZeroPadded) {
    EXPECT_EQ(tj::formatZeroPadded(7, 2), "07");
    EXPECT_EQ(tj::formatZeroPadded(7, 3), "007");
    // The width is a minimum for the digits alone: 1234 is not cut, and the minus sign below comes
    // on top of the three digits.
    EXPECT_EQ(tj::formatZeroPadded(1234, 2), "1234");
    EXPECT_EQ(tj::formatZeroPadded(-7, 3), "-007");
}

}  // namespace
