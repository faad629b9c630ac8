// The game killed (SIGKILL) at random moments while it saves: every file it
// keeps is always a whole record, the old one or the new one, and the next
// save leaves no temporary file of a killed writer behind.
//
// TRIJUMP_KILL_TRIALS=1000 runs more trials (default 300 kills of a saving
// loop, and one in 25 of that, at least 10, of the real executable).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "audio/clSoundManager.h"
#include "persistence/clPlayerRecords.h"
#include "persistence/clProfileManager.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int trials() {
    const char* value = std::getenv("TRIJUMP_KILL_TRIALS");
    const int n = value ? std::atoi(value) : 0;
    return n > 0 ? n : 300;
}

// A manager made from its template as the boot loader makes it, on `saveDir`.
template <class Manager>
Manager* make(tjtest::TestWorld& t, const fs::path& saveDir, const char* templatePath) {
    t.world.application().persistentDataPath = saveDir.string();
    const tj::Template* found = t.world.resources().load(templatePath);
    return found ? t.world.resources().instantiate(*found).getComponent<Manager>() : nullptr;
}

bool loggedStartingWith(const tjtest::TestWorld& t, const std::string& prefix) {
    return std::any_of(t.lines().begin(), t.lines().end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool isTemporary(const std::string& name) { return name.find(".tmp-") != std::string::npos; }

const std::vector<std::string> kOnlyTheFiles{"profiles.dat", "sound.dat"};
// A played game adds the player's records.
const std::vector<std::string> kTheGameFiles{"profiles.dat", "records.dat", "sound.dat"};

// The next run after a kill, as far as the files go: both managers made as
// the game makes them (a missing file is written with the defaults), each
// file a whole record that the loaders take without complaint.
struct NextRun {
    tjtest::TestWorld t;
    clProfileManager* store = nullptr;
    clSoundManager* sound = nullptr;
    clPlayerRecords* records = nullptr;

    NextRun(const fs::path& dir, const std::string& when) {
        for (const auto& [name, size] :
             {std::pair<const char*, uintmax_t>{"profiles.dat", 16}, {"sound.dat", 2}, {"records.dat", 89}}) {
            if (fs::exists(dir / name)) {
                EXPECT_EQ(fs::file_size(dir / name), size) << name << " " << when;
            }
        }
        if (const auto bytes = tj::Files::readAllBytes((dir / "sound.dat").string()); bytes && bytes->size() == 2) {
            // The switches are written as 1 or 0.
            EXPECT_LE((*bytes)[0], 1) << when;
            EXPECT_LE((*bytes)[1], 1) << when;
        }
        store = make<clProfileManager>(t, dir, "Managers/ProfileManager");
        sound = make<clSoundManager>(t, dir, "Managers/SoundManager");
        if (!store || !sound) {
            ADD_FAILURE() << "no profile store or sound manager";
            return;
        }
        sound->mInitiate();
        EXPECT_FALSE(loggedStartingWith(t, "clProfileManager::mLoadData -> Exception: ")) << when;
        EXPECT_FALSE(loggedStartingWith(t, "clSoundManager::mLoadData -> Exception: ")) << when;
        if (fs::exists(dir / "records.dat")) {
            records = make<clPlayerRecords>(t, dir, "Managers/PlayerRecords");
            EXPECT_NE(records, nullptr);
            EXPECT_FALSE(loggedStartingWith(t, "clPlayerRecords::mLoad -> Exception: ")) << when;
        }
    }
    bool ok() const { return store && sound; }
    // The saves that clear what a killed writer left.
    void save() {
        EXPECT_TRUE(store->mSaveData());
        EXPECT_TRUE(sound->mSaveData());
        // A game killed while it wrote its records left their temporary.
        if (records) {
            EXPECT_TRUE(records->mSave());
        }
    }
};

// The child: the profile store and the sound manager on the shared folder,
// saving one record after the other for ever. Each profile holds one number
// n as its attempts, its rating count and (its lowest bit) its tutorial
// flag, so a record mixed from two saves shows. Never returns.
[[noreturn]] void saveForEver(const fs::path& dir, int readyFd) {
    tjtest::TestWorld t;
    auto* store = make<clProfileManager>(t, dir, "Managers/ProfileManager");
    auto* sound = make<clSoundManager>(t, dir, "Managers/SoundManager");
    if (!store || !sound) ::_exit(2);
    sound->mInitiate();
    int32_t n = store->pData.pProperties.pScore;
    const char ready = 1;
    if (::write(readyFd, &ready, 1) != 1) ::_exit(3);
    for (;;) {
        ++n;
        store->pData.pProperties.pScore = n;
        store->pData.pRate.pCount = n;
        store->pData.pTutorial = (n & 1) != 0;
        if (!store->mSaveData()) ::_exit(4);
        sound->mSetCapabilities((n & 1) != 0, (n & 2) != 0, true);
    }
}

TEST(KillWhileSaving, EveryFileStaysWholeAndTheNextSaveLeavesNoTemporaryBehind) {
    const tjtest::TempDir dir("save");
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int32_t lastScore = 0;
    int kills = 0;
    int killedMidSave = 0;

    const int n = trials();
    for (int trial = 0; trial < n && !testing::Test::HasFailure(); ++trial) {
        const std::string when = "after kill " + std::to_string(trial + 1);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveForEver(dir.path(), ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if (got == 1) std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the saving process ended before it was ready, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process stopped by itself, status " << status;
        ++kills;

        const std::vector<std::string> left = entries(dir.path());
        killedMidSave += std::any_of(left.begin(), left.end(), isTemporary);
        ASSERT_TRUE(std::find(left.begin(), left.end(), "profiles.dat") != left.end()) << "no profiles.dat " << when;

        NextRun next(dir.path(), when);
        ASSERT_TRUE(next.ok());
        const clProfileManagerDefs::clData& record = next.store->pData;
        // The record the store made at its creation (attempts 0, tutorial to
        // show) or one of the loop's.
        EXPECT_EQ(record.pRate.pCount, record.pProperties.pScore) << "a record mixed from two saves " << when;
        EXPECT_EQ(record.pTutorial, record.pProperties.pScore == 0 || (record.pProperties.pScore & 1) != 0)
            << "a record mixed from two saves " << when;
        EXPECT_GE(record.pProperties.pScore, lastScore) << "an older record came back " << when;
        lastScore = record.pProperties.pScore;

        next.save();
        EXPECT_EQ(entries(dir.path()), kOnlyTheFiles) << when;
    }
    std::cout << "[          ] " << kills << " kills, " << killedMidSave << " left a temporary file\n";
}

// --- the real executable ------------------------------------------------------

pid_t spawnGame(const fs::path& saveDir, const fs::path& output) {
    std::vector<std::string> all{TRIJUMP_EXE, "--headless", "--autoplay", "--save-dir", saveDir.string()};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

bool exitedFine(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(KillWhileSaving, TheGameKilledAnywhereInARunKeepsItsFilesWhole) {
    const tjtest::TempDir dir("game");
    const fs::path save = dir / "save";
    const fs::path output = dir / "output.txt";
    fs::create_directories(save);

    // One whole run first: how long a run lasts here, to kill anywhere in it.
    const auto start = std::chrono::steady_clock::now();
    const pid_t first = spawnGame(save, output);
    ASSERT_GT(first, 0);
    const int firstStatus = waitFor(first);
    ASSERT_TRUE(exitedFine(firstStatus)) << "status " << firstStatus;
    const auto runMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();

    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> delay(0, runMicroseconds);
    int32_t lastScore = 1;
    const int n = std::max(10, trials() / 25);
    for (int trial = 0; trial < n && !testing::Test::HasFailure(); ++trial) {
        const std::string when = "after kill " + std::to_string(trial + 1);
        const pid_t game = spawnGame(save, output);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(game, SIGKILL);
        waitFor(game);

        NextRun next(save, when);
        ASSERT_TRUE(next.ok());
        // A killed run may have counted its attempt; none is ever lost.
        EXPECT_GE(next.store->pData.pProperties.pScore, lastScore) << when;
        lastScore = next.store->pData.pProperties.pScore;
        next.save();
        // The first run ended its game, so the records are there from then on.
        EXPECT_EQ(entries(save), kTheGameFiles) << when;
    }

    // And the game goes on from what the kills left.
    const pid_t last = spawnGame(save, output);
    ASSERT_GT(last, 0);
    const int lastStatus = waitFor(last);
    ASSERT_TRUE(exitedFine(lastStatus)) << "status " << lastStatus;
    EXPECT_EQ(entries(save), kTheGameFiles);
    NextRun after(save, "after the last run");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.store->pData.pProperties.pScore, lastScore + 1);
}

}  // namespace
