/*
 * Plays music and sounds through the AudioSource components that onCreate collects into slots.
 * cMUSIC_SLOT carries the music, and the slots from cFIRST_SOUND_SLOT on carry the sounds.
 * Stopping, pausing and fading go by the clip a slot holds, so a slot without one is passed over.
 * mLoadAudio has to be called until it answers true before clips can be found by index or name.
 * The two switches are kept in a file and checked when a play is asked for, and a change to a
 * source's clip, loop or volume is followed by sync().
 */
#include "audio/clSoundManager.h"

#include <algorithm>

#include "persistence/clRecordFile.h"
#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "util/clAuxFunctions.h"

void clSoundManager::onCreate() {
    // The pool is whatever sources the template attached, in their order.
    pAudio.clear();
    // A source's place among the components fixes its slot number, so reordering them changes
    // which one plays the music. The id -1 means no sound has used the slot yet.
    for (const auto& component : object().components())
        if (auto* source = dynamic_cast<tj::AudioSource*>(component.get())) pAudio.push_back({-1, false, source});
    // Set here because mInitiate, the last loading step, reads or writes this path.
    pFilePath = clAuxFunctions::mGetApplicationSavePath() + clSoundManagerDefs::cSOUND_DATA_FILENAME;
    // A new installation stays silent until the player turns the switches on.
    pCapabilities = clSoundManagerDefs::stCapabilities(false, 1.0f);
}

// --- loading and the file ---------------------------------------------------

bool clSoundManager::mLoadAudio() {
    // One step a call, so a caller can spread the loading over several frames. Calls after the
    // last step do no work and answer true.
    switch (pLoadStep) {
        case 0: pMusicList = tj::world().resources().loadAllAudio("Musics"); break;
        case 1: pSoundList = tj::world().resources().loadAllAudio("Sounds"); break;
        case 2: mInitiate(); break;
        default: return true;
    }
    ++pLoadStep;
    return pLoadStep >= cLOAD_AUDIO_STEP_COUNT;
}

// Without a file the defaults from onCreate are written out, so that a later start finds one to
// read.
void clSoundManager::mInitiate() {
    if (tj::Files::exists(pFilePath))
        mLoadData();
    else
        mSaveData();
}

// Reads music first, then sound, the order in which mSaveData writes them; change the two
// together.
bool clSoundManager::mLoadData() {
    return clRecordFile::mLoad(pFilePath, "clSoundManager::mLoadData", [this](tj::BinaryReader& aReader) {
        pCapabilities.pMusic.pCanPlay = aReader.readBool();
        pCapabilities.pSound.pCanPlay = aReader.readBool();
    });
}

// Only the two switches are stored. The volumes are not, and start again from the defaults of
// onCreate.
bool clSoundManager::mSaveData() {
    return clRecordFile::mSave(pFilePath, "clSoundManager::mSaveData", [this](tj::BinaryWriter& aWriter) {
        aWriter.writeBool(pCapabilities.pMusic.pCanPlay);
        aWriter.writeBool(pCapabilities.pSound.pCanPlay);
    });
}

// --- slot helpers -----------------------------------------------------------

bool clSoundManager::mHasClip(const stAudioSource& aSlot) { return aSlot.pSource && aSlot.pSource->clip; }

bool clSoundManager::mClipNamed(const stAudioSource& aSlot, const std::string& aName) {
    return mHasClip(aSlot) && aSlot.pSource->clip->name == aName;
}

// The slot must have a source; callers make sure of it first, most of them through mHasClip.
void clSoundManager::mClearClip(stAudioSource& aSlot) {
    aSlot.pSource->clip = nullptr;
    aSlot.pSource->sync();
}

// Changes only the source, not the volume kept in pCapabilities. A slot without a source is
// skipped.
void clSoundManager::mApplyVolume(stAudioSource& aSlot, float aVolume) {
    if (!aSlot.pSource) return;
    aSlot.pSource->volume = std::clamp(aVolume, 0.0f, 1.0f);
    aSlot.pSource->sync();
}

