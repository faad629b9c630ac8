// "records.dat" as the player's records read it when they are made,
// whatever the bytes on disk; then one ended game, so the save of what was
// read runs too.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "persistence/clPlayerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clPlayerRecords& records = tjfuzz::make<clPlayerRecords>("Managers/PlayerRecords");
    tjfuzz::writeInput(records.pFilePath, data, size);
    records.mLoad();
    records.recordResult(1 + static_cast<int>(size % clPlayerRecords::cRESULT_COUNT), size % 2 == 0);
    return 0;
}
