// The window backend's audio device, on SDL's dummy driver (which pulls
// blocks on its own thread like a sound card, without one): it mixes from
// the World's mixer and stops pulling once closed. A window without a device
// that plays (the dummy driver, or none at all, which logs one warning)
// mixes on the frame clock instead, so sounds end when their clips do.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "TestWorld.h"
#include "app/DesktopRunner.h"
#include "app/Driver.h"
#include "audio/clSoundManager.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlBackend.h"
#include "core/clGameRefs.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "support/DriverBackend.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Notes, as its World tears it down, whether SDL audio was still running.
class TeardownWitness : public tj::Component {
public:
    bool* audioRunning = nullptr;

protected:
    void detached() override {
        if (audioRunning) *audioRunning = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    }
};

TEST(SdlAudio, DevicePullsFromTheMixerUntilClosed) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    tj::AudioMixer mixer;
    auto clip = std::make_shared<tj::AudioClip>();
    clip->pcm.assign(4800, tj::AudioClip::toPcm(0.25f));
    const int voice = mixer.acquireVoice();
    mixer.setClip(voice, clip);
    mixer.setLoop(voice, true);
    mixer.play(voice, 0);

    std::string error;
    auto audio = tj::SdlAudio::open(mixer, error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_EQ(audio->blockFrames(), tj::SdlAudio::kBlockFrames);
    // The device thread moves the voice on by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.position(voice) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(mixer.position(voice), 0);

    audio.reset();
    const int closedAt = mixer.position(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.position(voice), closedAt);
}

TEST(SdlAudio, WindowRunWithoutAPlayingDeviceGoesOnSilentOnTheFrameClock) {
    struct Case {
        const char* audioDriver;
        size_t warnings;
    };
    const tjtest::TempDir tmp;
    for (const Case c : {Case{"dummy", 0}, Case{"no-such-driver", 1}}) {
        ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
        ScopedEnv audio("SDL_AUDIODRIVER", c.audioDriver);
        tj::Options o;
        o.headless = false;
        o.frames = 3;
        o.dt = 0.02f;
        o.dtGiven = true;
        o.saveDir = (tmp / "save").string();
        o.dataDir = (fs::path(TRIJUMP_EXE).parent_path() / "assets").string();
        // The driver stays alive past the run, and stops its audio before
        // its World goes.
        auto run = std::make_unique<tj::Driver>(o);
        run->world().log().setEcho(false);
        bool audioRunningAtTeardown = true;
        auto& witness = run->world().createObject("Witness");
        witness.keepAcrossScenes();
        witness.addComponent<TeardownWitness>().audioRunning = &audioRunningAtTeardown;
        ASSERT_EQ(tj::runOnDesktop(*run), tj::kExitOk) << c.audioDriver;
        EXPECT_EQ(tjtest::backendAs<tj::SdlBackend>(*run).audio(), nullptr) << c.audioDriver;
        // 3 frames of 20 ms at 48 kHz.
        EXPECT_NEAR(tjtest::backendAs<tj::SdlBackend>(*run).frameClockFrames(), 2880, 1) << c.audioDriver;
        size_t warnings = 0;
        for (const auto& line : run->world().log().lines()) warnings += line.rfind("WARNING: no sound: ", 0) == 0;
        EXPECT_EQ(warnings, c.warnings) << c.audioDriver;
        run.reset();
        EXPECT_FALSE(audioRunningAtTeardown) << c.audioDriver;
    }
}

// A clip of 0.1 s through a window that no device plays from ends after
// 0.1 s of frames, however fast the frames run.
TEST(SdlAudio, WithoutAPlayingDeviceASoundEndsWithItsClip) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
        ScopedEnv audio("SDL_AUDIODRIVER", driver);
        tjtest::TestWorld t;
        t.world.log().setEcho(false);
        tj::SdlOptions options;
        options.fontPath = (fs::path(TRIJUMP_EXE).parent_path() / "assets" / tj::Driver::kFontFile).string();
        options.fixedFrameSeconds = 1.0f / 60.0f;
        std::string error;
        auto backend = tj::SdlBackend::create(std::move(options), error);
        ASSERT_TRUE(backend) << error;
        backend->attachAudio(&t.world.audio());
        EXPECT_EQ(backend->audio(), nullptr);

        auto clip = std::make_shared<tj::AudioClip>();
        clip->pcm.assign(4800, tj::AudioClip::toPcm(0.25f));  // 0.1 s, mono
        auto& source = t.world.createObject("Source").addComponent<tj::AudioSource>();
        source.clip = clip;
        source.play();
        auto frames = [&](int n) {
            std::vector<tj::InputEvent> events;
            for (int i = 0; i < n; ++i) {
                events.clear();
                backend->pollEvents(events);
                t.world.frame(backend->frameSeconds(), events);
                backend->present(t.world.renderFrame());
                backend->frameDone();
            }
        };
        frames(5);  // 83 ms
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.timeSamples(), 4000);
        frames(1);  // 100 ms
        EXPECT_FALSE(source.isPlaying());
        backend->attachAudio(nullptr);
    }
}

// A whole game with the sounds on, in a window on the dummy driver: every
// sound ends, so the pool never runs dry.
TEST(SdlAudio, WindowGameWithSoundOnNeverRunsOutOfSources) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    const tjtest::TempDir tmp;
    tj::Options o;
    o.headless = false;
    o.window = {90, 160};
    o.dtGiven = true;
    o.autoplay = tj::Options::Autoplay::Win;
    o.saveDir = (tmp / "save").string();
    o.dataDir = (fs::path(TRIJUMP_EXE).parent_path() / "assets").string();
    fs::create_directories(o.saveDir);
    std::ofstream(tmp / "save" / "sound.dat", std::ios::binary) << std::string("\x01\x01", 2);  // music and sound on
    tj::Driver run(o);
    run.world().log().setEcho(false);
    testing::internal::CaptureStdout();
    const int code = tj::runOnDesktop(run);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, tj::kExitOk);
    EXPECT_EQ(printed.rfind("You solved the triangle", 0), 0u) << printed;
    size_t dry = 0, sounds = 0;
    for (const auto& line : run.world().log().lines()) dry += line == "SoundManager: Need More AudioSource!!!";
    EXPECT_EQ(dry, 0u);
    // The board's sounds were played (and ended), not dropped.
    const clSoundManager* manager = clGameRefs::pSoundManager.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->pSoundID, 13);
    for (size_t i = 1; i < manager->pAudio.size(); ++i) sounds += manager->pAudio[i].pSource->isPlaying();
    EXPECT_LT(sounds, manager->pAudio.size() - 1);
}

}  // namespace
