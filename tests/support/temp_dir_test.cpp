// The tests' own folders: ctest runs many test processes at once, so no two
// tests (nor two runs of one) may ever share a folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameSession.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool namesThisTestAndProcess(const fs::path& p) {
    const std::string s = p.string();
    return s.find("TempDir.FoldersAreTheTestsOwnAndGoWithTheirFiles") != std::string::npos &&
           s.find("-" + std::to_string(getpid()) + "-") != std::string::npos;
}

TEST(TempDir, FoldersAreTheTestsOwnAndGoWithTheirFiles) {
    fs::path first, second;
    {
        const tjtest::TempDir a, b("tagged");
        first = a.path();
        second = b.path();
        EXPECT_NE(first, second);
        for (const tjtest::TempDir* d : {&a, &b}) {
            EXPECT_EQ(d->path().parent_path(), fs::path(TRIJUMP_TEST_TMP));
            EXPECT_TRUE(namesThisTestAndProcess(d->path())) << d->path();
            EXPECT_TRUE(fs::is_directory(d->path()));
            EXPECT_TRUE(fs::is_empty(d->path()));
        }
        fs::create_directories(a / "inner");
        std::ofstream(a / "inner" / "file.dat") << "x";
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));

    // A game session's save folder is just as much the test's own.
    const fs::path save = tjtest::GameSession::saveDirFor("save");
    EXPECT_TRUE(namesThisTestAndProcess(save.lexically_relative(TRIJUMP_TEST_TMP))) << save;
}

}  // namespace
