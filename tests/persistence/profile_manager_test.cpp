/*
 * Runs the profile store against real files in a temporary folder and compares what it saves, byte
 * for byte, with records built by hand. A typical test seeds profiles.dat, builds a TestWorld,
 * lets make() create the store, which loads the file or writes the defaults on the way, and then
 * checks memory, disk and log together. A second TestWorld on the same file stands for the next
 * run of the game. Failing saves are provoked with a lowered file size limit and with folders that
 * cannot hold files. The last test needs no store and checks only how the save folder's path is
 * chosen.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "TestWorld.h"
#include "persistence/clProfileManager.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "support/TempDir.h"
#include "util/clAuxFunctions.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// The same bytes as profileBytes(1, 1, 0, 1, 0, 0, 0): version 1, tutorial still to show, rating
// prompt enabled, the rest zero. They are spelled out here, so this expectation does not depend on
// the helper below.
const Bytes kNewProfile = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                           0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const std::string kLoadFailure = "clProfileManager::mLoadData -> Exception: ";
// The class name here is clProfiles, not clProfileManager as in the load prefix. The tests compare
// logged text, so the two prefixes cannot be built from one name.
const std::string kSaveFailure = "clProfiles::mSaveData -> Exception: ";

// Builds the 16-byte record in file order: version at offset 0, tutorial at 4, score at 5, enabled
// at 9, review at 10, count at 11, no-ads at 15. The flags are plain bytes rather than bools, so a
// test can store values such as 2 or 0xFF.
Bytes profileBytes(int32_t version, uint8_t tutorial, int32_t score, uint8_t enabled, uint8_t review, int32_t count,
                   uint8_t noAds) {
    Bytes b;
    auto int32 = [&](int32_t v) {
        // Low byte first, whatever the host's own order: 0x01020304 becomes 04 03 02 01. The cast
        // to unsigned comes before the shift so that a negative value yields its plain bit
        // pattern.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    int32(version);
    b.push_back(tutorial);
    int32(score);
    b.push_back(enabled);
    b.push_back(review);
    int32(count);
    b.push_back(noAds);
    return b;
}

// One fresh save folder per test (tests run in parallel processes).
class ProfileManager : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.str();
        file = dir + "/profiles.dat";
    }

    // The store as the boot loader makes it, on `saveDir` (default: ours).
    clProfileManager& make(tjtest::TestWorld& t, const std::string& saveDir = {}) {
        // Must come before instantiate(): the store takes its file path from this folder and has
        // already loaded by the time the component is handed back.
        t.world.application().persistentDataPath = saveDir.empty() ? dir : saveDir;
        const tj::Template* profileTemplate = t.world.resources().load("Managers/ProfileManager");
        if (!profileTemplate) ADD_FAILURE() << "no template Managers/ProfileManager";
        tj::SceneObject& object = t.world.resources().instantiate(*profileTemplate);
        auto* store = object.getComponent<clProfileManager>();
        if (!store) ADD_FAILURE() << "the template has no clProfileManager";
        t.step();
        return *store;
    }
    // A missing file reads as the single byte 0xEE. That equals neither an empty file nor a
    // 16-byte record, so a comparison with either fails if the file is not there.
    Bytes bytes() const { return tj::Files::readAllBytes(file).value_or(Bytes{0xEE}); }
    // Counts everything in the save folder, so a temporary file left beside profiles.dat shows up
    // as a second entry.
    size_t entries() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    tjtest::TempDir tmp;
    std::string dir;
    std::string file;
};

TEST_F(ProfileManager, FirstRunWritesTheDefaults) {
    tjtest::TestWorld t;
    clProfileManager& store = make(t);
    EXPECT_EQ(store.pFilePath, file);
    // No test code has called a save yet: creating the store on an empty folder is enough to write
    // the record.
    EXPECT_EQ(bytes(), kNewProfile);
    EXPECT_EQ(entries(), 1u) << "no temporary file left beside it";
    EXPECT_TRUE(store.mGetTutorial());
    EXPECT_EQ(store.mGetScore(), 0);
    EXPECT_FALSE(store.mGetRateReview());
    EXPECT_FALSE(store.mGetNoAds());
    EXPECT_TRUE(store.pData.pRate.pEnabled);
    EXPECT_TRUE(store.pData.pRate.pActive);
    // A missing file is a normal first start, not a failed load, so nothing is logged.
    EXPECT_TRUE(t.lines().empty());

    // The next run reads what the first one wrote.
    tjtest::TestWorld next;
    clProfileManager& again = make(next);
    EXPECT_TRUE(next.lines().empty());
    EXPECT_EQ(again.pData.pVersion, 1);
    EXPECT_EQ(bytes(), kNewProfile);
}

// Every field in its place; the version is not judged; any non-zero bool
// byte reads as true and is written back as 1; bytes past the record are
// ignored. Loading alone does not rewrite the file.
TEST_F(ProfileManager, LoadKeepsVersionAndNormalisesBoolsOnSave) {
    // Four different bytes in the score expose a wrong byte order, and 2 and 0xFF are true flags
    // that are not 1.
    Bytes stored = profileBytes(7, 2, 0x01020304, 0, 2, 13, 0xFF);
    stored.push_back(0x55);
    ASSERT_TRUE(tj::Files::writeAllBytes(file, stored));

    tjtest::TestWorld t;
    clProfileManager& store = make(t);
    EXPECT_TRUE(t.lines().empty());
    EXPECT_EQ(store.pData.pVersion, 7);
    EXPECT_TRUE(store.mGetTutorial());
    EXPECT_EQ(store.mGetScore(), 0x01020304);
    EXPECT_FALSE(store.pData.pRate.pEnabled);
    EXPECT_TRUE(store.mGetRateReview());
    EXPECT_EQ(store.pData.pRate.pCount, 13);
    EXPECT_TRUE(store.mGetNoAds());
    EXPECT_TRUE(store.pData.pRate.pActive) << "not in the file, true every run";
    // Still 17 bytes, with the odd flags as stored.
    EXPECT_EQ(bytes(), stored);

    ASSERT_TRUE(store.mSaveData());
    // The save writes 16 bytes, so the extra 0x55 is dropped, while version 7 is carried over.
    EXPECT_EQ(bytes(), profileBytes(7, 1, 0x01020304, 0, 1, 13, 1));
}

// A short file: what was read stays, the rest keeps the defaults, the
// failure is logged, and the file waits untouched for the next save.
TEST_F(ProfileManager, ShortFileIsLoggedKeptAndLeftUntouched) {
    struct Case {
        Bytes stored;
        int32_t version;
        bool tutorial;
        int32_t score;
    };
    // A field counts as read only when all its bytes are there. In the seven-byte case two of the
    // score's four bytes exist, so 0x2A is discarded and the score stays 0 instead of becoming 42.
    const Case cases[] = {
        {{0x07, 0x00, 0x00, 0x00, 0x00}, 7, false, 0},                    // version and tutorial only
        {{}, 1, true, 0},                                                 // empty
        {{0x07, 0x00, 0x00, 0x00, 0x00, 0x2A, 0x00}, 7, false, 0},       // score cut in half
        {Bytes(kNewProfile.begin(), kNewProfile.end() - 1), 1, true, 0},  // no no-ads byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.size() << " bytes");
        ASSERT_TRUE(tj::Files::writeAllBytes(file, c.stored));
        tjtest::TestWorld t;
        clProfileManager& store = make(t);
        // Many steps, yet one line is expected below: the load is not retried, nor the failure
        // logged again, as the world runs on.
        t.step(30);
        // The line names the file, not only what went wrong in it.
        EXPECT_TRUE(
            t.logged(kLoadFailure + "Could not read file \"" + file + "\": Unable to read beyond the end of the stream."));
        EXPECT_EQ(t.lines().size(), 1u);
        EXPECT_EQ(store.pData.pVersion, c.version);
        EXPECT_EQ(store.mGetTutorial(), c.tutorial);
        EXPECT_EQ(store.mGetScore(), c.score);
        EXPECT_TRUE(store.pData.pRate.pEnabled);
        EXPECT_EQ(store.pData.pRate.pCount, 0);
        EXPECT_FALSE(store.mGetNoAds());
        EXPECT_EQ(bytes(), c.stored);
        // The file is still short, so asking again fails the same way.
        EXPECT_FALSE(store.mLoadData());

        ASSERT_TRUE(store.mSaveData());
        EXPECT_EQ(bytes().size(), 16u);
        // The save merges what was read with the defaults: the first case writes version 7, the
        // empty file version 1.
        EXPECT_EQ(bytes()[0], static_cast<uint8_t>(c.version));
    }
}

// One request per run, each run a fresh start of the game on the same file.
TEST_F(ProfileManager, RatingPromptOverTwentyOneRuns) {
    for (int run = 1; run <= 22; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        // Runs 10 and 20 offer the prompt. Run 21 takes the count to 21 and switches the prompt
        // off, so run 22 finds it disabled and leaves the count at 21.
        const bool offered = run == 10 || run == 20;
        tjtest::TestWorld t;
        clProfileManager& store = make(t);
        // This call does more than answer: it counts the run and saves, which is why the file is
        // read straight after it.
        EXPECT_EQ(store.mGetRate(), offered);
        const Bytes saved = bytes();
        ASSERT_EQ(saved.size(), 16u);
        // Offset 11 is the low byte of the count, enough here because the count never passes 21.
        EXPECT_EQ(saved[11], static_cast<uint8_t>(run <= 21 ? run : 21)) << "count saved; not counted once off";
        EXPECT_EQ(saved[9], run <= 20 ? 1 : 0) << "enabled";
        EXPECT_TRUE(t.lines().empty());
    }
}

TEST_F(ProfileManager, RatingPromptOffersOncePerRun) {
    // Stored with a count of 9, so the first request makes it 10 and hits the first prompt. Later
    // requests in the same run neither offer nor count.
    ASSERT_TRUE(tj::Files::writeAllBytes(file, profileBytes(1, 0, 3, 1, 0, 9, 0)));
    tjtest::TestWorld t;
    clProfileManager& store = make(t);
    EXPECT_TRUE(store.mGetRate());
    EXPECT_FALSE(store.mGetRate());
    EXPECT_FALSE(store.mGetRate());
    EXPECT_EQ(store.pData.pRate.pCount, 10);
    EXPECT_EQ(bytes(), profileBytes(1, 0, 3, 1, 0, 10, 0));
}

// A count already at the largest value it can hold stays there; being past
// the second prompt, it switches the prompt off for good.
TEST_F(ProfileManager, RatingCountStopsAtTheTop) {
    // The largest int32 value; adding one to it would overflow.
    constexpr int32_t kTop = 2147483647;
    ASSERT_TRUE(tj::Files::writeAllBytes(file, profileBytes(1, 0, 3, 1, 0, kTop, 0)));
    tjtest::TestWorld t;
    clProfileManager& store = make(t);
    EXPECT_FALSE(store.mGetRate());
    EXPECT_EQ(store.pData.pRate.pCount, kTop);
    EXPECT_FALSE(store.pData.pRate.pEnabled);
    EXPECT_EQ(bytes(), profileBytes(1, 0, 3, 0, 0, kTop, 0));
}

// The answer is saved with whatever else changed in memory, even when it
// changes nothing itself.
TEST_F(ProfileManager, RatingAnswerIsSavedInEveryCase) {
    struct Case {
        int action;
        bool enabled;
        bool review;
    };
    // Action 1 records a review and ends the prompt, 2 ends it without a review, and the other
    // values, negative ones included, leave both flags alone.
    const Case cases[] = {{1, false, true}, {2, false, false}, {0, true, false}, {3, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "action " << c.action);
        // Each case starts from the defaults. The first one has no file to remove, so removeFile
        // must report success for that too.
        ASSERT_TRUE(tj::Files::removeFile(file));
        tjtest::TestWorld t;
        clProfileManager& store = make(t);
        // Changed in memory only. Its 0 in the file below proves that mSetRate saved the whole
        // record, even for actions that alter no rating field.
        store.pData.pTutorial = false;
        store.mSetRate(c.action);
        EXPECT_EQ(store.pData.pRate.pEnabled, c.enabled);
        EXPECT_EQ(store.mGetRateReview(), c.review);
        EXPECT_EQ(bytes(), profileBytes(1, 0, 0, c.enabled, c.review, 0, 0));
        if (!c.enabled) {
            EXPECT_FALSE(store.mGetRate()) << "never asked again";
        }
    }
}

TEST_F(ProfileManager, SetScoreKeepsTheLargerAndDoesNotSave) {
    const Bytes stored = profileBytes(1, 1, 7, 1, 0, 0, 0);
    struct Case {
        int value;
        int expected;
    };
    for (const Case c : {Case{5, 7}, Case{7, 7}, Case{8, 8}, Case{-3, 7}}) {
        SCOPED_TRACE(::testing::Message() << "mSetScore(" << c.value << ")");
        ASSERT_TRUE(tj::Files::writeAllBytes(file, stored));
        tjtest::TestWorld t;
        clProfileManager& store = make(t);
        store.mSetScore(c.value);
        // Gives a delayed save the chance to show itself before the file is compared.
        t.step(5);
        EXPECT_EQ(store.mGetScore(), c.expected);
        EXPECT_EQ(bytes(), stored);
    }

    // The game manager's start of a game: read, raise, save.
    tjtest::TestWorld t;
    clProfileManager& store = make(t);
    // The file still holds 7, since none of the cases above saved, so this raises the score to 8.
    store.mSetScore(store.mGetScore() + 1);
    ASSERT_TRUE(store.mSaveData());
    EXPECT_EQ(bytes(), profileBytes(1, 1, 8, 1, 0, 0, 0));
}

// Holds the file size limit of this process low for its scope, so that a
// write beyond it fails part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit
        // returns an error that the store can handle.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges. The limit holds for the whole process, so keep the
        // scope short.
        low.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so the low limit is never in force with the
        // default signal action.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the handler a second time, at the wrong moment.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

TEST_F(ProfileManager, SaveCutShortKeepsTheOldFileWhole) {
    const Bytes stored = profileBytes(1, 0, 41, 1, 0, 4, 0);
    ASSERT_TRUE(tj::Files::writeAllBytes(file, stored));
    tjtest::TestWorld t;
    clProfileManager& store = make(t);
    store.mSetScore(42);
    {
        FileSizeLimit limit(8);  // half the record gets written, then the write fails
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(store.mSaveData());
    }
    // The old score of 41 is still on disk, so the cut-off write did not go into profiles.dat
    // itself.
    EXPECT_EQ(bytes(), stored);
    EXPECT_EQ(entries(), 1u) << "the half-written temporary file is gone";
    ASSERT_EQ(t.lines().size(), 1u);
    EXPECT_EQ(t.lines()[0].rfind(kSaveFailure, 0), 0u) << t.lines()[0];
    EXPECT_EQ(store.mGetScore(), 42) << "the record in memory is kept";

    // With the limit lifted, the same store saves the record it kept, with no reload in between.
    ASSERT_TRUE(store.mSaveData());
    EXPECT_EQ(bytes(), profileBytes(1, 0, 42, 1, 0, 4, 0));
}

// A save folder that is missing or cannot hold files: each failed save is
// logged and the game plays on with the record in memory.
TEST_F(ProfileManager, UnusableSaveFolderLeavesTheRecordInMemory) {
    // A regular file that serves as the save folder in the second case, so no path below it can be
    // created.
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/plainfile", Bytes{9}));
    for (const std::string& folder : {dir + "/missing", dir + "/plainfile"}) {
        SCOPED_TRACE(folder);
        tjtest::TestWorld t;
        clProfileManager& store = make(t, folder);
        EXPECT_EQ(store.pFilePath, folder + "/profiles.dat");
        // The one line comes from the creation itself: no profile is found, the defaults are to be
        // written, and that save fails. The absent file adds no load failure.
        ASSERT_EQ(t.lines().size(), 1u);
        EXPECT_EQ(t.lines()[0].rfind(kSaveFailure, 0), 0u) << t.lines()[0];
        EXPECT_NE(t.lines()[0].find(store.pFilePath), std::string::npos) << "names the file";

        EXPECT_TRUE(store.mGetTutorial());
        store.mSetTutorial(false);
        store.mSetScore(store.mGetScore() + 1);
        EXPECT_FALSE(store.mSaveData());
        // Nine requests count up to 9 and the tenth offers the prompt, although no count ever
        // reached the disk.
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(store.mGetRate());
        EXPECT_TRUE(store.mGetRate()) << "the prompt still counts in memory";
        t.step(10);
        EXPECT_FALSE(store.mGetTutorial());
        EXPECT_EQ(store.mGetScore(), 1);
        // Both sides count lines, so this holds only if every logged line is a save failure.
        EXPECT_EQ(t.linesStartingWith(kSaveFailure), t.lines().size());
        EXPECT_FALSE(fs::exists(folder + "/profiles.dat"));
    }
    EXPECT_EQ(tj::Files::readAllBytes(dir + "/plainfile"), Bytes{9});
}

TEST(ProfileSavePath, FollowsThePlatformKind) {
    struct Case {
        tj::PlatformKind platform;
        std::string persistent;
        std::string data;
        std::string expected;
    };
    // In the editor case the result is the folder above the data path, and the persistent path is
    // ignored. The other cases use the persistent path and add a slash only where it lacks one; an
    // empty path gives "./", the current folder.
    const Case cases[] = {
        {tj::PlatformKind::Other, "/home/ann/.local/share/trijump", "/opt/trijump/assets",
         "/home/ann/.local/share/trijump/"},
        {tj::PlatformKind::Other, "/srv/save/", "", "/srv/save/"},
        {tj::PlatformKind::Other, "", "", "./"},
        {tj::PlatformKind::Android, "/data/user/0/com.game/files", "/data/app/base.apk", "/data/user/0/com.game/files/"},
        {tj::PlatformKind::IPhonePlayer, "/var/mobile/Containers/Data/Documents", "/x/Data",
         "/var/mobile/Containers/Data/Documents/"},
        {tj::PlatformKind::WindowsEditor, "C:/Users/ann/AppData/LocalLow/Co/Trijump", "C:/Projects/Trijump/Assets",
         "C:/Projects/Trijump/"},
    };
    for (const Case& c : cases) {
        tjtest::TestWorld t;
        t.world.application().platform = c.platform;
        t.world.application().persistentDataPath = c.persistent;
        t.world.application().dataPath = c.data;
        EXPECT_EQ(clAuxFunctions::mGetApplicationSavePath(), c.expected) << c.persistent << " | " << c.data;
    }
}

}  // namespace
