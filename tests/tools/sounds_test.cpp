// The generated sounds and music: what the sound manager finds in the
// build's asset folders, whether the clips play cleanly side by side, and
// whether the music loops without a dip and sits where it should under the
// effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clGameDefs.h"
#include "platform/Audio.h"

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

// Back-to-back windows of `seconds`, each the RMS of all channels in dBFS.
std::vector<double> windowLevelsDb(const Wav& w, double seconds) {
    const size_t window = static_cast<size_t>(w.rate * seconds);
    std::vector<double> levels;
    for (size_t from = 0; window > 0 && from + window <= w.frames(); from += window) {
        double sum = 0.0;
        for (const auto& ch : w.samples)
            for (size_t i = from; i < from + window; ++i) sum += ch[i] * ch[i];
        levels.push_back(10.0 * std::log10(std::max(sum / static_cast<double>(window * w.samples.size()), 1e-20)));
    }
    return levels;
}

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// One effect much louder than the rest would jump out of the game. The
// music is a bed under them: its typical moment 5 to 9 dB under the
// effects (any quieter and it is lost on a phone's speaker, any louder and
// taps drown in it), its loudest moment still under a typical effect.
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
    const auto musicWindows = windowLevelsDb(music[0].wav, 0.1);
    const double typical = medianOf(musicWindows);
    EXPECT_GE(median - typical, 5.0) << "music " << typical << " dB, effects " << median << " dB";
    EXPECT_LE(median - typical, 9.0) << "music " << typical << " dB, effects " << median << " dB";
    EXPECT_LT(loudestWindowDb(music[0].wav), median);
}

// The music loops for as long as the game runs, so the seam comes round
// every 32 s: the short-term level across it (the last half second running
// into the first) must look like the rest of the loop, whose quietest
// moments are the lulls at its bar lines.
TEST(SoundsTest, MusicKeepsItsLevelAcrossTheLoopSeam) {
    const auto music = loadFolder("Musics");
    ASSERT_EQ(music.size(), 1u);
    const Wav& w = music[0].wav;
    const size_t n = w.frames();
    const size_t window = static_cast<size_t>(w.rate / 20);  // 50 ms
    const size_t hop = window / 2;
    const size_t near = static_cast<size_t>(w.rate / 2);     // half a second each side
    ASSERT_GT(n, 4 * near);
    // Windows starting at `from` (a position in the loop played twice).
    auto levelAt = [&](size_t from) {
        double sum = 0.0;
        for (size_t i = from; i < from + window; ++i)
            for (const auto& ch : w.samples) sum += ch[i % n] * ch[i % n];
        return 10.0 * std::log10(std::max(sum / static_cast<double>(window * w.samples.size()), 1e-20));
    };
    double seam = 1e9;
    for (size_t from = n - near; from + window <= n + near; from += hop) seam = std::min(seam, levelAt(from));
    double rest = 1e9;
    for (size_t from = near; from + window <= n - near; from += hop) rest = std::min(rest, levelAt(from));
    EXPECT_GE(seam, rest - 3.0) << "quietest across the seam " << seam << " dB, elsewhere " << rest << " dB";
}

// Effects play over the music through the mixer, whose soft limiter bends
// anything past its knee: with each effect's loudest moment on the music's,
// and the two sounds of a refusal together, what comes out is the plain sum
// of the clips, with nothing squashed.
TEST(SoundsTest, EffectsOverTheLoudestMusicPassTheMixerUntouched) {
    auto load = [](const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string error;
        auto clip = tj::AudioClip::fromWav(bytes, path.stem().string(), error);
        EXPECT_TRUE(clip) << path << ": " << error;
        return clip;
    };
    const auto music = load(kAssets / "Musics" / "00_music_default.wav");
    ASSERT_TRUE(music);
    ASSERT_EQ(music->channels, 2);
    std::vector<std::shared_ptr<tj::AudioClip>> sounds;
    for (const std::string& name : clipNames(kAssets / "Sounds")) sounds.push_back(load(kAssets / "Sounds" / (name + ".wav")));
    ASSERT_EQ(sounds.size(), 11u);
    for (const auto& s : sounds) ASSERT_TRUE(s && s->channels == 1);

    auto loudestFrame = [](const tj::AudioClip& c) {
        size_t best = 0;
        for (size_t i = 1; i < c.pcm.size(); ++i)
            if (std::abs(c.sample(i)) > std::abs(c.sample(best))) best = i;
        return static_cast<int>(best) / c.channels;
    };
    const int musicPeak = loudestFrame(*music);

    struct Case {
        const char* what;
        std::vector<int> ids;  // started in the same frame
    };
    std::vector<Case> cases;
    for (int id = 0; id < 11; ++id) cases.push_back({"one effect", {id}});
    cases.push_back({"a refusal", {clGameDefs::cSOUND_SELECT_BAD, clGameDefs::cSOUND_SELECT_OFF}});
    for (const Case& c : cases) {
        const tj::AudioClip& lead = *sounds[static_cast<size_t>(c.ids.front())];
        SCOPED_TRACE(std::string(c.what) + " from " + lead.name);
        const int start = std::max(musicPeak - loudestFrame(lead), 0);
        tj::AudioMixer mixer;
        const int m = mixer.acquireVoice();
        mixer.setClip(m, music);
        mixer.setLoop(m, true);
        mixer.play(m, 0);
        std::vector<float> out(static_cast<size_t>(start) * 2);
        mixer.mix(out.data(), start);
        int length = 0;
        for (int id : c.ids) {
            const int v = mixer.acquireVoice();
            mixer.setClip(v, sounds[static_cast<size_t>(id)]);
            mixer.play(v, 0);
            length = std::max(length, sounds[static_cast<size_t>(id)]->frames());
        }
        out.assign(static_cast<size_t>(length) * 2, 0.0f);
        mixer.mix(out.data(), length);
        double bent = 0.0, loudest = 0.0;
        for (int i = 0; i < length; ++i)
            for (int ch = 0; ch < 2; ++ch) {
                double sum = music->sample(static_cast<size_t>((start + i) % music->frames()) * 2 + static_cast<size_t>(ch));
                for (int id : c.ids) {
                    const tj::AudioClip& e = *sounds[static_cast<size_t>(id)];
                    if (i < e.frames()) sum += e.sample(static_cast<size_t>(i));
                }
                loudest = std::max(loudest, std::abs(sum));
                bent = std::max(bent, std::abs(out[static_cast<size_t>(i) * 2 + static_cast<size_t>(ch)] - sum));
            }
        EXPECT_LT(bent, 1e-5) << "the limiter bent the mix (loudest sum " << loudest << ")";
    }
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
