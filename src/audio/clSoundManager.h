#pragma once
// The game's music and sound effects. A scene script on the manager object
// made from "Managers/SoundManager", whose audio sources form a fixed pool:
// slot 0 plays the music, slots 1 and up play effects. Callers address
// sounds by their position in the loaded lists (the ids of clGameDefs), by
// clip name, or by the id a play answered.
//
// The two switches (music on, sound on) gate new plays only and are kept in
// "sound.dat" in the save folder; the master volumes are not kept.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "audio/clSoundManagerDefs.h"
#include "platform/Audio.h"
#include "platform/Script.h"

class clSoundManager : public tj::Script {
public:
    // One pool slot.
    struct stAudioSource {
        // Id of the sound in the slot: -1 when made or after a single stop,
        // 0 after a stop-all or reset; real ids start at 1.
        int32_t pID = -1;
        // Paused by a pause operation, to be resumed by the matching resume.
        bool pPaused = false;
        tj::AudioSource* pSource = nullptr;  // a component of this object
    };

    static constexpr int cLOAD_AUDIO_STEP_COUNT = 3;

    int32_t pSoundID = 0;  // the last id issued
    std::string pFilePath;
    clSoundManagerDefs::stCapabilities pCapabilities{false, 1.0f};
    std::vector<stAudioSource> pAudio;
    std::vector<tj::AudioClipRef> pMusicList;
    std::vector<tj::AudioClipRef> pSoundList;
    int32_t pLoadStep = 0;

    void onCreate() override;

    // Loading and the file.
    bool mLoadAudio();
    void mInitiate();
    bool mLoadData();
    bool mSaveData();

    // Music: always the music slot.
    void mPlayMusic(int aIdx, bool aLoop, int aTimeSamples);
    void mPlayMusic(const std::string& aName, bool aLoop, int aTimeSamples);
    void mStopMusic();
    void mStopMusic(const std::string& aName);
    void mPauseMusic(const std::string& aName, bool aPause);
    void mPauseMusic(bool aPause);
    void mSetMusicVolume(float aVolume);
    void mSetMusicVolume(int aIdx, float aVolume);
    float mGetMusicVolume() const;

    // Sounds: the sound slots.
    int mPlaySound(int aIdx, bool aLoop, float aDelay, float aVolume);
    void mPlaySound(int aIdx);
    void mPlaySound(int aIdx, bool aLoop);
    void mPlaySound(int aIdx, float aDelay);
    // aVolume is a percentage of the sound master volume.
    void mPlaySound(int aIdx, float aDelay, float aVolume);
    void mPlaySound(const std::string& aName);
    void mPlaySound(int aIdx, bool aLoop, int& aSoundID);
    void mStopSound();
    // aSoundID < 0: the first slot playing aName; otherwise the slot holding
    // that id, whatever its clip.
    void mStopSound(const std::string& aName, int aSoundID);
    void mStopSound(int aIdx);
    void mStopSound(int aIdx, int aSoundID);
    void mPauseSound(bool aPause);
    void mPause(bool aPause);
    void mReset();
    void mSetSoundVolume(float aVolume);
    void mSetSoundVolume(int aIdx, float aVolume);
    bool mIsSoundPlaying(int aIdx) const;
    bool mIsSoundPlaying(int aIdx, int aSoundID) const;
    // Lowers the volume by aAmount every aFrequency seconds of game time and
    // stops the slot at 0: the music slot for aIdx 0, else every sound slot
    // holding sound aIdx.
    void mSoundFader(int aIdx, float aFrequency, float aAmount);
    int mGetMusicIndexByName(const std::string& aName) const;
    int mGetSoundIndexByName(const std::string& aName) const;

    // Switches.
    void mSetCapabilities(bool aCanPlayMusic, bool aCanPlaySound, bool aSaveData);
    void mSetMusicCapabilities(bool aSaveData);
    void mSetMusicCapabilities(bool aCanPlayMusic, bool aSaveData);
    bool mGetMusicCapabilities() const;
    void mSetSoundCapabilities(bool aSaveData);
    void mSetSoundCapabilities(bool aCanPlaySound, bool aSaveData);
    bool mGetSoundCapabilities() const;

private:
    static constexpr size_t cMUSIC_SLOT = 0;
    static constexpr size_t cFIRST_SOUND_SLOT = 1;

    static bool mHasClip(const stAudioSource& aSlot);
    static bool mClipNamed(const stAudioSource& aSlot, const std::string& aName);
    static void mClearClip(stAudioSource& aSlot);
    static void mApplyVolume(stAudioSource& aSlot, float aVolume);
    static void mPauseSlot(stAudioSource& aSlot, bool aPause);
    // The name of sound aIdx, or null for an index outside the list.
    const std::string* mSoundName(int aIdx) const;
    tj::Routine mFadeStep(size_t aSlot, float aFrequency, float aAmount);
};