// pPaused records that the source was playing when the pause came. Only such a slot is resumed, so
// lifting a pause does not start a source that had already gone quiet. A second pause in a row
// changes nothing.
void clSoundManager::mPauseSlot(stAudioSource& aSlot, bool aPause) {
    if (aPause) {
        if (aSlot.pSource->isPlaying()) {
            aSlot.pPaused = true;
            aSlot.pSource->pause();
        }
    } else if (aSlot.pPaused) {
        aSlot.pPaused = false;
        aSlot.pSource->unPause();
    }
}

// Null for an index out of range or an empty list entry. The pointer leads into the clip itself,
// so it must not outlive the clip.
const std::string* clSoundManager::mSoundName(int aIdx) const {
    if (aIdx < 0 || aIdx >= static_cast<int>(pSoundList.size()) || !pSoundList[static_cast<size_t>(aIdx)]) return nullptr;
    return &pSoundList[static_cast<size_t>(aIdx)]->name;
}

// --- music ------------------------------------------------------------------

void clSoundManager::mPlayMusic(int aIdx, bool aLoop, int aTimeSamples) {
    // The -1 of a failed name lookup ends here too, so an unknown name plays nothing.
    if (aIdx < 0 || !pCapabilities.pMusic.pCanPlay || aIdx >= static_cast<int>(pMusicList.size())) return;
    // Guards the slot access below when the object has too few sources.
    if (pAudio.size() <= cMUSIC_SLOT || !pAudio[cMUSIC_SLOT].pSource) return;
    stAudioSource& slot = pAudio[cMUSIC_SLOT];
    tj::AudioSource& source = *slot.pSource;
    if (source.clip && source.isPlaying()) {
        source.stop();
        mClearClip(slot);
    }
    slot.pPaused = false;
    source.stop();  // a paused source would keep its old position
    source.clip = pMusicList[static_cast<size_t>(aIdx)];
    source.loop = aLoop;
    source.volume = std::clamp(pCapabilities.pMusic.pVolume, 0.0f, 1.0f);
    // The clip, loop and volume have to reach the source before the position is set and the play
    // begins, since the position belongs to the new clip.
    source.sync();
    source.setTimeSamples(aTimeSamples);
    source.play();
}

void clSoundManager::mPlayMusic(const std::string& aName, bool aLoop, int aTimeSamples) {
    mPlayMusic(mGetMusicIndexByName(aName), aLoop, aTimeSamples);
}

void clSoundManager::mStopMusic() {
    if (pAudio.size() <= cMUSIC_SLOT || !mHasClip(pAudio[cMUSIC_SLOT])) return;
    pAudio[cMUSIC_SLOT].pSource->stop();
    mClearClip(pAudio[cMUSIC_SLOT]);
}

void clSoundManager::mStopMusic(const std::string& aName) {
    // Lets a caller stop its own tune without cutting off another that has since taken its place.
    if (pAudio.size() <= cMUSIC_SLOT || !mClipNamed(pAudio[cMUSIC_SLOT], aName)) return;
    mStopMusic();
}

void clSoundManager::mPauseMusic(const std::string& aName, bool aPause) {
    if (pAudio.size() <= cMUSIC_SLOT || !mClipNamed(pAudio[cMUSIC_SLOT], aName)) return;
    mPauseSlot(pAudio[cMUSIC_SLOT], aPause);
}

void clSoundManager::mPauseMusic(bool aPause) {
    if (pAudio.size() <= cMUSIC_SLOT || !mHasClip(pAudio[cMUSIC_SLOT])) return;
    // A copy: the name must not hang on the clip it names.
    const std::string name = pAudio[cMUSIC_SLOT].pSource->clip->name;
    // Goes through the overload by name, which matches at once as the name was just read from the
    // slot.
    mPauseMusic(name, aPause);
}

