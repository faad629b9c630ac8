// The window backend's audio device, on SDL's dummy driver (which pulls
// blocks on its own thread like a sound card, without one): it mixes from
// the World's mixer and stops pulling once closed; a machine without any
// device logs one warning and the game runs on silent.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <SDL.h>

#include "app/Driver.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlBackend.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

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
    clip->samples.assign(4800, 0.25f);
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

TEST(SdlAudio, WindowRunOpensTheDeviceOrGoesOnSilent) {
    struct Case {
        const char* audioDriver;
        bool device;
        size_t warnings;
    };
    for (const Case c : {Case{"dummy", true, 0}, Case{"no-such-driver", false, 1}}) {
        ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
        ScopedEnv audio("SDL_AUDIODRIVER", c.audioDriver);
        tj::Options o;
        o.headless = false;
        o.frames = 3;
        o.saveDir = (fs::path(TRIJUMP_TEST_TMP) / "sdl_audio" / "save").string();
        o.dataDir = (fs::path(TRIJUMP_EXE).parent_path() / "assets").string();
        // The driver stays alive past the run, device open, and closes it
        // before its World goes.
        auto run = std::make_unique<tj::Driver>(o);
        run->world().log().setEcho(false);
        bool audioRunningAtTeardown = true;
        auto& witness = run->world().createObject("Witness");
        witness.keepAcrossScenes();
        witness.addComponent<TeardownWitness>().audioRunning = &audioRunningAtTeardown;
        ASSERT_EQ(run->run(), tj::kExitOk) << c.audioDriver;
        ASSERT_NE(run->sdlBackend(), nullptr);
        EXPECT_EQ(run->sdlBackend()->audio() != nullptr, c.device) << c.audioDriver;
        size_t warnings = 0;
        for (const auto& line : run->world().log().lines()) warnings += line.rfind("WARNING: no sound: ", 0) == 0;
        EXPECT_EQ(warnings, c.warnings) << c.audioDriver;
        run.reset();
        EXPECT_FALSE(audioRunningAtTeardown) << c.audioDriver;
    }
}

}  // namespace
