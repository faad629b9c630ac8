#pragma once
// Application services: which platform this is, the folders the game may
// write to, opening an address, web requests, and quitting.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tj {

class WebClient;
class BackgroundRunner;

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

    // Web requests (platform/WebRequest.h): the installed client, or one that
    // answers "not available". A backend that can reach the network installs
    // its own; null goes back to the default.
    WebClient& web();
    void setWebClient(std::shared_ptr<WebClient> client);

    // Work off the frame (platform/Background.h): the installed runner, or
    // the default one, made on first use. Tests install one they can hold
    // back; null goes back to the default.
    BackgroundRunner& background();
    void setBackgroundRunner(std::shared_ptr<BackgroundRunner> runner);
    // The runner set or made so far; null before either.
    const std::shared_ptr<BackgroundRunner>& backgroundRunner() const { return background_; }

private:
    Opener opener_;
    std::shared_ptr<WebClient> web_;
    std::shared_ptr<BackgroundRunner> background_;
};

}  // namespace tj