void clSoundManager::mSetMusicVolume(float aVolume) {
    pCapabilities.pMusic.pVolume = aVolume;
    if (pAudio.size() > cMUSIC_SLOT) mApplyVolume(pAudio[cMUSIC_SLOT], aVolume);
}

// aIdx counts slots in pAudio, not entries of the music list, and the kept music volume stays as
// it was.
void clSoundManager::mSetMusicVolume(int aIdx, float aVolume) {
    if (aIdx < 0 || aIdx >= static_cast<int>(pAudio.size())) return;
    mApplyVolume(pAudio[static_cast<size_t>(aIdx)], aVolume);
}

// The source's present volume, which a fade may have lowered below the kept setting; 0 when no
// music is loaded in the slot.
float clSoundManager::mGetMusicVolume() const {
    if (pAudio.size() <= cMUSIC_SLOT || !mHasClip(pAudio[cMUSIC_SLOT])) return 0.0f;
    return pAudio[cMUSIC_SLOT].pSource->volume;
}

// --- sounds -----------------------------------------------------------------

int clSoundManager::mPlaySound(int aIdx, bool aLoop, float aDelay, float aVolume) {
    // -1 tells the caller that no sound was started: a bad index, or sounds switched off.
    if (aIdx < 0 || !pCapabilities.pSound.pCanPlay || aIdx >= static_cast<int>(pSoundList.size())) return -1;
    // A paused slot counts as free: its sound is given up for the new one.
    stAudioSource* free = nullptr;
    // Takes the first slot that is not playing. With the first sound slot busy and the second
    // quiet, the second is used.
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size() && !free; ++i)
        if (pAudio[i].pSource && !pAudio[i].pSource->isPlaying()) free = &pAudio[i];
    // When all slots are busy the new sound is dropped; none that is playing is cut off for it.
    if (!free) {
        tj::logLine("SoundManager: Need More AudioSource!!!");
        return -1;
    }
    tj::AudioSource& source = *free->pSource;
    // The id counts up with each play, so an id kept from an earlier sound does not match a later
    // one in the same slot.
    free->pID = ++pSoundID;
    free->pPaused = false;
    source.stop();  // the new sound starts at its beginning
    source.clip = pSoundList[static_cast<size_t>(aIdx)];
    source.loop = aLoop;
    source.volume = std::clamp(aVolume, 0.0f, 1.0f);
    source.sync();
    if (aDelay > 0.0f)
        source.playDelayed(aDelay);
    else
        source.play();
    return free->pID;
}

void clSoundManager::mPlaySound(int aIdx) { mPlaySound(aIdx, false, 0.0f, pCapabilities.pSound.pVolume); }

void clSoundManager::mPlaySound(int aIdx, bool aLoop) { mPlaySound(aIdx, aLoop, 0.0f, pCapabilities.pSound.pVolume); }

// The type of the second argument picks the overload: a float is a delay in seconds, a bool the
// loop flag.
void clSoundManager::mPlaySound(int aIdx, float aDelay) {
    mPlaySound(aIdx, false, aDelay, pCapabilities.pSound.pVolume);
}

void clSoundManager::mPlaySound(int aIdx, float aDelay, float aVolume) {
    float volume = 0.0f;
    // aVolume is a percentage of the kept sound volume: 50 with a kept volume of 0.8 gives 50 *
    // 0.8 / 100 = 0.4. Above 100 counts as 100; zero or less plays at volume 0.
    if (aVolume > 0.0f) volume = std::min(aVolume, 100.0f) * pCapabilities.pSound.pVolume / 100.0f;
    mPlaySound(aIdx, false, aDelay, volume);
}

void clSoundManager::mPlaySound(const std::string& aName) {
    mPlaySound(mGetSoundIndexByName(aName), false, 0.0f, pCapabilities.pSound.pVolume);
}

