// The generated sounds and music: what the sound manager finds in the
// build's asset folders, and whether the clips play cleanly side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/clGameDefs.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TRIJUMP_ASSETS;

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::vector<double>> samples;  // per channel, -1..1
    size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

// Just enough RIFF to read our own 16-bit PCM files; anything else is empty.
std::optional<Wav> readWav(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    if (le(b, 4, 4) + 8 != b.size()) return std::nullopt;
    Wav w;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const size_t size = le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(le(b, body, 2));
            w.channels = static_cast<int>(le(b, body + 2, 2));
            w.rate = static_cast<int>(le(b, body + 4, 4));
            w.bits = static_cast<int>(le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bits == 16 && w.channels > 0) {
            const size_t count = size / 2 / static_cast<size_t>(w.channels);
            w.samples.assign(static_cast<size_t>(w.channels), std::vector<double>(count));
            for (size_t i = 0; i < count; ++i)
                for (size_t c = 0; c < static_cast<size_t>(w.channels); ++c) {
                    const auto v = static_cast<int16_t>(le(b, body + (i * static_cast<size_t>(w.channels) + c) * 2, 2));
                    w.samples[c][i] = v / 32768.0;
                }
            return w;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The .wav files of a folder in resource order (names compared byte by byte).
std::vector<std::string> clipNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".wav") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The loudest 100 ms of any channel, as RMS dBFS.
double loudestWindowDb(const Wav& w) {
    const size_t window = static_cast<size_t>(w.rate / 10);
    double best = 0.0;
    for (const auto& ch : w.samples) {
        double sum = 0.0;
        for (size_t i = 0; i < ch.size(); ++i) {
            sum += ch[i] * ch[i];
            if (i >= window) sum -= ch[i - window] * ch[i - window];
            best = std::max(best, sum);
        }
    }
    return 10.0 * std::log10(std::max(best / static_cast<double>(window), 1e-20));
}

double rmsDb(const Wav& w) {
    double sum = 0.0;
    for (const auto& ch : w.samples)
        for (double s : ch) sum += s * s;
    return 10.0 * std::log10(std::max(sum / static_cast<double>(w.frames() * w.samples.size()), 1e-20));
}

double peakOf(const Wav& w) {
    double peak = 0.0;
    for (const auto& ch : w.samples)
        for (double s : ch) peak = std::max(peak, std::abs(s));
    return peak;
}

struct Clip {
    std::string name;
    Wav wav;
};

std::vector<Clip> loadFolder(const char* folder) {
    std::vector<Clip> clips;
    for (const std::string& name : clipNames(kAssets / folder)) {
        auto w = readWav(kAssets / folder / (name + ".wav"));
        EXPECT_TRUE(w) << name << " is not a readable 16-bit PCM WAV file";
        if (w) clips.push_back({name, std::move(*w)});
    }
    return clips;
}

}  // namespace

// The sound manager knows clips only by their position in the folder: each
// id the game plays must land on the sound it means.
TEST(SoundsTest, FoldersHoldOneClipPerIdInResourceOrder) {
    struct Expected {
        int id;
        const char* name;
    };
    const Expected sounds[] = {
        {clGameDefs::cSOUND_CLICK_TAP, "click_tap"},
        {clGameDefs::cSOUND_SELECT_ON, "select_on"},
        {clGameDefs::cSOUND_SELECT_OFF, "select_off"},
        {clGameDefs::cSOUND_GAME_OVER, "game_over"},
        {clGameDefs::cSOUND_SELECT_MOVE, "select_move"},
        {clGameDefs::cSOUND_VICTORY, "victory"},
        {clGameDefs::cSOUND_COUNTER, "counter"},
        {clGameDefs::cSOUND_LOAD_CENTER, "load_center"},
        {clGameDefs::cSOUND_LOAD_SUBTRATORS, "load_subtrators"},
        {clGameDefs::cSOUND_COUNTER_FINAL_BANG, "counter_final_bang"},
        {clGameDefs::cSOUND_SELECT_BAD, "select_bad"},
    };
    const auto names = clipNames(kAssets / "Sounds");
    ASSERT_EQ(names.size(), std::size(sounds));
    for (const Expected& e : sounds) {
        const std::string& got = names.at(static_cast<size_t>(e.id));
        EXPECT_TRUE(got.ends_with(std::string("_") + e.name)) << "id " << e.id << " is " << got;
    }
    const auto music = clipNames(kAssets / "Musics");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[static_cast<size_t>(clGameDefs::cMUSIC_DEFAULT)], "00_music_default");
}

