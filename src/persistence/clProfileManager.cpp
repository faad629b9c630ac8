#include "persistence/clProfileManager.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "util/clAuxFunctions.h"

void clProfileManager::onCreate() {
    pData = clProfileManagerDefs::clData{};
    pFilePath = clAuxFunctions::mGetApplicationSavePath() + std::string(clProfileManagerDefs::cDATA_FILENAME);
    mInitiate();
}

void clProfileManager::mInitiate() {
    if (tj::Files::exists(pFilePath))
        mLoadData();
    else
        mSaveData();
}

bool clProfileManager::mLoadData() {
    try {
        const std::vector<uint8_t> bytes = tj::Files::readAllBytesOrThrow(pFilePath);
        // Straight into the record: a short file keeps what it had.
        tj::BinaryReader reader(bytes);
        pData.pVersion = reader.readInt32();
        pData.pTutorial = reader.readBool();
        pData.pProperties.pScore = reader.readInt32();
        pData.pRate.pEnabled = reader.readBool();
        pData.pRate.pReview = reader.readBool();
        pData.pRate.pCount = reader.readInt32();
        pData.pStore.pNoAds = reader.readBool();
        return true;
    } catch (const std::exception& e) {
        tj::logLine(std::string("clProfileManager::mLoadData -> Exception: ") + e.what());
        return false;
    }
}

bool clProfileManager::mSaveData() {
    try {
        tj::BinaryWriter writer;
        writer.writeInt32(pData.pVersion);
        writer.writeBool(pData.pTutorial);
        writer.writeInt32(pData.pProperties.pScore);
        writer.writeBool(pData.pRate.pEnabled);
        writer.writeBool(pData.pRate.pReview);
        writer.writeInt32(pData.pRate.pCount);
        writer.writeBool(pData.pStore.pNoAds);
        // Never truncate the old file first: a crash or a full disk mid-write
        // would lose the whole profile.
        tj::Files::replaceFileAtomicallyOrThrow(pFilePath, writer.bytes());
        return true;
    } catch (const std::exception& e) {
        tj::logLine(std::string("clProfiles::mSaveData -> Exception: ") + e.what());
        return false;
    }
}

void clProfileManager::mSetTutorial(bool aEnabled) { pData.pTutorial = aEnabled; }

bool clProfileManager::mGetTutorial() const { return pData.pTutorial; }

void clProfileManager::mSetScore(int aValue) {
    if (aValue > pData.pProperties.pScore) pData.pProperties.pScore = aValue;
}

int clProfileManager::mGetScore() const { return pData.pProperties.pScore; }

bool clProfileManager::mGetRate() {
    clProfileManagerDefs::stRate& rate = pData.pRate;
    if (!rate.pEnabled || !rate.pActive) return false;
    ++rate.pCount;
    mSaveData();
    if (rate.pCount == cRATE_AT_RUN_A || rate.pCount == cRATE_AT_RUN_B) {
        rate.pActive = false;  // once per run at most
        return true;
    }
    if (rate.pCount > cRATE_AT_RUN_B) {
        rate.pEnabled = false;
        mSaveData();
    }
    return false;
}

void clProfileManager::mSetRate(int aAction) {
    if (aAction == 1) {
        pData.pRate.pEnabled = false;
        pData.pRate.pReview = true;
    } else if (aAction == 2) {
        pData.pRate.pEnabled = false;
    }
    mSaveData();
}

bool clProfileManager::mGetRateReview() const { return pData.pRate.pReview; }

void clProfileManager::mSetNoAds() { pData.pStore.pNoAds = true; }

bool clProfileManager::mGetNoAds() const { return pData.pStore.pNoAds; }
