// The game's sound as a player hears it: the main menu's music, and the
// click of a button pressed, come out of the mixer when the player's
// switches in "sound.dat" are on, and nothing when off.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Audio.h"
#include "platform/World.h"
#include "support/GameSession.h"

namespace {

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
    const std::string name = std::string("start-scene-") + c.name;
    {
        tjtest::GameSession fresh(name);  // makes the folder
    }
    std::ofstream(tjtest::GameSession::saveDirFor(name) / "sound.dat", std::ios::binary) << c.music << c.sound;
    tjtest::GameSession s(name, tj::DeviceType::Desktop, /*keepSave=*/true);
    s.world().audio().setRecording(true);
    ASSERT_TRUE(s.boot());
    const auto heardFrom = [&] { return static_cast<size_t>(s.framesRun()); };
    const size_t menuShown = heardFrom();
    s.frames(20);
    const size_t beforePress = heardFrom();
    // The click of the Options button, heard on its press.
    ASSERT_TRUE(s.press("NTF_BTN_OPTIONS"));
    const size_t pressed = heardFrom();
    s.frames(6);
    const std::vector<float>& mixed = s.world().audio().recorded();

    const float music = loudness(mixed, menuShown, beforePress);
    EXPECT_EQ(music > 0.002f, c.musicHeard) << "music, rms " << music;
    const float before = loudness(mixed, beforePress, pressed - 2), after = loudness(mixed, pressed - 2, pressed + 4);
    // The click is several times louder than the music's swell.
    EXPECT_EQ(after > before + 0.02f, c.tapHeard) << "click, rms " << before << " then " << after;
}

INSTANTIATE_TEST_SUITE_P(Switches, StartSceneSound,
                         ::testing::Values(Case{"BothOff", 0, 0, false, false}, Case{"MusicOnly", 1, 0, true, false},
                                           Case{"SoundOnly", 0, 1, false, true}, Case{"BothOn", 1, 1, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
