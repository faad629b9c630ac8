#pragma once
// The backends a run can start, by name: one entry each, a name, whether
// this build can start it, and how. A backend whose libraries are left out
// of the build (TRIJUMP_WITH_SDL off) keeps its entry, unavailable, so that
// asking for it says why. Adding a backend: docs/architecture.md.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/Backend.h"
#include "platform/WebRequest.h"

namespace tj {

// What a backend is started with.
struct BackendSetup {
    const Options& options;
    // The data folder, without a trailing '/'.
    std::string dataPath;
};

struct BackendEntry {
    std::string_view name;
    // Whether this build can start it.
    bool (*available)();
    // Starts it; on failure answers null with one line in `error` (without
    // a severity prefix).
    std::unique_ptr<Backend> (*create)(const BackendSetup& setup, std::string& error);
};

std::span<const BackendEntry> backendTable();
// Null for a name not in the table.
const BackendEntry* findBackend(std::string_view name);
// The entry the options ask for: "headless" for --headless, else "sdl"
// ("web" in the web build).
std::string_view backendName(const Options& options);

// The network client of this build: the browser's fetch() in the web
// build, libcurl's when built with it (TRIJUMP_WITH_CURL), else null, which
// leaves the Application's own that answers "not available".
std::shared_ptr<WebClient> makeWebClient();

}  // namespace tj
