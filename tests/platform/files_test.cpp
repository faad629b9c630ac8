#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A fresh folder per test under the build's test tmp folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(TRIJUMP_TEST_TMP) + "/files/" + info->name();
        fs::remove_all(dir);
        ASSERT_TRUE(tj::Files::createDirectories(dir));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return tj::Files::pathJoin(dir, name); }
    size_t entriesIn(const std::string& folder) const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    std::string dir;
};

TEST_F(FilesTest, WriteReadAndTruncate) {
    const std::string file = path("profiles.dat");
    EXPECT_FALSE(tj::Files::exists(file));
    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{1, 2, 3, 4, 5}));
    EXPECT_TRUE(tj::Files::exists(file));
    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{9}));
    EXPECT_EQ(tj::Files::readAllBytes(file), Bytes{9});

    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{}));
    EXPECT_EQ(tj::Files::readAllBytes(file), Bytes{});
    EXPECT_FALSE(tj::Files::exists(dir)) << "a folder is not a file";
}

TEST_F(FilesTest, MissingFileErrorsNameTheFile) {
    const std::string file = path("profiles.dat");
    EXPECT_EQ(tj::Files::readAllBytes(file), std::nullopt);
    try {
        tj::Files::readAllBytesOrThrow(file);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Could not find file \"" + file + "\"");
    }
    EXPECT_FALSE(tj::Files::writeAllBytes(path("no/such/folder.dat"), Bytes{1}));
    EXPECT_THROW(tj::Files::writeAllBytesOrThrow(path("no/such/folder.dat"), Bytes{1}), std::runtime_error);
    EXPECT_EQ(tj::Files::readAllBytes(dir), std::nullopt) << "a folder does not read as a file";
}

TEST_F(FilesTest, ReplaceAtomicallyCreatesAndReplaces) {
    const std::string file = path("sound.dat");
    ASSERT_TRUE(tj::Files::replaceFileAtomically(file, Bytes{1, 1}));
    EXPECT_EQ(tj::Files::readAllBytes(file), (Bytes{1, 1}));
    ASSERT_TRUE(tj::Files::replaceFileAtomically(file, Bytes{0}));
    EXPECT_EQ(tj::Files::readAllBytes(file), Bytes{0});
    EXPECT_EQ(entriesIn(dir), 1u) << "no temporary file left";
}

// Failures that root cannot get around: the parent is a file, or the target
// is a folder. Either way the old content stays and nothing else is left.
TEST_F(FilesTest, FailedReplaceKeepsOldStateAndLeavesNoTemporary) {
    const std::string blocker = path("blocker");
    ASSERT_TRUE(tj::Files::writeAllBytes(blocker, Bytes{7}));
    EXPECT_FALSE(tj::Files::replaceFileAtomically(blocker + "/profiles.dat", Bytes{1}));
    EXPECT_EQ(tj::Files::readAllBytes(blocker), Bytes{7});

    const std::string folderTarget = path("target");
    ASSERT_TRUE(tj::Files::createDirectories(folderTarget + "/inner"));
    ASSERT_TRUE(tj::Files::writeAllBytes(folderTarget + "/inner/keep.dat", Bytes{5}));
    try {
        tj::Files::replaceFileAtomicallyOrThrow(folderTarget, Bytes{1, 2});
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(folderTarget), std::string::npos) << error.what();
    }
    EXPECT_TRUE(tj::Files::directoryExists(folderTarget));
    EXPECT_EQ(tj::Files::readAllBytes(folderTarget + "/inner/keep.dat"), Bytes{5});
    EXPECT_EQ(entriesIn(dir), 2u) << "only the blocker and the folder target remain";
}

TEST_F(FilesTest, CreateDirectoriesAndRemove) {
    EXPECT_TRUE(tj::Files::createDirectories(path("a/b/c")));
    EXPECT_TRUE(tj::Files::directoryExists(path("a/b/c")));
    EXPECT_TRUE(tj::Files::createDirectories(path("a/b/c"))) << "existing is fine";
    ASSERT_TRUE(tj::Files::writeAllBytes(path("plain"), Bytes{1}));
    EXPECT_FALSE(tj::Files::createDirectories(path("plain/sub")));

    EXPECT_TRUE(tj::Files::removeFile(path("plain")));
    EXPECT_FALSE(tj::Files::exists(path("plain")));
    EXPECT_TRUE(tj::Files::removeFile(path("plain"))) << "already gone";
}

TEST(Files, PathJoin) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    const Case cases[] = {
        {"a", "b", "a/b"},         {"a/", "b", "a/b"},    {"a", "/b", "a/b"},
        {"a/", "/b", "a/b"},       {"/", "b", "/b"},      {"", "b", "b"},
        {"a", "", "a"},            {"", "/b", "/b"},      {"/home/u/.local/share/trijump", "x.png",
                                                          "/home/u/.local/share/trijump/x.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(tj::Files::pathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
