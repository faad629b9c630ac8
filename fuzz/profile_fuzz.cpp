// "profiles.dat" as the profile store reads it when it is made, whatever the
// bytes on disk.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "persistence/clProfileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clProfileManager& store = tjfuzz::make<clProfileManager>("Managers/ProfileManager");
    tjfuzz::writeInput(store.pFilePath, data, size);
    store.pData = clProfileManagerDefs::clData{};
    store.mInitiate();
    return 0;
}
