/*
 * Runs clSoundManager in a test world, with generated tones as its clips and a temporary folder
 * for its file. The fixture writes the assets first; make() then creates a manager and a
 * LoadDriver that polls its loading once per frame, and ready() also finishes the loading and
 * switches music and sound on. Slot 0 of the manager's pool holds the music and the slots after it
 * hold sounds, which the helpers rely on throughout. Stepping the world drives loading and fades,
 * while mix() is what the tests use to make a clip run to its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "audio/clSoundManager.h"
#include "core/clGameRefs.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string kPoolFull = "SoundManager: Need More AudioSource!!!";
const std::string kLoadFailure = "clSoundManager::mLoadData -> Exception: ";
const std::string kSaveFailure = "clSoundManager::mSaveData -> Exception: ";

// A quiet 16-bit mono tone of `frames` frames at 48 kHz, faded at both ends.
Bytes wav(int frames) {
    Bytes b;
    // WAV numbers are little-endian: 48000 is 0xBB80 and goes out as 80 BB 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
    };
    // Two bytes per mono 16-bit frame, so 4800 frames give 9600 data bytes. The RIFF size adds the
    // 36 header bytes that follow it: 4 for WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // header, 9636 in all.
    const uint32_t data = static_cast<uint32_t>(frames) * 2;
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(48000);
    u32(48000 * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (int i = 0; i < frames; ++i) {
        // Rises from 0 to 1 over the first 240 frames (5 ms) and falls the same way at the end, so
        // the first and last samples are silent.
        const double edge = std::min(1.0, std::min(i, frames - 1 - i) / 240.0);
        const double s = 0.2 * edge * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 48000.0);
        // The cast goes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined.
        u16(static_cast<uint16_t>(static_cast<int16_t>(s * 32767.0)));
    }
    return b;
}

// Short effects end within a tenth of a second; the long ones outlast any
// test's frames.
constexpr int kShort = 4800;
constexpr int kLong = 48000 * 3;

// The path is relative to the asset folder and has no extension; SetUp appends ".wav".
struct ClipFile {
    const char* path;
    int frames;
};
// Named so that the resource order gives sound i at position i.
const ClipFile kClips[] = {{"Musics/m00_theme", kLong}, {"Musics/m01_other", kLong}, {"Sounds/s00_tap", kShort},
                           {"Sounds/s01_on", kLong},    {"Sounds/s02_off", kLong},   {"Sounds/s03_fanfare", kLong}};

// Asks the manager for one loading step per frame, as the boot loader does,
// and keeps the answers.
struct LoadDriver : tj::Script {
    // Null stops the polling; ready() clears it once loading is done.
    clSoundManager* manager = nullptr;
    std::vector<bool> answers;
    void onUpdate() override {
        if (manager) answers.push_back(manager->mLoadAudio());
    }
};

// One save folder and one asset folder per test.
class SoundManager : public ::testing::Test {
protected:
    tjtest::TempDir tmp;  // outlives the world, which may still save
    tjtest::TestWorld t;
    fs::path dir;
    std::string file;  // the manager's "sound.dat"
    // Not owned: the world owns the manager. A test that does not call make() has to set this
    // before it uses the helpers below.
    clSoundManager* sm = nullptr;
    LoadDriver* driver = nullptr;

    void SetUp() override {
        dir = tmp.path();
        fs::create_directories(dir / "save");
        for (const ClipFile& c : kClips) {
            const fs::path p = dir / "assets" / (std::string(c.path) + ".wav");
            fs::create_directories(p.parent_path());
            ASSERT_TRUE(tj::Files::writeAllBytes(p.string(), wav(c.frames)));
        }
        // Both paths are set before a manager exists, so its first load already looks in the
        // temporary folder.
        t.world.application().persistentDataPath = (dir / "save").string();
        t.world.resources().setAssetRoot((dir / "assets").string() + "/");
        file = (dir / "save" / "sound.dat").string();
    }

    // The manager from its template, not yet loaded; the previous one goes,
    // with its mixer voices.
    clSoundManager& make() {
        // Both objects go together because the driver holds a raw pointer to the manager. The step
        // runs a frame before the replacement is created.
        if (sm) {
            t.world.destroy(&sm->object());
            t.world.destroy(&driver->object());
            t.step(1);
        }
        const tj::Template* tpl = t.world.resources().load("Managers/SoundManager");
        EXPECT_NE(tpl, nullptr);
        sm = t.world.resources().instantiate(*tpl).getComponent<clSoundManager>();
        EXPECT_NE(sm, nullptr);
        driver = &t.world.createObject("Loader").addComponent<LoadDriver>();
        driver->manager = sm;
        return *sm;
    }
    // Made, loaded over three frames, both switches on.
    clSoundManager& ready() {
        make();
        // One loading step per frame: the music list, the sound list, then the switches from the
        // file. Fewer frames would leave the manager partly loaded, and a later load of the file
        // would overwrite the switches set below.
        t.step(3);
        driver->manager = nullptr;
        sm->mSetCapabilities(true, true, false);
        return *sm;
    }

    tj::AudioSource& source(size_t slot) { return *sm->pAudio.at(slot).pSource; }
    // The slot that holds sound id `id`, or 0 when none does.
    size_t slotOf(int id) const {
        // The clip is checked as well as the id, since a stopped slot can keep an id of 0 or -1. A
        // sound that has ended is still found while its clip is in place.
        for (size_t i = 1; i < sm->pAudio.size(); ++i)
            if (sm->pAudio[i].pID == id && sm->pAudio[i].pSource->clip) return i;
        // 0 is also the music slot's index, so passing this result straight to source() would look
        // at the music.
        return 0;
    }
    int playingSounds() const {
        int n = 0;
        for (size_t i = 1; i < sm->pAudio.size(); ++i) n += sm->pAudio[i].pSource->isPlaying() ? 1 : 0;
        return n;
    }
    // Advances the mixer by `frames` audio frames.
    void mix(int frames) {
        // The mixer writes two floats per frame, left and right.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        t.world.audio().mix(out.data(), frames);
    }
    // A missing file reads as the single byte 0xEE, which no test expects, so it cannot be
    // mistaken for an empty file.
    Bytes fileBytes() const { return tj::Files::readAllBytes(file).value_or(Bytes{0xEE}); }
    size_t linesStartingWith(const std::string& prefix) const {
        size_t n = 0;
        // Searching backwards from position 0 can only match at the start of the line.
        for (const auto& line : t.lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// --- start-up and the file --------------------------------------------------

TEST_F(SoundManager, StartSceneCreatesItAndANewInstallationStaysSilent) {
    ASSERT_TRUE(t.world.loadScene("Start"));
    t.step(80);  // the boot loader makes the managers after its 1 s reveal
    clSoundManager* manager = clGameRefs::pSoundManager.get();
    ASSERT_NE(manager, nullptr);
    // make() is not used here, so the helpers need the pointer set by hand.
    sm = manager;
    EXPECT_EQ(manager->object().name(), "SoundManager");
    EXPECT_TRUE(clGameRefs::pProfileManager);
    // The first byte is the music switch and the second the sound switch, both off.
    EXPECT_EQ(fileBytes(), (Bytes{0x00, 0x00}));

    // One music slot and the sound slots, fresh.
    ASSERT_GE(manager->pAudio.size(), 2u);
    for (const auto& slot : manager->pAudio) {
        EXPECT_EQ(slot.pID, -1);
        EXPECT_FALSE(slot.pPaused);
    }
    EXPECT_EQ(manager->pMusicList.size(), 2u);
    EXPECT_EQ(manager->pSoundList.size(), 4u);

    EXPECT_EQ(manager->mPlaySound(0, false, 0.0f, 1.0f), -1);
    manager->mPlayMusic(0, true, 0);
    EXPECT_EQ(source(0).clip, nullptr);
    EXPECT_EQ(playingSounds(), 0);
    // A refused play uses up no id, so the counter has not moved.
    EXPECT_EQ(manager->pSoundID, 0);
    EXPECT_EQ(linesStartingWith("SoundManager"), 0u);
}

TEST_F(SoundManager, LoadAudioTakesOneStepPerCall) {
    make();
    t.step(1);
    EXPECT_EQ(sm->pMusicList.size(), 2u);
    EXPECT_TRUE(sm->pSoundList.empty());
    t.step(1);
    ASSERT_EQ(sm->pSoundList.size(), 4u);
    EXPECT_EQ(sm->pSoundList[3]->name, "s03_fanfare");
    EXPECT_EQ(sm->mGetSoundIndexByName("s02_off"), 2);
    // Names are compared with their case.
    EXPECT_EQ(sm->mGetSoundIndexByName("S02_off"), -1);
    EXPECT_EQ(sm->mGetMusicIndexByName("m01_other"), 1);
    EXPECT_FALSE(tj::Files::exists(file));
    t.step(3);
    // The third call completes the loading, and later calls keep answering true without moving
    // pLoadStep past 3.
    EXPECT_EQ(driver->answers, (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(sm->pLoadStep, 3);
    EXPECT_EQ(fileBytes(), (Bytes{0x00, 0x00}));
}

TEST_F(SoundManager, ReadsAnExistingFileAndNeverRewritesIt) {
    struct Case {
        Bytes file;
        bool music, sound, loaded;
    };
    const Case cases[] = {
        {{0x01, 0x00}, true, false, true},
        {{0x00, 0x01}, false, true, true},
        {{0x02, 0x01, 0xFF, 0x07}, true, true, true},  // any non-zero is on; the rest is ignored
        {{0x01}, true, false, false},                   // short: the first switch is kept
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        ASSERT_TRUE(tj::Files::writeAllBytes(file, c.file));
        t.world.log().clear();
        // Each case needs a fresh manager, as a failed load keeps the switches it had: the empty
        // file expects both off although the case before it turned music on.
        make();
        t.step(3);
        EXPECT_EQ(sm->mGetMusicCapabilities(), c.music);
        EXPECT_EQ(sm->mGetSoundCapabilities(), c.sound);
        EXPECT_EQ(fileBytes(), c.file);
        // The message must appear exactly when the load fails, hence the comparison with the
        // negated flag. The log was cleared above so that an earlier case's failure does not
        // count.
        EXPECT_EQ(t.logged(kLoadFailure + "Could not read file \"" + file + "\": Unable to read beyond the end of the stream."),
                  !c.loaded);
        EXPECT_EQ(sm->mLoadData(), c.loaded);
    }
    // A save writes a bool read as 2 back as 1.
    ASSERT_TRUE(tj::Files::writeAllBytes(file, Bytes{0x02, 0x00}));
    ASSERT_TRUE(sm->mLoadData());
    EXPECT_TRUE(sm->mSaveData());
    EXPECT_EQ(fileBytes(), (Bytes{0x01, 0x00}));
}

TEST_F(SoundManager, SwitchesSaveOnlyWhenAskedAndAFailedSaveKeepsThem) {
    ready();  // switched on without saving
    EXPECT_EQ(fileBytes(), (Bytes{0x00, 0x00}));
    // With one argument, the bool says whether to save and the switch simply flips. With two, the
    // first is the new state and the second says whether to save.
    sm->mSetMusicCapabilities(true);  // flips music off, saves
    EXPECT_EQ(fileBytes(), (Bytes{0x00, 0x01}));
    sm->mSetSoundCapabilities(false, false);
    // Sound is now off in memory while the file still says on, which is what lets the next call
    // show a flip.
    EXPECT_EQ(fileBytes(), (Bytes{0x00, 0x01}));
    sm->mSetSoundCapabilities(true);  // flips sound back on: it was off
    EXPECT_EQ(fileBytes(), (Bytes{0x00, 0x01}));
    sm->mSetMusicCapabilities(true, true);
    EXPECT_EQ(fileBytes(), (Bytes{0x01, 0x01}));

    // A save folder that cannot exist (its parent is a file).
    ASSERT_TRUE(tj::Files::writeAllBytes((dir / "plain").string(), Bytes{1}));
    // Only the manager's path changes; fileBytes() still reads the old file, so the last check
    // shows that the failed save left it alone.
    sm->pFilePath = (dir / "plain" / "sound.dat").string();
    EXPECT_FALSE(sm->mSaveData());
    EXPECT_EQ(linesStartingWith(kSaveFailure), 1u);
    EXPECT_TRUE(sm->mGetMusicCapabilities());
    EXPECT_TRUE(sm->mGetSoundCapabilities());
    EXPECT_EQ(fileBytes(), (Bytes{0x01, 0x01}));
}

// --- the pool ---------------------------------------------------------------

TEST_F(SoundManager, PoolIssuesIdsAndRefusesWhenFull) {
    ready();
    const int soundSlots = static_cast<int>(sm->pAudio.size()) - 1;
    ASSERT_GE(soundSlots, 4) << "room for overlapping effects";
    for (int i = 0; i < soundSlots; ++i) {
        // Ids count up from 1 in a fresh manager, so here the id equals the slot. The clip is a
        // long one, so no slot frees itself during the loop.
        EXPECT_EQ(sm->mPlaySound(1, false, 0.0f, 1.0f), i + 1);
        EXPECT_EQ(slotOf(i + 1), static_cast<size_t>(i + 1)) << "lowest free slot first";
    }
    EXPECT_EQ(source(0).clip, nullptr) << "sounds never take the music slot";
    EXPECT_EQ(sm->mPlaySound(2, false, 0.0f, 1.0f), -1);
    EXPECT_EQ(t.world.log().count(kPoolFull), 1u);
    EXPECT_EQ(sm->pSoundID, soundSlots);
    // Out of range or switched off: refused without a word.
    EXPECT_EQ(sm->mPlaySound(-1, false, 0.0f, 1.0f), -1);
    // There are four sounds, so 4 is the first index out of range. The pool is still full here,
    // and the unchanged message count shows that the index is checked before a slot is sought.
    EXPECT_EQ(sm->mPlaySound(4, false, 0.0f, 1.0f), -1);
    EXPECT_EQ(t.world.log().count(kPoolFull), 1u);

    // A paused sound's slot is free: the next play takes the lowest one and
    // the paused sound is lost.
    sm->mPauseSound(true);
    EXPECT_EQ(playingSounds(), 0);
    // Starts at a value that is neither an id nor the refusal's -1, so the check below proves the
    // call wrote to it.
    int id = -2;
    sm->mPlaySound(3, true, id);
    EXPECT_EQ(id, soundSlots + 1);
    EXPECT_EQ(slotOf(id), 1u);
    EXPECT_FALSE(sm->pAudio[1].pPaused);
    EXPECT_EQ(source(1).clip, sm->pSoundList[3]);
    EXPECT_TRUE(source(1).loop);
    EXPECT_EQ(source(1).timeSamples(), 0) << "starts at its beginning, not where the paused one stood";
    sm->mPauseSound(false);
    // The resumed sounds are the ones in slots 2 and up; with the new one in slot 1 that makes
    // every sound slot busy.
    EXPECT_EQ(playingSounds(), soundSlots);
    EXPECT_FALSE(sm->pAudio[2].pPaused);
}

TEST_F(SoundManager, StopsByNameOrById) {
    ready();
    const int a = sm->mPlaySound(1, false, 0.0f, 1.0f);
    const int b = sm->mPlaySound(2, false, 0.0f, 1.0f);
    const int c = sm->mPlaySound(1, false, 0.0f, 1.0f);
    // The slots are noted now because slotOf() no longer finds a sound once its clip is cleared.
    const size_t slotA = slotOf(a), slotB = slotOf(b), slotC = slotOf(c);

    sm->mStopSound(3, b);  // an id wins over the name passed with it
    EXPECT_EQ(sm->pAudio[slotB].pID, -1);
    EXPECT_EQ(source(slotB).clip, nullptr);
    EXPECT_FALSE(source(slotB).isPlaying());
    // An id that matches nothing does not fall back to the sound index, so both copies of sound 1
    // play on.
    sm->mStopSound(1, 99);  // no such id
    sm->mStopSound("nothing", -1);
    EXPECT_EQ(playingSounds(), 2);

    sm->mStopSound(1);  // the first slot holding sound 1
    EXPECT_EQ(source(slotA).clip, nullptr);
    EXPECT_TRUE(source(slotC).isPlaying());
    EXPECT_TRUE(sm->mIsSoundPlaying(1));
    EXPECT_TRUE(sm->mIsSoundPlaying(1, c));
    EXPECT_FALSE(sm->mIsSoundPlaying(1, a));

    sm->mPlayMusic(0, true, 0);
    sm->mPlaySound("s02_off");  // takes the slot freed above
    // pSoundID is the last id issued, which finds the sound when the overload used gives no id to
    // the caller.
    EXPECT_EQ(slotOf(sm->pSoundID), slotA);
    sm->mStopSound();
    EXPECT_EQ(playingSounds(), 0);
    // Stopping everything leaves 0 in the slots it empties, whereas stopping one sound by id
    // leaves -1.
    EXPECT_EQ(sm->pAudio[slotA].pID, 0);
    EXPECT_EQ(sm->pAudio[slotC].pID, 0);
    EXPECT_EQ(sm->pAudio[slotB].pID, -1) << "an empty slot is left as it is";
    EXPECT_EQ(source(slotC).clip, nullptr);
    EXPECT_TRUE(source(0).isPlaying()) << "the music is not a sound";
    sm->mReset();
    EXPECT_EQ(source(0).clip, nullptr);
    EXPECT_EQ(sm->pAudio[0].pID, 0);
}

TEST_F(SoundManager, IsPlayingLooksAtTheFirstSlotOnly) {
    ready();
    sm->mPlaySound(0);
    mix(kShort / 2);
    int second = 0;
    sm->mPlaySound(0, false, second);
    // The first sound has now had 2400 + 2880 = 5280 frames, past its 4800, and the second only
    // 2880.
    mix(kShort / 2 + 480);  // the first has ended, the second plays on
    ASSERT_FALSE(source(slotOf(1)).isPlaying());
    ASSERT_TRUE(source(slotOf(second)).isPlaying());
    EXPECT_FALSE(sm->mIsSoundPlaying(0));
    EXPECT_TRUE(sm->mIsSoundPlaying(0, second));
    // A finished slot is free again.
    EXPECT_EQ(slotOf(sm->mPlaySound(3, false, 0.0f, 1.0f)), 1u);
}

TEST_F(SoundManager, PercentageVolume) {
    ready();
    struct Case {
        float master, percent, volume;
    };
    // The percentage is clamped to 0 to 100 and then scales the master volume: 50% of 0.8 is 0.4,
    // while 150% of 0.8 stays 0.8.
    const Case cases[] = {{1.0f, 150.0f, 1.0f}, {0.8f, 150.0f, 0.8f}, {1.0f, -5.0f, 0.0f},
                          {1.0f, 0.0f, 0.0f},   {0.8f, 50.0f, 0.4f},  {0.5f, 100.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " x " << c.percent << "%");
        sm->mSetSoundVolume(c.master);
        sm->mPlaySound(1, 0.0f, c.percent);
        const size_t slot = slotOf(sm->pSoundID);
        // A volume of zero still takes a slot and an id.
        ASSERT_NE(slot, 0u);
        EXPECT_FLOAT_EQ(source(slot).volume, c.volume);
        // Frees the slot, as six long sounds could fill a pool that is only known to have four.
        sm->mStopSound();
    }
}

TEST_F(SoundManager, VolumesOfOneSoundAndOfTheMusic) {
    ready();
    EXPECT_EQ(sm->mGetMusicVolume(), 0.0f) << "no music";
    sm->mSetSoundVolume(0.5f);
    // This overload takes the volume as it is: 0.5 under a master of 0.5 stays 0.5 and does not
    // become 0.25.
    const int on = sm->mPlaySound(1, false, 0.0f, 0.5f);
    const int off = sm->mPlaySound(2, false, 0.0f, 0.5f);
    sm->mSetSoundVolume(1, 0.8f);  // louder than the master: refused
    EXPECT_FLOAT_EQ(source(slotOf(on)).volume, 0.5f);
    sm->mSetSoundVolume(1, 0.3f);
    EXPECT_FLOAT_EQ(source(slotOf(on)).volume, 0.3f);
    EXPECT_FLOAT_EQ(source(slotOf(off)).volume, 0.5f);

    // Set while no music plays; the next play starts at this volume.
    sm->mSetMusicVolume(0.4f);
    sm->mPlayMusic("m01_other", false, 0);
    EXPECT_FLOAT_EQ(sm->mGetMusicVolume(), 0.4f);
    sm->mSetMusicVolume(0, 0.2f);  // the slot only
    EXPECT_FLOAT_EQ(sm->mGetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(sm->pCapabilities.pMusic.pVolume, 0.4f);
}

TEST_F(SoundManager, MusicPlaysFromItsPositionAndStopsByName) {
    ready();
    sm->mPlayMusic(0, true, 1000);
    EXPECT_EQ(source(0).clip, sm->pMusicList[0]);
    EXPECT_TRUE(source(0).loop);
    EXPECT_TRUE(source(0).isPlaying());
    // The third argument is the start position in samples. Nothing has been mixed since, so it
    // reads back exactly.
    EXPECT_EQ(source(0).timeSamples(), 1000);
    sm->mPlayMusic(2, true, 0);  // no such music
    sm->mPlayMusic(-1, true, 0);
    EXPECT_EQ(source(0).clip, sm->pMusicList[0]);
    sm->mPlayMusic(1, false, 0);  // replaces the playing one
    EXPECT_EQ(source(0).clip, sm->pMusicList[1]);
    EXPECT_EQ(source(0).timeSamples(), 0);
    // The name must match the clip in the slot, so stopping the replaced music does nothing.
    sm->mStopMusic("m00_theme");
    EXPECT_TRUE(source(0).isPlaying());
    sm->mStopMusic("m01_other");
    EXPECT_EQ(source(0).clip, nullptr);
    EXPECT_FALSE(source(0).isPlaying());
}

TEST_F(SoundManager, SwitchesGateNewPlaysOnly) {
    ready();
    sm->mPlayMusic(0, true, 0);
    const int id = sm->mPlaySound(1, false, 0.0f, 1.0f);
    sm->mSetCapabilities(false, false, false);
    EXPECT_TRUE(source(0).isPlaying());
    EXPECT_TRUE(source(slotOf(id)).isPlaying());
    EXPECT_EQ(sm->mPlaySound(2, false, 0.0f, 1.0f), -1);
    sm->mPlayMusic(1, true, 0);
    EXPECT_EQ(source(0).clip, sm->pMusicList[0]);
    // Stopping works with the switches off, since they only gate new plays.
    sm->mStopMusic();
    sm->mSetCapabilities(true, true, false);
    EXPECT_EQ(source(0).clip, nullptr) << "turning music on starts nothing";
    EXPECT_EQ(playingSounds(), 1);
}

TEST_F(SoundManager, PauseAndResume) {
    ready();
    sm->mPlayMusic(0, true, 0);
    sm->mPlaySound(1);
    sm->mPlaySound(0);
    mix(kShort + 480);  // sound 0 ends by itself
    ASSERT_EQ(playingSounds(), 1);

    // Resuming must not restart sound 0, which has ended but still sits in its slot.
    sm->mPause(false);  // nothing was paused
    EXPECT_EQ(playingSounds(), 1);
    sm->mPause(true);
    // The second pause finds nothing playing and must not clear the flags the first one set, or
    // the resume below would miss these slots.
    sm->mPause(true);
    EXPECT_FALSE(source(0).isPlaying());
    EXPECT_EQ(playingSounds(), 0);
    EXPECT_TRUE(sm->pAudio[0].pPaused);
    EXPECT_TRUE(sm->pAudio[1].pPaused);
    EXPECT_FALSE(sm->pAudio[2].pPaused) << "an ended sound is not paused";
    sm->mPause(false);
    EXPECT_TRUE(source(0).isPlaying());
    EXPECT_EQ(playingSounds(), 1);
    EXPECT_FALSE(sm->pAudio[0].pPaused);
    EXPECT_FALSE(sm->pAudio[1].pPaused);

    sm->mPauseMusic("m01_other", true);  // not the music in the slot
    EXPECT_TRUE(source(0).isPlaying());
    sm->mPauseMusic("m00_theme", true);
    EXPECT_FALSE(source(0).isPlaying());
    EXPECT_EQ(playingSounds(), 1);
}

// --- fades ------------------------------------------------------------------

TEST_F(SoundManager, FadeStepsOncePerPeriodAndStopsAtZero) {
    ready();
    const int a = sm->mPlaySound(3, false, 0.0f, 1.0f);
    const int b = sm->mPlaySound(3, false, 0.0f, 0.5f);
    const int other = sm->mPlaySound(2, false, 0.0f, 1.0f);
    const size_t slotA = slotOf(a), slotB = slotOf(b);
    // One call fades both copies of sound 3, taking 0.1 off every 0.05 s. Sound 2 must stay as it
    // is.
    sm->mSoundFader(3, 0.05f, 0.1f);

    // Frames of exactly one period: one step each.
    std::vector<float> volumes;
    for (int i = 0; i < 12; ++i) {
        t.step(1, 0.05f);
        // -1 marks a cleared slot, which cannot be confused with a volume that has faded to 0.
        volumes.push_back(source(slotA).clip ? source(slotA).volume : -1.0f);
    }
    // After step i + 1 the volume is 1 - 0.1 * (i + 1): 0.9 first, 0.1 at the ninth. The tolerance
    // allows for the rounding of repeated subtraction.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(volumes[static_cast<size_t>(i)], 0.9f - 0.1f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(volumes[9], -1.0f) << "stopped and cleared at the tenth step";
    EXPECT_FALSE(source(slotA).isPlaying());
    // Starting from 0.5, it reached zero after five steps.
    EXPECT_EQ(source(slotB).clip, nullptr) << "the quieter one went first";
    EXPECT_FLOAT_EQ(source(slotOf(other)).volume, 1.0f);
    EXPECT_TRUE(source(slotOf(other)).isPlaying());
}

TEST_F(SoundManager, FadesStandStillWhileTimeIsStopped) {
    ready();
    sm->mPlayMusic(0, true, 0);
    sm->mPlaySound(0, true);  // sound 0: the fader's 0 means the music
    sm->mSoundFader(0, 0.05f, 0.25f);
    sm->mSoundFader(0, 0.05f, 0.25f);  // two fades, each its own step
    t.step(1, 0.05f);
    // Both fades took one step: 1 - 2 * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(source(0).volume, 0.5f);

    t.world.time().timeScale = 0.0f;
    t.step(60);
    EXPECT_FLOAT_EQ(source(0).volume, 0.5f);
    EXPECT_TRUE(source(0).isPlaying());

    t.world.time().timeScale = 1.0f;
    // One more period takes the remaining 0.5 off in two steps of 0.25, so the music stops.
    t.step(1, 0.05f);
    EXPECT_EQ(source(0).clip, nullptr);
    EXPECT_FLOAT_EQ(source(1).volume, 1.0f);
    EXPECT_TRUE(source(1).isPlaying());
    t.step(5);
    // Finished fades must leave no routine running in the world.
    EXPECT_EQ(t.world.routineCount(), 0u);

    // A slot emptied meanwhile ends its fade quietly.
    sm->mPlayMusic(0, true, 0);
    sm->mSoundFader(0, 0.05f, 0.1f);
    sm->mStopMusic();
    t.step(10, 0.05f);
    EXPECT_EQ(t.world.routineCount(), 0u);
}

}  // namespace
