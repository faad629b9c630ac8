// "newsfeed.dat", the newsfeed's state file, as the news manager reads it
// when it is made.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "services/clNewsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clNewsManager& news = tjfuzz::make<clNewsManager>("Managers/NewsManager");
    tjfuzz::writeInput(news.pDataPath, data, size);
    news.pData = clNewsManager::clData{};
    news.mInitiate();
    // The picture number builds a download address: it must stay in the
    // rotation whatever the file held, and the next save writes version 2.
    if (news.pData.pNFNumber < 0 || news.pData.pNFNumber >= clNewsManager::cNEWSFEED_COUNT) std::abort();
    if (news.pData.pVersion != clNewsManager::cDATA_VERSION) std::abort();
    return 0;
}
