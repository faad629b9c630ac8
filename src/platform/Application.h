#pragma once
// Application services: which platform this is, the folders the game may
// write to, opening an address, and quitting.

#include <functional>
#include <string>
#include <string_view>

namespace tj {

enum class PlatformKind { Android, IPhonePlayer, WindowsEditor, Other };

class Application {
public:
    // Ours is Other; tests set another kind to run a platform's paths.
    PlatformKind platform = PlatformKind::Other;
    bool isEditor = false;
    // Per-user writable folder (no trailing "/"), and the folder of the
    // game's own data. Set by the app from the command line and XDG rules.
    std::string persistentDataPath;
    std::string dataPath;

    // Opens an address with the backend's opener; answers false (and logs a
    // WARNING) when there is none or the backend refused it.
    using Opener = std::function<bool(const std::string& url)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    bool openURL(const std::string& url);

    std::string version = "1.1.2";

private:
    Opener opener_;
};

}  // namespace tj
