#pragma once
// Shared by the fuzz targets: a save folder of the process's own (made with
// mkdtemp, removed at exit), a quiet World whose save folder it is, and the
// file a loader that only reads from a path is given the input through.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tjfuzz {

// trijump-fuzz-XXXXXX in $TMPDIR, else in /dev/shm (every run writes a file,
// and saves sync theirs), else in /tmp; made once and removed when the
// process exits normally. Never destroyed itself, so the exit handler can
// still read it.
inline const std::string& tempDir() {
    static const std::string* dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* made = new std::string(base + "/trijump-fuzz-XXXXXX");
        if (!::mkdtemp(made->data())) std::abort();
        return made;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return true;
    }();
    (void)cleanup;
    return *dir;
}

inline std::string tempPath(const std::string& name) { return tj::Files::pathJoin(tempDir(), name); }

// Plain write, not the atomic replace: the input is what is on disk, and a
// sync per run would cost more than the run.
inline void writeInput(const std::string& path, const uint8_t* data, size_t size) {
    if (!tj::Files::writeAllBytes(path, std::span<const uint8_t>(data, size))) std::abort();
}

// One World for the process, its log kept nowhere (millions of runs), its
// save folder the temporary one. Deliberately never destroyed: managers
// made on it live as long as the process.
inline tj::World& world() {
    static tj::World* w = [] {
        auto* made = new tj::World();
        made->log().setSink([](std::string_view) {});
        made->log().keepLines(false);
        made->application().persistentDataPath = tempDir();
        return made;
    }();
    return *w;
}

// A manager made from its template, as the boot loader makes it.
template <class Manager>
Manager& make(const char* templatePath) {
    tj::World& w = world();
    const tj::Template* found = w.resources().load(templatePath);
    if (!found) std::abort();
    auto* manager = w.resources().instantiate(*found).template getComponent<Manager>();
    if (!manager) std::abort();
    return *manager;
}

}  // namespace tjfuzz
