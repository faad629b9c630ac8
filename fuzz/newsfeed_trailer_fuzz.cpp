// A downloaded "newsfeed.jpg" as the news manager's resolver reads it: the
// two store addresses in its last 130 bytes, then whether it may be shown.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "services/clNewsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clNewsManager& news = []() -> clNewsManager& {
        clNewsManager& made = tjfuzz::make<clNewsManager>("Managers/NewsManager");
        made.pImagePath = tjfuzz::tempPath(clNewsManager::cIMAGE_FILENAME);
        return made;
    }();
    tjfuzz::writeInput(news.pImagePath, data, size);
    news.pData = clNewsManager::clData{};
    news.pCanShow = false;
    news.pStoreURL.clear();
    news.pPrgCtrl = clNewsManager::enPrgCtrl::Resolver;
    news.mResolver();
    news.mCanShow();
    return 0;
}
