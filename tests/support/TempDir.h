#pragma once
// A folder of the test's own: unique to the process and the test (ctest runs
// many test processes at once), made empty, removed again when it goes.
// Every test that writes files writes them in one of these.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace tjtest {

class TempDir {
public:
    // `tag` tells apart two folders of one test.
    explicit TempDir(const std::string& tag = "") : TempDir(testName(), tag) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A folder for the whole run of the test program, not of one test (held
    // in a static, it goes at exit).
    static TempDir forProgram(const std::string& tag) { return TempDir("program", tag); }

    // The running test as "Suite.Name", fit for a file name; "t" outside a test.
    static std::string testName() {
        std::string name = "t";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/' || c == ' ' || c == '\\') c = '_';
        return name;
    }

    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }
    // A path inside the folder.
    std::filesystem::path operator/(const std::string& aName) const { return mPath / aName; }

private:
    TempDir(std::string name, const std::string& tag) {
        static std::atomic<int> serial{0};
        if (!tag.empty()) name += "." + tag;
        name += "-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        mPath = std::filesystem::path(TRIJUMP_TEST_TMP) / name;
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
        std::filesystem::create_directories(mPath);
    }

    std::filesystem::path mPath;
};

}  // namespace tjtest
