// A sound file of an asset folder, as the sound manager's loading steps
// read it (Resources::loadAllAudio): WAV or Ogg Vorbis by its first bytes,
// then decoded to its end as the mixer would pull it.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tj::World& world = []() -> tj::World& {
        tj::World& w = tjfuzz::world();
        w.resources().setAssetRoot(tjfuzz::tempDir());
        tj::Files::createDirectories(tjfuzz::tempPath("Sounds"));
        return w;
    }();
    tjfuzz::writeInput(tjfuzz::tempPath("Sounds/00_input.ogg"), data, size);
    for (const auto& clip : world.resources().loadAllAudio("Sounds"))
        while (clip->decodedFrames() < clip->frames()) clip->decodeTo(clip->frames());
    return 0;
}