void clSoundManager::mPlaySound(int aIdx, bool aLoop, int& aSoundID) {
    // Holds -1 when nothing was started. Passed on to mStopSound, a negative id means a search by
    // name.
    aSoundID = mPlaySound(aIdx, aLoop, 0.0f, pCapabilities.pSound.pVolume);
}

void clSoundManager::mStopSound() {
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i) {
        stAudioSource& slot = pAudio[i];
        if (!mHasClip(slot)) continue;
        slot.pSource->stop();
        slot.pID = 0;
        slot.pPaused = false;
        mClearClip(slot);
    }
}

// With a negative id the first slot holding a clip of that name is stopped. Otherwise the id alone
// decides and the name is not compared. At most one slot is stopped, even when several play the
// same clip.
void clSoundManager::mStopSound(const std::string& aName, int aSoundID) {
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i) {
        stAudioSource& slot = pAudio[i];
        const bool match = aSoundID < 0 ? mClipNamed(slot, aName) : mHasClip(slot) && slot.pID == aSoundID;
        if (!match) continue;
        slot.pID = -1;
        slot.pSource->stop();
        mClearClip(slot);
        return;
    }
}

void clSoundManager::mStopSound(int aIdx) { mStopSound(aIdx, -1); }

void clSoundManager::mStopSound(int aIdx, int aSoundID) {
    // An index without a clip does nothing, whatever the id.
    if (const std::string* name = mSoundName(aIdx)) mStopSound(*name, aSoundID);
}

void clSoundManager::mPauseSound(bool aPause) {
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i)
        if (mHasClip(pAudio[i])) mPauseSlot(pAudio[i], aPause);
}

void clSoundManager::mPause(bool aPause) {
    mPauseMusic(aPause);
    mPauseSound(aPause);
}

// Empties the music slot and the sound slots; the switches and the kept volumes stay.
void clSoundManager::mReset() {
    if (pAudio.size() > cMUSIC_SLOT && mHasClip(pAudio[cMUSIC_SLOT])) {
        stAudioSource& slot = pAudio[cMUSIC_SLOT];
        slot.pSource->stop();
        slot.pID = 0;
        slot.pPaused = false;
        mClearClip(slot);
    }
    mStopSound();
}

// Reaches the slots that are quiet as well as those playing, and overrides a volume set for one
// sound alone.
void clSoundManager::mSetSoundVolume(float aVolume) {
    pCapabilities.pSound.pVolume = aVolume;
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i) mApplyVolume(pAudio[i], aVolume);
}

void clSoundManager::mSetSoundVolume(int aIdx, float aVolume) {
    // One sound may be turned down below the others, never above them.
    if (aVolume > pCapabilities.pSound.pVolume) return;
    // Slots know their clip but not its list index, so the match goes by name, and each copy of
    // the sound is changed.
    const std::string* name = mSoundName(aIdx);
    if (!name) return;
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i)
        if (mClipNamed(pAudio[i], *name)) mApplyVolume(pAudio[i], aVolume);
}

bool clSoundManager::mIsSoundPlaying(int aIdx) const {
    const std::string* name = mSoundName(aIdx);
    if (!name) return false;
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i)
        if (mClipNamed(pAudio[i], *name)) return pAudio[i].pSource->isPlaying();
    return false;
}

// Both name and id must match, so once the slot has been given to another sound the answer is
// false.
bool clSoundManager::mIsSoundPlaying(int aIdx, int aSoundID) const {
    const std::string* name = mSoundName(aIdx);
    if (!name) return false;
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i)
        if (mClipNamed(pAudio[i], *name) && pAudio[i].pID == aSoundID) return pAudio[i].pSource->isPlaying();
    return false;
}

