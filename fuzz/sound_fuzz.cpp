// "sound.dat", the two switches, as the sound manager's last loading step
// reads it.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "audio/clSoundManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clSoundManager& sound = tjfuzz::make<clSoundManager>("Managers/SoundManager");
    tjfuzz::writeInput(sound.pFilePath, data, size);
    sound.pCapabilities = clSoundManagerDefs::stCapabilities(false, 1.0f);
    sound.mInitiate();
    return 0;
}
