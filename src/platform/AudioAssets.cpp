// Resources::loadAllAudio: every clip of one asset folder, in the order
// the game's sound tables count on (file names compared byte by byte).

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace tj {

namespace fs = std::filesystem;

std::vector<AudioClipRef> Resources::loadAllAudio(std::string_view folder) {
    std::vector<AudioClipRef> clips;
    const std::string dir = assetRoot_ + std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        logLine("WARNING: audio folder not found: " + dir);
        return clips;
    }

    std::vector<std::string> names;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".wav") continue;
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        names.push_back(path.filename().string());
    }
    if (ec) logLine("WARNING: cannot list the audio folder " + dir + ": " + ec.message());
    // std::string compares as unsigned bytes.
    std::sort(names.begin(), names.end());

    for (const std::string& file : names) {
        const std::string path = Files::pathJoin(dir, file);
        std::string error = "cannot read the file";
        std::shared_ptr<AudioClip> clip;
        if (auto bytes = Files::readAllBytes(path))
            clip = AudioClip::fromWav(*bytes, file.substr(0, file.size() - 4), error);
        if (!clip) {
            logLine("WARNING: audio file skipped, " + error + ": " + path);
            continue;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace tj
