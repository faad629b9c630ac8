/*
 * Keeps the player's profile in memory, filled at creation from its data file, or written out with
 * the defaults when there is none. The setters for the tutorial, score and ads change memory only
 * and need a later mSaveData to last, while the rating methods save by themselves.
 */
#include "persistence/clProfileManager.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "persistence/clRecordFile.h"
#include "platform/BinaryStream.h"
#include "platform/Files.h"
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
    // The order of fields must match mSaveData. The version is read and written back but selects
    // no other layout.
    return clRecordFile::mLoad(pFilePath, "clProfileManager::mLoadData", [this](tj::BinaryReader& aReader) {
        pData.pVersion = aReader.readInt32();
        pData.pTutorial = aReader.readBool();
        pData.pProperties.pScore = aReader.readInt32();
        pData.pRate.pEnabled = aReader.readBool();
        pData.pRate.pReview = aReader.readBool();
        pData.pRate.pCount = aReader.readInt32();
        pData.pStore.pNoAds = aReader.readBool();
    });
}

bool clProfileManager::mSaveData() {
    // The failure line names the class as the game has always logged it.
    return clRecordFile::mSave(pFilePath, "clProfiles::mSaveData", [this](tj::BinaryWriter& aWriter) {
        aWriter.writeInt32(pData.pVersion);
        aWriter.writeBool(pData.pTutorial);
        aWriter.writeInt32(pData.pProperties.pScore);
        aWriter.writeBool(pData.pRate.pEnabled);
        aWriter.writeBool(pData.pRate.pReview);
        aWriter.writeInt32(pData.pRate.pCount);
        aWriter.writeBool(pData.pStore.pNoAds);
    });
}

void clProfileManager::mSetTutorial(bool aEnabled) { pData.pTutorial = aEnabled; }

bool clProfileManager::mGetTutorial() const { return pData.pTutorial; }

void clProfileManager::mSetScore(int aValue) {
    // Keeps the highest score: after 40, a 25 is ignored.
    if (aValue > pData.pProperties.pScore) pData.pProperties.pScore = aValue;
}

int clProfileManager::mGetScore() const { return pData.pProperties.pScore; }

// Each call that passes the first check counts once and saves, so the count carries over to later
// runs. It returns true only when the count lands exactly on one of the two marks. pActive is not
// in the file.
bool clProfileManager::mGetRate() {
    clProfileManagerDefs::stRate& rate = pData.pRate;
    if (!rate.pEnabled || !rate.pActive) return false;
    if (rate.pCount < std::numeric_limits<int32_t>::max()) ++rate.pCount;  // stops at the top
    mSaveData();
    if (rate.pCount == cRATE_AT_RUN_A || rate.pCount == cRATE_AT_RUN_B) {
        rate.pActive = false;  // once per run at most
        return true;
    }
    if (rate.pCount > cRATE_AT_RUN_B) {
        rate.pEnabled = false;
        // The save above still held the old pEnabled, so this one is needed to keep it off.
        mSaveData();
    }
    return false;
}

// 1 ends the asking and notes a review, 2 only ends it; other values leave both flags, so a later
// mark can still return true.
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
