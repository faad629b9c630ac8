#include "services/clNewsManager.h"

#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "persistence/clProfileManager.h"
#include "persistence/clRecordFile.h"
#include "platform/Application.h"
#include "platform/Background.h"
#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/JpegValidator.h"
#include "platform/Log.h"
#include "platform/PictureDecode.h"
#include "platform/SceneObject.h"
#include "platform/Url.h"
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

// The value of `aKey` in an address's query, if it has one.
std::optional<std::string_view> queryValue(std::string_view aAddress, std::string_view aKey) {
    const size_t question = aAddress.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = aAddress.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) == aKey) return eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        if (amp == std::string_view::npos) return std::nullopt;
        query.remove_prefix(amp + 1);
    }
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
    // The file is ours, but not beyond tampering: what it says is an address
    // must be one before it is kept or offered.
    pData.pItunesURL = mStoreAddress(pData.pItunesURL);
    pData.pGoogleURL = mStoreAddress(pData.pGoogleURL);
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
    // An error page, an empty 204 or a damaged picture must neither take the
    // old picture's place nor set the store addresses: only a whole picture
    // that decodes is kept. Decoded off the frame, and now rather than when
    // the popup opens.
    auto texture = std::make_shared<tj::Texture>(cIMAGE_SIZE, cIMAGE_SIZE, tj::TextureFormat::RGB565, false);
    const std::shared_ptr<tj::PictureDecode> decode = tj::decodeJpegInBackground(
        tj::world().application().background(), std::move(texture), request->bytes(), cIMAGE_MAX_SIDE);
    while (!decode->done()) co_await tj::NextFrame{};
    if (!decode->texture()) {
        tj::logLine("NF: Error: not a picture that can be shown: " + decode->refusal());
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
    pPicture = decode->texture();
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

std::string clNewsManager::mStoreAddress(std::string_view aAddress) {
    std::string address = trimmed(aAddress);
    // Only web pages: a downloaded address must never reach a local file, a
    // program's option or another scheme's handler.
    if (!tj::isWebAddress(address)) address.clear();
    return address;
}

clNewsManager::stTrailer clNewsManager::mReadTrailer(std::span<const uint8_t> aFile) {
    stTrailer trailer;
    auto readAddress = [&trailer](tj::BinaryReader& aReader) {
        const std::string raw = trimmed(aReader.readString());
        std::string address = mStoreAddress(raw);
        if (address.empty() && !raw.empty()) ++trailer.pRefused;
        return address;
    };
    try {
        tj::BinaryReader reader(aFile);
        reader.seekFromEnd(cTRAILER_SIZE);
        trailer.pItunesURL = readAddress(reader);
        trailer.pGoogleURL = readAddress(reader);
    } catch (const std::exception& e) {
        trailer.pError = e.what();
    }
    return trailer;
}

void clNewsManager::mResolver() {
    std::string error;
    try {
        const std::vector<uint8_t> bytes = tj::Files::readRegularFileOrThrow(pImagePath, cIMAGE_MAX_BYTES);
        // The addresses ride behind the picture's end marker, never inside it.
        const tj::JpegVerdict picture = tj::validateJpeg(bytes, tj::JpegLimits{cIMAGE_MAX_SIDE, tj::kMaxJpegScans});
        if (!picture.ok()) {
            error = "not a whole picture: " + std::string(picture.refusal);
        } else if (bytes.size() - picture.end < static_cast<size_t>(cTRAILER_SIZE)) {
            error = "no room for the store addresses behind the picture";
        } else {
            const stTrailer trailer = mReadTrailer(bytes);
            if (trailer.pItunesURL) pData.pItunesURL = *trailer.pItunesURL;
            if (trailer.pGoogleURL) pData.pGoogleURL = *trailer.pGoogleURL;
            error = trailer.pError;
            if (trailer.pRefused > 0)
                tj::logLine("WARNING: newsfeed store address ignored: not an http or https address");
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        pData.pRunCount = 0;
        mSaveData();
        pCanShow = true;
    } else {
        tj::logLine("clNewsfeed::mLoadData -> Exception: " + error);
    }
    pPrgCtrl = enPrgCtrl::Done;
}

bool clNewsManager::mItsDone() const { return pPrgCtrl == enPrgCtrl::Done; }

bool clNewsManager::mIsOwnStorePage(const std::string& aAddress) {
    if (aAddress == clGameDefs::cRATE_APP_URL_ADR) return true;
    // The same store page may come as a web address: the application id
    // tells.
    const std::optional<std::string_view> ownId = queryValue(clGameDefs::cRATE_APP_URL_ADR, "id");
    return ownId && !ownId->empty() && queryValue(aAddress, "id") == ownId;
}

bool clNewsManager::mCanShow() {
    if (!pCanShow || mNoAds() || !tj::Files::exists(pImagePath) || pData.pGoogleURL.empty() ||
        !tj::isWebAddress(pData.pGoogleURL) || mIsOwnStorePage(pData.pGoogleURL))
        return false;
    pStoreURL = pData.pGoogleURL;
    return true;
}
