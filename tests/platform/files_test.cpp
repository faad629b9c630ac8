/*
 * Checks reading, writing and atomic replacement of files in a real temporary folder that each
 * test gets for itself. writeAllBytes writes the target directly, while replaceFileAtomically goes
 * through a temporary file beside it and a rename, then calls an optional hook. Functions ending
 * in OrThrow report a failure by an exception, the plain ones by false or nullopt. Reads that
 * could block on a FIFO run under a time limit, so that a mistake fails the test instead of
 * hanging it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:

    std::string path(const std::string& name) const { return tj::Files::pathJoin(dir, name); }
    // Names with a leading dot count too, so a temporary file left behind shows up here.
    size_t entriesIn(const std::string& folder) const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    // Must stay above dir, which is initialised from it: members are built in the order they are
    // declared.
    tjtest::TempDir tmp;
    std::string dir = tmp.str();
};

TEST_F(FilesTest, WriteReadAndTruncate) {
    const std::string file = path("profiles.dat");
    EXPECT_FALSE(tj::Files::exists(file));
    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{1, 2, 3, 4, 5}));
    EXPECT_TRUE(tj::Files::exists(file));
    // Shorter than the first write on purpose: without truncation the file would read 9, 2, 3, 4,
    // 5.
    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{9}));
    EXPECT_EQ(tj::Files::readAllBytes(file), Bytes{9});

    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{}));
    // An empty file reads as an empty vector; nullopt is kept for a read that failed.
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
    // Parent folders are not created by a write, so a missing one makes it fail.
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
    // Here the parent folder is fine and the target itself is the obstacle, as a rename cannot put
    // a file over a folder. The inner file shows that the folder's contents are left alone.
    ASSERT_TRUE(tj::Files::createDirectories(folderTarget + "/inner"));
    ASSERT_TRUE(tj::Files::writeAllBytes(folderTarget + "/inner/keep.dat", Bytes{5}));
    try {
        tj::Files::replaceFileAtomicallyOrThrow(folderTarget, Bytes{1, 2});
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The message has to name the target, which is the path the caller knows, whatever file
        // the failing step was working on.
        EXPECT_NE(std::string(error.what()).find(folderTarget), std::string::npos) << error.what();
    }
    EXPECT_TRUE(tj::Files::directoryExists(folderTarget));
    EXPECT_EQ(tj::Files::readAllBytes(folderTarget + "/inner/keep.dat"), Bytes{5});
    EXPECT_EQ(entriesIn(dir), 2u) << "only the blocker and the folder target remain";
}

// The hook sees each replace once its content is in place, and no failed
// one; with none set, replaces go on as before.
std::vector<std::pair<std::string, std::optional<Bytes>>> g_replaced;
// Reads the file inside the hook, so the record holds what was on disk at that moment. A plain
// function has no captures, hence the global.
void recordReplace(const std::string& path) noexcept { g_replaced.emplace_back(path, tj::Files::readAllBytes(path)); }

TEST_F(FilesTest, AfterReplaceHookRunsOnlyAfterAReplaceThatSucceeded) {
    // Clears the hook on every way out. A failed ASSERT returns from the test at once, and the
    // hook would otherwise stay set for the tests that follow.
    struct Unset {
        ~Unset() { tj::Files::setAfterReplaceHook(nullptr); }
    } unset;
    // The global outlives the test, so a repeated run in the same process would start with old
    // entries.
    g_replaced.clear();
    tj::Files::setAfterReplaceHook(&recordReplace);
    const std::string file = path("profiles.dat");
    ASSERT_TRUE(tj::Files::replaceFileAtomically(file, Bytes{3, 4}));
    ASSERT_EQ(g_replaced.size(), 1u);
    EXPECT_EQ(g_replaced[0].first, file);
    EXPECT_EQ(g_replaced[0].second, (Bytes{3, 4})) << "called after the rename, not before";

    const std::string blocker = path("blocker");
    ASSERT_TRUE(tj::Files::writeAllBytes(blocker, Bytes{7}));
    EXPECT_FALSE(tj::Files::replaceFileAtomically(blocker + "/profiles.dat", Bytes{1}));
    EXPECT_EQ(g_replaced.size(), 1u) << "a failed replace is not reported";

    tj::Files::setAfterReplaceHook(nullptr);
    ASSERT_TRUE(tj::Files::replaceFileAtomically(file, Bytes{5}));
    EXPECT_EQ(g_replaced.size(), 1u);
    EXPECT_EQ(tj::Files::readAllBytes(file), Bytes{5});
}

// Only a regular file of at most the size asked for is read; anything else
// in its place is refused at once, with a reason naming the file.
TEST_F(FilesTest, ReadRegularFileRefusesWhatIsNotOneOrTooBig) {
    const std::string small = path("small.dat");
    ASSERT_TRUE(tj::Files::writeAllBytes(small, Bytes(16, 7)));
    const std::string linked = path("linked.dat");
    fs::create_symlink(small, linked);
    const std::string fifo = path("fifo.dat");
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end. A reader
    // that did not look at the file type would hang on the one and go on reading the other up to
    // its limit.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = path("zero.dat");
    fs::create_symlink("/dev/zero", zero);
    struct Case {
        std::string path;
        size_t maxBytes;
        std::string error;  // empty: read
    };
    // The limit is inclusive: 16 bytes pass at 16 and fail at 15. Links are followed, so
    // linked.dat reads as the regular file behind it, while zero.dat is refused for the device
    // behind it.
    const Case cases[] = {
        {small, 16, ""},
        {linked, 4096, ""},
        {small, 15, "Could not read file \"" + small + "\": larger than 15 bytes"},
        {fifo, 4096, "Could not read file \"" + fifo + "\": not a regular file"},
        {zero, 4096, "Could not read file \"" + zero + "\": not a regular file"},
        {dir, 4096, "Could not read file \"" + dir + "\": not a regular file"},
        {path("missing.dat"), 4096, "Could not find file \"" + path("missing.dat") + "\""},
    };
    struct Outcome {
        std::string error;
        std::optional<Bytes> bytes;
        bool unlimitedReads = false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The lambda only gathers results and the checks come after it, once it is known that the
        // reads finished in time.
        const auto outcome = tjtest::finishedBeside(fifo, std::chrono::seconds(20), [&c] {
            Outcome o;
            o.bytes = tj::Files::readRegularFile(c.path, c.maxBytes, &o.error);
            o.unlimitedReads = tj::Files::readAllBytes(c.path).has_value();
            return o;
        });
        ASSERT_TRUE(outcome) << "still reading after 20 s";
        EXPECT_EQ(outcome->error, c.error);
        EXPECT_EQ(outcome->bytes, c.error.empty() ? std::optional<Bytes>(Bytes(16, 7)) : std::nullopt);
        // The two reads differ in one case: small.dat with a limit of 15 is refused by the limited
        // read but comes back whole from readAllBytes.
        EXPECT_EQ(outcome->unlimitedReads, c.error.empty() || c.error.find("larger") != std::string::npos)
            << "the unlimited read refuses the same things but size";
    }
    try {
        // 16 bytes against a limit of 8. Size has an exception type of its own, so a caller can
        // tell it from a file that is missing or not regular.
        tj::Files::readRegularFileOrThrow(small, 8);
        FAIL() << "no exception";
    } catch (const tj::FileTooLargeError&) {
    }
}

// Whole files of any size read back exactly, around the sizes a read
// comes in; a prefix is the file's first bytes, all of it when shorter, and
// refuses what a whole read refuses.
TEST_F(FilesTest, WholeFilesAndPrefixesReadBackExactly) {
    // 28 and 29 sit at the prefix length used below: files up to 29 bytes come back whole, and
    // longer ones are cut to their first 29.
    for (size_t size : {size_t{0}, size_t{1}, size_t{28}, size_t{29}, size_t{16383}, size_t{16384}, size_t{16385},
                        size_t{300000}}) {
        SCOPED_TRACE(size);
        Bytes bytes(size);
        // i * 31 alone repeats every 256 bytes. Adding i / 256 shifts each block by one, so byte 0
        // is 0 but byte 256 is 1, and a chunk that is read twice or out of place shows.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 256);
        const std::string file = path("sized.dat");
        ASSERT_TRUE(tj::Files::writeAllBytes(file, bytes));
        EXPECT_EQ(tj::Files::readAllBytes(file), bytes);
        EXPECT_EQ(tj::Files::readStreamOrThrow(file, size), bytes);
        const Bytes head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(size, 29)));
        EXPECT_EQ(tj::Files::readRegularFilePrefix(file, 29), head);
        // For an empty file size - 1 would wrap round to the largest size_t and limit nothing.
        if (size > 0) {
            EXPECT_EQ(tj::Files::readRegularFile(file, size - 1), std::nullopt);
        }
    }
    const std::string fifo = path("fifo.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& refused : {fifo, dir, path("missing.dat")}) {
        SCOPED_TRACE(refused);
        // The FIFO goes along in every round, but it is the path read only in the first.
        const auto outcome = tjtest::finishedBeside(fifo, std::chrono::seconds(20), [&refused] {
            return tj::Files::readRegularFilePrefix(refused, 29).has_value();
        });
        ASSERT_TRUE(outcome) << "still reading after 20 s";
        EXPECT_FALSE(*outcome);
    }
}

// A kill between writing the temporary file and renaming it leaves the
// temporary file behind; the next replace of the same file removes such
// leftovers, and only those.
TEST_F(FilesTest, ReplaceRemovesStaleTemporariesOfThatFileOnly) {
    // A process id that is surely gone: a child that has exited and been reaped.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit leaves out the exit handlers and the flushing of streams, which would otherwise run in
    // the child on its copy of the test program's state.
    if (gone == 0) _exit(0);
    // Until it is reaped, an exited child is a zombie whose process id is still taken, so it would
    // not yet count as gone.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string self = std::to_string(getpid());

    // A temporary's name is a dot, the target's name, .tmp-, a process id and a number. It is
    // stale when that process is gone, or when the process is this one and no replace under way
    // uses the number.
    const std::vector<std::string> stale = {
        ".profiles.dat.tmp-" + dead + "-0",
        ".profiles.dat.tmp-" + dead + "-41",
        ".profiles.dat.tmp-" + self + "-999999",  // ours, but no replace of ours is writing it
    };
    // Near misses must stay: an extra suffix, a missing last number, a leading zero, a sign, a
    // letter, or a process id too large for 64 bits. Process 1 runs as long as the system does, so
    // its file could still be in use.
    const std::vector<std::string> kept = {
        ".profiles.dat.tmp-1-3",             // a process that runs
        ".sound.dat.tmp-" + dead + "-0",      // another file's
        "profiles.dat.tmp-" + dead + "-0",    // not our pattern: no leading dot
        ".profiles.dat.tmp-" + dead + "-0.bak",
        ".profiles.dat.tmp-" + dead + "-",
        ".profiles.dat.tmp-" + dead,
        ".profiles.dat.tmp-0" + dead + "-1",
        ".profiles.dat.tmp-x-1",
        ".profiles.dat.tmp--1-1",
        ".profiles.dat.tmp-99999999999999999999-1",
    };
    for (const auto& name : stale) ASSERT_TRUE(tj::Files::writeAllBytes(path(name), Bytes{1}));
    for (const auto& name : kept) ASSERT_TRUE(tj::Files::writeAllBytes(path(name), Bytes{1}));

    ASSERT_TRUE(tj::Files::replaceFileAtomically(path("profiles.dat"), Bytes{1, 2}));
    EXPECT_EQ(tj::Files::readAllBytes(path("profiles.dat")), (Bytes{1, 2}));
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(path(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(path(name))) << name;
    // The one entry besides the kept files is profiles.dat, so the temporary of this replace is
    // gone as well.
    EXPECT_EQ(entriesIn(dir), kept.size() + 1);
}

TEST_F(FilesTest, CreateDirectoriesAndRemove) {
    EXPECT_TRUE(tj::Files::createDirectories(path("a/b/c")));
    EXPECT_TRUE(tj::Files::directoryExists(path("a/b/c")));
    EXPECT_TRUE(tj::Files::createDirectories(path("a/b/c"))) << "existing is fine";
    ASSERT_TRUE(tj::Files::writeAllBytes(path("plain"), Bytes{1}));
    // A path below a regular file cannot become a folder, so this fails where an existing folder
    // did not.
    EXPECT_FALSE(tj::Files::createDirectories(path("plain/sub")));

    EXPECT_TRUE(tj::Files::removeFile(path("plain")));
    EXPECT_FALSE(tj::Files::exists(path("plain")));
    // Success means that the file is not there afterwards, so a second removal succeeds too.
    EXPECT_TRUE(tj::Files::removeFile(path("plain"))) << "already gone";
}

TEST(Files, PathJoin) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // One slash stands between two parts whether neither, one or both bring it: "a/" and "/b" give
    // a/b. A lone "/" is kept as the root, so "/" and "b" give /b.
    const Case cases[] = {
        {"a", "b", "a/b"},         {"a/", "b", "a/b"},    {"a", "/b", "a/b"},
        {"a/", "/b", "a/b"},       {"/", "b", "/b"},      {"", "b", "b"},
        {"a", "", "a"},            {"", "/b", "/b"},      {"/home/u/.local/share/trijump", "x.png",
                                                          "/home/u/.local/share/trijump/x.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(tj::Files::pathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