// Index 0 stands for the music slot; any other index is looked up in the sound list, and each slot
// holding that clip gets a fade of its own. aFrequency is the seconds between steps, aAmount the
// volume taken off at each.
void clSoundManager::mSoundFader(int aIdx, float aFrequency, float aAmount) {
    if (aIdx == 0) {
        if (pAudio.size() > cMUSIC_SLOT && mHasClip(pAudio[cMUSIC_SLOT]))
            startRoutine(mFadeStep(cMUSIC_SLOT, aFrequency, aAmount));
        return;
    }
    const std::string* name = mSoundName(aIdx);
    if (!name) return;
    for (size_t i = cFIRST_SOUND_SLOT; i < pAudio.size(); ++i)
        if (mClipNamed(pAudio[i], *name)) startRoutine(mFadeStep(i, aFrequency, aAmount));
}

// Game time: a fade stands still while the game is paused, like the sound
// it fades.
tj::Routine clSoundManager::mFadeStep(size_t aSlot, float aFrequency, float aAmount) {
    co_await tj::WaitForSeconds{aFrequency};
    // Looked up again after the wait, as the clip may have been stopped meanwhile; the fade then
    // ends here.
    stAudioSource& slot = pAudio[aSlot];
    if (!mHasClip(slot)) co_return;
    mApplyVolume(slot, slot.pSource->volume - aAmount);
    // mApplyVolume clamps at 0, so the last step lands exactly there. From 0.5 with steps of 0.2
    // the volume goes 0.3, 0.1, 0, and the third step stops the source. aAmount must be above zero
    // for the fade to end.
    if (slot.pSource->volume > 0.0f) {
        // The next step is a routine of its own.
        startRoutine(mFadeStep(aSlot, aFrequency, aAmount));
    } else {
        slot.pSource->stop();
        mClearClip(slot);
    }
}

// The first clip with the name wins, and empty entries are skipped. The -1 for no match can be
// passed straight to mPlayMusic, which ignores it.
int clSoundManager::mGetMusicIndexByName(const std::string& aName) const {
    for (size_t i = 0; i < pMusicList.size(); ++i)
        if (pMusicList[i] && pMusicList[i]->name == aName) return static_cast<int>(i);
    return -1;
}

int clSoundManager::mGetSoundIndexByName(const std::string& aName) const {
    for (size_t i = 0; i < pSoundList.size(); ++i)
        if (pSoundList[i] && pSoundList[i]->name == aName) return static_cast<int>(i);
    return -1;
}

// --- switches ---------------------------------------------------------------
// A switch only gates new plays; the options screen stops and starts what it
// needs itself.

void clSoundManager::mSetCapabilities(bool aCanPlayMusic, bool aCanPlaySound, bool aSaveData) {
    pCapabilities.pMusic.pCanPlay = aCanPlayMusic;
    pCapabilities.pSound.pCanPlay = aCanPlaySound;
    if (aSaveData) mSaveData();
}

// The one argument is the save flag, not the new state: mSetMusicCapabilities(true) flips the
// switch and writes the file.
void clSoundManager::mSetMusicCapabilities(bool aSaveData) {
    mSetMusicCapabilities(!pCapabilities.pMusic.pCanPlay, aSaveData);
}

void clSoundManager::mSetMusicCapabilities(bool aCanPlayMusic, bool aSaveData) {
    pCapabilities.pMusic.pCanPlay = aCanPlayMusic;
    if (aSaveData) mSaveData();
}

bool clSoundManager::mGetMusicCapabilities() const { return pCapabilities.pMusic.pCanPlay; }

// Flips the sound switch in the same way, with the argument again saying only whether to save.
void clSoundManager::mSetSoundCapabilities(bool aSaveData) {
    mSetSoundCapabilities(!pCapabilities.pSound.pCanPlay, aSaveData);
}

void clSoundManager::mSetSoundCapabilities(bool aCanPlaySound, bool aSaveData) {
    pCapabilities.pSound.pCanPlay = aCanPlaySound;
    if (aSaveData) mSaveData();
}

bool clSoundManager::mGetSoundCapabilities() const { return pCapabilities.pSound.pCanPlay; }
