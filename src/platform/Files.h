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
#include <string>
#include <string_view>
#include <vector>

namespace tj {

class Files {
public:
    Files() = delete;

    // True for an existing file that is not a folder.
    static bool exists(const std::string& path);
    static bool directoryExists(const std::string& path);

    static std::optional<std::vector<uint8_t>> readAllBytes(const std::string& path);
    static std::vector<uint8_t> readAllBytesOrThrow(const std::string& path);

    // Create or truncate, then write. A failure part-way leaves a short file;
    // use replaceFileAtomically for anything that must survive.
    static bool writeAllBytes(const std::string& path, std::span<const uint8_t> bytes);
    static void writeAllBytesOrThrow(const std::string& path, std::span<const uint8_t> bytes);

    // Writes a temporary file beside `path`, syncs it, renames it over `path`
    // and syncs the folder. On failure the old file (if any) is untouched and
    // no temporary file is left behind.
    static bool replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
    static void replaceFileAtomicallyOrThrow(const std::string& path, std::span<const uint8_t> bytes);

    // Removes a file; true when it is gone afterwards (missing counts).
    static bool removeFile(const std::string& path);

    // Creates the folder and its missing parents; true when it exists after.
    static bool createDirectories(const std::string& path);

    // "a" + "/" + "b" with exactly one separator between; `b` is taken as
    // relative. An empty side answers the other.
    static std::string pathJoin(std::string_view a, std::string_view b);
};

}  // namespace tj
