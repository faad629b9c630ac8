#include "services/clNewsManager.h"

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "persistence/clProfileManager.h"
#include "persistence/clRecordFile.h"
#include "platform/Application.h"
#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/WebRequest.h"
#include "platform/World.h"
#include "util/clAuxFunctions.h"

namespace {

std::string trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kSpace);
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

void clNewsManager::onCreate() {
    pData = clData{};
    pDataPath = clAuxFunctions::mGetApplicationSavePath() + cDATA_FILENAME;
    mInitiate();
}

void clNewsManager::onStart() {
    pImagePath = clAuxFunctions::mGetApplicationSavePath() + cIMAGE_FILENAME;
    pPrgCtrl = enPrgCtrl::Analize;
}

void clNewsManager::onUpdate() {
    switch (pPrgCtrl) {
        case enPrgCtrl::Analize: mAnalize(); break;
        case enPrgCtrl::Download: mStartDownload(); break;
        case enPrgCtrl::Resolver: mResolver(); break;
        default: break;
    }
}

void clNewsManager::mInitiate() {
    if (tj::Files::exists(pDataPath))
        mLoadData();
    else
        mSaveData();
}

bool clNewsManager::mLoadData() {
    const bool ok = clRecordFile::mLoad(pDataPath, "clNewsfeed::mLoadData", [this](tj::BinaryReader& aReader) {
        pData.pVersion = aReader.readInt32();
        pData.pRunCount = aReader.readInt32();
        pData.pItunesURL = aReader.readString();
        pData.pGoogleURL = aReader.readString();
        if (pData.pVersion > 1) pData.pNFNumber = aReader.readInt32();
    });
    // Saves always write the current layout, so they must say so, whatever
    // the file held.
    pData.pVersion = cDATA_VERSION;
    // A damaged number would point at a picture that is never there, and the
    // rotation would never move on from it.
    if (pData.pNFNumber < 0 || pData.pNFNumber >= cNEWSFEED_COUNT) pData.pNFNumber = 0;
    return ok;
}

bool clNewsManager::mSaveData() {
    return clRecordFile::mSave(pDataPath, "clNewsfeed::mSaveData", [this](tj::BinaryWriter& aWriter) {
        aWriter.writeInt32(pData.pVersion);
        aWriter.writeInt32(pData.pRunCount);
        aWriter.writeString(pData.pItunesURL);
        aWriter.writeString(pData.pGoogleURL);
        aWriter.writeInt32(pData.pNFNumber);
    });
}

bool clNewsManager::mNoAds() const {
    const clProfileManager* profile = clGameRefs::pProfileManager.get();
    return profile && profile->mGetNoAds();
}

void clNewsManager::mAnalize() {
    if (cURL.empty()) {
        tj::logLine("WARNING: newsfeed off: no newsfeed server address is set in this build");
        pPrgCtrl = enPrgCtrl::Done;
        return;
    }
    if (tj::Clock::secondsBetween(cACTIVATE_DATE, tj::Clock::now()) < 0 || mNoAds()) {
        pPrgCtrl = enPrgCtrl::Done;
        return;
    }
    if (pData.pRunCount > 0) {
        pData.pRunCount = cSHOW_AT_RUN_DEFAULT;  // in memory only: a failed download tries again next run
        pPrgCtrl = enPrgCtrl::Download;
        return;
    }
    ++pData.pRunCount;
    mSaveData();
    pPrgCtrl = enPrgCtrl::Done;
}

void clNewsManager::mStartDownload() {
    pPrgCtrl = enPrgCtrl::Idle;
    const std::string address = cURL + "nf_" + std::to_string(pData.pNFNumber) + ".jpg";
    startRoutine(mDownloadFile(address, pImagePath, [this](int aResult) { mDownloadFileCallback(aResult); }));
}

tj::Routine clNewsManager::mDownloadFile(std::string aURL, std::string aSavePath,
                                         std::function<void(int)> aCallback) {
    tj::WebRequestOptions options;
    options.maxBytes = cIMAGE_MAX_BYTES;
    const std::shared_ptr<tj::WebRequest> request = tj::world().application().web().get(aURL, options);
    while (!request->done()) co_await tj::NextFrame{};

    if (!request->error().empty()) {
        tj::logLine("NF: Error: " + request->error());
        if (aCallback) aCallback(cRESULT_ERROR_MISC);
        co_return;
    }
    try {
        // The popup reads this file: a failed write keeps the old one whole.
        tj::Files::replaceFileAtomicallyOrThrow(aSavePath, request->bytes());
    } catch (const std::exception& e) {
        tj::logLine(std::string("clNewsfeed::mDownloadFile -> Exception: ") + e.what());
        co_return;
    }
    if (aCallback) aCallback(cRESULT_OK);
}

void clNewsManager::mDownloadFileCallback(int aResult) {
    if (aResult == cRESULT_OK) {
        pData.pNFNumber = (pData.pNFNumber + 1) % cNEWSFEED_COUNT;
        pPrgCtrl = enPrgCtrl::Resolver;
    } else {
        pPrgCtrl = enPrgCtrl::Null;
    }
}

void clNewsManager::mResolver() {
    try {
        const std::vector<uint8_t> bytes = tj::Files::readAllBytesOrThrow(pImagePath);
        tj::BinaryReader reader(bytes);
        reader.seekFromEnd(cTRAILER_SIZE);
        pData.pItunesURL = trimmed(reader.readString());
        pData.pGoogleURL = trimmed(reader.readString());
        pData.pRunCount = 0;
        mSaveData();
        pCanShow = true;
    } catch (const std::exception& e) {
        tj::logLine(std::string("clNewsfeed::mLoadData -> Exception: ") + e.what());
    }
    pPrgCtrl = enPrgCtrl::Done;
}

bool clNewsManager::mItsDone() const { return pPrgCtrl == enPrgCtrl::Done; }

bool clNewsManager::mCanShow() {
    if (!pCanShow || mNoAds() || !tj::Files::exists(pImagePath) || pData.pGoogleURL.empty() ||
        pData.pGoogleURL == clGameDefs::cRATE_APP_URL_ADR)
        return false;
    pStoreURL = pData.pGoogleURL;
    return true;
}
