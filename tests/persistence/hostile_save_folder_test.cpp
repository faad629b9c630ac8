// A save folder whose record files are not what they should be: a FIFO, a
// link to a device that never ends, a file far bigger than any record. The
// game boots to its main menu all the same, logs the refusal as it logs any
// file error, and leaves the entry as it found it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "support/FifoGuard.h"
#include "support/GameSession.h"

namespace {

namespace fs = std::filesystem;

enum class Entry { Fifo, DevZero, Oversized };

struct Case {
    const char* name;
    const char* file;
    const char* loader;  // the failure line's "<class>::<operation>"
    Entry entry;
};

struct Boot {
    bool reachedMainMenu = false;
    std::vector<std::string> lines;
};

std::string reasonFor(Entry entry) {
    return entry == Entry::Oversized ? "larger than 4096 bytes" : "not a regular file";
}

class HostileSaveFolder : public ::testing::TestWithParam<Case> {};

TEST_P(HostileSaveFolder, BootsToTheMainMenuAndLogsTheRefusal) {
    const Case& c = GetParam();
    const fs::path save = tjtest::GameSession::saveDirFor(c.name);
    fs::remove_all(save);
    fs::create_directories(save);
    const fs::path file = save / c.file;
    switch (c.entry) {
        case Entry::Fifo: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
        case Entry::DevZero: fs::create_symlink("/dev/zero", file); break;
        case Entry::Oversized: {
            // A good record followed by more than any record holds.
            std::vector<uint8_t> bytes = {0x01, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,
                                          0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
            bytes.resize(5000, 0x01);
            ASSERT_TRUE(tj::Files::writeAllBytes(file.string(), bytes));
            break;
        }
    }

    // On a thread of its own, so that a boot stuck in open() fails the test
    // instead of hanging the suite.
    const std::optional<Boot> result = tjtest::finishedBeside(file, std::chrono::seconds(20), [&c] {
        Boot boot;
        tjtest::GameSession s(c.name, tj::DeviceType::Desktop, /*keepSave=*/true);
        boot.reachedMainMenu = s.boot();
        boot.lines = s.world().log().lines();
        return boot;
    });
    ASSERT_TRUE(result) << "the boot did not finish within 20 s";
    EXPECT_TRUE(result->reachedMainMenu);
    const std::string refusal = std::string(c.loader) + " -> Exception: Could not read file \"" + file.string() +
                                "\": " + reasonFor(c.entry);
    size_t fileLines = 0;
    for (const std::string& line : result->lines) fileLines += line.find(c.file) != std::string::npos ? 1 : 0;
    EXPECT_EQ(fileLines, 1u) << ::testing::PrintToString(result->lines);
    EXPECT_NE(std::find(result->lines.begin(), result->lines.end(), refusal), result->lines.end())
        << "expected: " << refusal << "\nlogged: " << ::testing::PrintToString(result->lines);

    // A failed load rewrites nothing.
    switch (c.entry) {
        case Entry::Fifo: EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file))); break;
        case Entry::DevZero: EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file))); break;
        case Entry::Oversized: EXPECT_EQ(fs::file_size(file), 5000u); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, HostileSaveFolder,
    ::testing::Values(Case{"ProfileFifo", "profiles.dat", "clProfileManager::mLoadData", Entry::Fifo},
                      Case{"ProfileDevZero", "profiles.dat", "clProfileManager::mLoadData", Entry::DevZero},
                      Case{"ProfileOversized", "profiles.dat", "clProfileManager::mLoadData", Entry::Oversized},
                      Case{"SoundFifo", "sound.dat", "clSoundManager::mLoadData", Entry::Fifo},
                      Case{"SoundDevZero", "sound.dat", "clSoundManager::mLoadData", Entry::DevZero},
                      Case{"SoundOversized", "sound.dat", "clSoundManager::mLoadData", Entry::Oversized},
                      Case{"RecordsFifo", "records.dat", "clPlayerRecords::mLoad", Entry::Fifo},
                      Case{"RecordsDevZero", "records.dat", "clPlayerRecords::mLoad", Entry::DevZero},
                      Case{"RecordsOversized", "records.dat", "clPlayerRecords::mLoad", Entry::Oversized}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
