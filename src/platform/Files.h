#pragma once
// Whole-file access for the game's small data files: existence, read all,
// write all, and an atomic replace that never leaves a half-written file in
// place of a good one.
//
// Each operation comes twice: a plain form that answers false / nullopt on
// failure, and an ...OrThrow form that throws std::runtime_error with a text
// naming the file and the cause, for callers that catch and log the
// exception's text.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tj {

// What the size-limited reads throw for a file that holds more than allowed
// (a std::runtime_error like their other failures).
class FileTooLargeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Files {
public:
    Files() = delete;

    // True for an existing file that is not a folder.
    static bool exists(const std::string& path);
    static bool directoryExists(const std::string& path);

    // Reads a whole regular file (a link to one is fine). Anything else in
    // its place (a folder, a FIFO, a device) is refused, and it is opened
    // without blocking, so a FIFO never stalls the caller. More than
    // `maxBytes` is refused too, before it is read into memory.
    static std::optional<std::vector<uint8_t>> readRegularFile(const std::string& path, size_t maxBytes,
                                                               std::string* error = nullptr);
    static std::vector<uint8_t> readRegularFileOrThrow(const std::string& path, size_t maxBytes);
    // The first `count` bytes of a regular file (all of it when shorter),
    // opened as readRegularFile opens it: a file's header without the rest.
    static std::optional<std::vector<uint8_t>> readRegularFilePrefix(const std::string& path, size_t count);

    // readRegularFile without a size limit, for files the game itself ships.
    static std::optional<std::vector<uint8_t>> readAllBytes(const std::string& path);
    static std::vector<uint8_t> readAllBytesOrThrow(const std::string& path);

    // Reads anything readable that is not a folder (a regular file, a pipe,
    // a terminal), blocking as it does, and refuses it once it gives more
    // than `maxBytes`. For input the user points us at, such as "<(...)".
    static std::vector<uint8_t> readStreamOrThrow(const std::string& path, size_t maxBytes);

    // Create or truncate, then write. A failure part-way leaves a short file;
    // use replaceFileAtomically for anything that must survive.
    static bool writeAllBytes(const std::string& path, std::span<const uint8_t> bytes);
    static void writeAllBytesOrThrow(const std::string& path, std::span<const uint8_t> bytes);

    // Writes a temporary file beside `path`, syncs it, renames it over `path`
    // and syncs the folder. On failure the old file (if any) is untouched and
    // no temporary file is left behind. A process killed between the write
    // and the rename leaves its temporary file ("." + file name + ".tmp-" +
    // process id + "-" + serial), so each replace first removes those of
    // `path` whose writer is gone: a process no longer running, or this one
    // when the file is not one of its replaces in flight.
    static bool replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
    static void replaceFileAtomicallyOrThrow(const std::string& path, std::span<const uint8_t> bytes);

    // Called with the path after each replace that succeeded (the new
    // content is in place), on the thread that replaced. A backend whose
    // files live in memory until written out (the browser's) sets one to
    // write them out; none by default. Null removes it.
    using AfterReplaceHook = void (*)(const std::string& path) noexcept;
    static void setAfterReplaceHook(AfterReplaceHook hook);

    // Removes a file; true when it is gone afterwards (missing counts).
    static bool removeFile(const std::string& path);

    // Creates the folder and its missing parents; true when it exists after.
    static bool createDirectories(const std::string& path);

    // "a" + "/" + "b" with exactly one separator between; `b` is taken as
    // relative. An empty side answers the other.
    static std::string pathJoin(std::string_view a, std::string_view b);
};

}  // namespace tj