// 16-bit 48 kHz PCM, effects mono and short, music long, and every clip
// starting and ending at silence so that neither playing nor stopping at
// the clip's end clicks.
TEST(SoundsTest, EveryClipIsCleanPcmOfSensibleLength) {
    auto clips = loadFolder("Sounds");
    for (Clip& c : loadFolder("Musics")) clips.push_back(std::move(c));
    ASSERT_EQ(clips.size(), 12u);
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        const bool isMusic = c.name.ends_with("music_default");
        EXPECT_EQ(c.wav.format, 1);
        EXPECT_EQ(c.wav.bits, 16);
        EXPECT_EQ(c.wav.rate, 48000);
        if (isMusic) {
            EXPECT_TRUE(c.wav.channels == 1 || c.wav.channels == 2);
            EXPECT_GE(c.wav.seconds(), 30.0);
            EXPECT_LE(c.wav.seconds(), 120.0);
        } else {
            EXPECT_EQ(c.wav.channels, 1);
            EXPECT_GE(c.wav.seconds(), 0.03);
            EXPECT_LE(c.wav.seconds(), 2.0);
        }
        const size_t n = c.wav.frames();
        ASSERT_GT(n, 64u);
        for (const auto& ch : c.wav.samples) {
            double head = 0.0, tail = 0.0;
            for (size_t i = 0; i < 8; ++i) {
                head = std::max(head, std::abs(ch[i]));
                tail = std::max(tail, std::abs(ch[n - 1 - i]));
            }
            EXPECT_LT(head, 0.01) << "loud first samples";
            EXPECT_LT(tail, 0.01) << "loud last samples";
        }
        // Headroom: nothing near full scale, where the mixer of several
        // overlapping sounds would have to squash them.
        EXPECT_LT(peakOf(c.wav), 0.75);
        EXPECT_GT(peakOf(c.wav), 0.05) << "all but silent";
    }
}

// One effect much louder than the rest would jump out of the game; the
// music sits under all of them.
TEST(SoundsTest, EffectsShareOneLoudnessAndTheMusicSitsUnder) {
    const auto effects = loadFolder("Sounds");
    const auto music = loadFolder("Musics");
    ASSERT_EQ(effects.size(), 11u);
    ASSERT_EQ(music.size(), 1u);
    std::vector<double> levels;
    for (const Clip& c : effects) levels.push_back(loudestWindowDb(c.wav));
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < effects.size(); ++i)
        EXPECT_NEAR(levels[i], median, 3.0) << effects[i].name;
    EXPECT_LT(rmsDb(music[0].wav), median - 6.0);
    EXPECT_LT(loudestWindowDb(music[0].wav), sorted.front());
}

// Looped, the last sample is followed by the first: that step must look like
// any other step of the music, not like a jump.
TEST(SoundsTest, MusicLoopSeamIsContinuous) {
    const auto music = loadFolder("Musics");
    ASSERT_EQ(music.size(), 1u);
    for (const auto& ch : music[0].wav.samples) {
        double steps = 0.0;
        for (size_t i = 1; i < ch.size(); ++i) steps += std::abs(ch[i] - ch[i - 1]);
        const double typical = steps / static_cast<double>(ch.size() - 1);
        ASSERT_GT(typical, 0.0);
        EXPECT_LE(std::abs(ch.front() - ch.back()), 3.0 * typical);
        // The slope carries over too: the step into the seam matches the
        // step out of it.
        const double into = ch[ch.size() - 1] - ch[ch.size() - 2];
        const double outOf = ch[1] - ch[0];
        EXPECT_LE(std::abs(outOf - into), 3.0 * typical);
    }
}
