// The start scene's sound: the music, and the select sound of a peg clicked
// on the board, are heard through the mixer when the player's switches in
// "sound.dat" are on, and nothing when off.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Driver.h"
#include "app/ScriptedInput.h"
#include "core/clEngine.h"
#include "core/clGameRefs.h"
#include "core/clSelector.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

// Root mean square of the mixed samples of frames [first, last).
float loudness(const std::vector<float>& mixed, size_t firstFrame, size_t lastFrame) {
    const size_t spf = tj::AudioMixer::kSampleRate / 60 * tj::AudioMixer::kChannels;  // samples a frame
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = firstFrame * spf; i < std::min(mixed.size(), lastFrame * spf); ++i, ++n)
        sum += static_cast<double>(mixed[i]) * mixed[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

struct Case {
    const char* name;
    unsigned char music, sound;
    bool musicHeard, tapHeard;
};

class StartSceneSound : public ::testing::TestWithParam<Case> {};

TEST_P(StartSceneSound, SwitchesDecideWhatIsHeard) {
    const Case& c = GetParam();
    const fs::path save = fs::path(TRIJUMP_TEST_TMP) / "start_scene" / c.name;
    fs::remove_all(save);
    fs::create_directories(save);
    std::ofstream(save / "sound.dat", std::ios::binary) << c.music << c.sound;

    tj::Options o;
    o.headless = true;
    o.frames = 2;
    o.saveDir = save.string();
    o.dataDir = TRIJUMP_ASSETS;
    // Where hole 11 (a peg that can jump at the start) is on the screen.
    glm::vec2 peg{0.0f};
    {
        tj::Driver probe(o);
        probe.world().log().setEcho(false);
        ASSERT_EQ(probe.run(), tj::kExitOk);
        ASSERT_TRUE(clGameRefs::pEngine && clGameRefs::pEngine->pScript);
        const glm::vec3 world = clGameRefs::pEngine->pScript->pSelectors[11]->object().transform().position();
        peg = glm::vec2(tj::Camera::main()->worldToScreenPoint(world));
    }
    const std::string at = std::to_string(peg.x) + " " + std::to_string(peg.y);
    o.frames = 40;
    o.input = tj::parseScriptedInput("30 mouse move " + at + "\n30 mouse down " + at + "\n31 mouse up " + at + "\n",
                                     "click").events;
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    driver.world().audio().setRecording(true);
    ASSERT_EQ(driver.run(), tj::kExitOk);
    const std::vector<float>& mixed = driver.world().audio().recorded();

    EXPECT_EQ(loudness(mixed, 10, 29) > 0.002f, c.musicHeard) << "music, rms " << loudness(mixed, 10, 29);
    const float beforeTap = loudness(mixed, 25, 30), afterTap = loudness(mixed, 31, 36);
    EXPECT_EQ(afterTap > beforeTap + 0.002f, c.tapHeard) << "tap, rms " << beforeTap << " then " << afterTap;
}

INSTANTIATE_TEST_SUITE_P(Switches, StartSceneSound,
                         ::testing::Values(Case{"BothOff", 0, 0, false, false}, Case{"MusicOnly", 1, 0, true, false},
                                           Case{"SoundOnly", 0, 1, false, true}, Case{"BothOn", 1, 1, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
