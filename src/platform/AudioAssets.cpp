// Resources::loadAllAudio: every clip of one asset folder, in the order
// the game's sound tables count on (file names compared byte by byte).

#include <filesystem>
#include <map>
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

    // One file per clip name: a WAV beside an Ogg Vorbis copy of itself
    // (a folder packed twice) is taken, the copy left.
    std::map<std::string, std::string> files;  // clip name -> file name
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const bool wav = path.extension() == ".wav";
        if (!wav && path.extension() != ".ogg") continue;
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        auto [entry, added] = files.try_emplace(path.stem().string(), path.filename().string());
        if (!added && wav) entry->second = path.filename().string();
    }
    if (ec) logLine("WARNING: cannot list the audio folder " + dir + ": " + ec.message());

    // The map's order: names compared as unsigned bytes.
    for (const auto& [name, file] : files) {
        const std::string path = Files::pathJoin(dir, file);
        std::string error = "cannot read the file";
        std::shared_ptr<AudioClip> clip;
        if (auto bytes = Files::readAllBytes(path)) clip = AudioClip::fromFile(std::move(*bytes), name, error);
        if (!clip) {
            logLine("WARNING: audio file skipped, " + error + ": " + path);
            continue;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace tj
