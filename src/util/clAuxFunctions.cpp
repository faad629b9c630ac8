#include "util/clAuxFunctions.h"

#include "platform/Application.h"
#include "platform/World.h"

namespace {

// Callers append bare file names. An unset folder means the working folder,
// never the root of the file system.
std::string asFolder(const std::string& path) {
    if (path.empty()) return "./";
    if (path.back() == '/') return path;
    return path + "/";
}

}  // namespace

std::string clAuxFunctions::mGetApplicationSavePath() {
    const tj::Application& app = tj::world().application();
    switch (app.platform) {
        case tj::PlatformKind::Android:
        case tj::PlatformKind::IPhonePlayer:
            return asFolder(app.persistentDataPath);
        case tj::PlatformKind::WindowsEditor: {
            // The editor's data folder sits inside the project; the files go
            // beside it, in the project folder.
            const size_t slash = app.dataPath.find_last_of('/');
            return asFolder(slash == std::string::npos ? app.dataPath : app.dataPath.substr(0, slash));
        }
        case tj::PlatformKind::Other:
            break;
    }
    // The per-user data folder the application set up (and created).
    return asFolder(app.persistentDataPath);
}
