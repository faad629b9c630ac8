// Ogg Vorbis clips: files the packer's encoder writes come back as the
// sound they were, with their exact length; the clip decodes as the mixer
// pulls it and sounds the same as if it had been decoded at once; damaged
// files are refused, never decoded; an asset folder takes either form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "support/TempDir.h"
#include "vorbis_encode.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using tj::AudioClip;

constexpr int kRate = AudioClip::kSampleRate;

// Two tones gliding apart, one per channel, at a level below the mixer's knee.
std::vector<float> tones(int frames, int channels) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        for (int c = 0; c < channels; ++c) {
            const double hz = 330.0 + 110.0 * c + 40.0 * t;
            s.push_back(static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * hz * t)));
        }
    }
    return s;
}

Bytes encoded(int frames, int channels) { return tj::pack::encodeVorbis(tones(frames, channels), channels, kRate, 0.5f); }

// Signal to error, in dB, over the first `frames` frames.
double snr(const std::vector<float>& want, const std::vector<float>& got, size_t count) {
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < count; ++i) {
        signal += double{want[i]} * want[i];
        noise += (double{got[i]} - want[i]) * (double{got[i]} - want[i]);
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-12));
}

std::shared_ptr<AudioClip> load(Bytes bytes, std::string& error) { return AudioClip::fromOgg(std::move(bytes), "c", error); }

TEST(VorbisClip, ComesBackAsItWasWithItsExactLength) {
    struct Case {
        const char* name;
        int frames, channels;
        bool streams;  // longer than what is decoded at load
    };
    const Case cases[] = {
        {"a short mono effect", 700, 1, false},
        {"a stereo clip of a few seconds", kRate * 3 + 123, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto clip = load(encoded(c.frames, c.channels), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_EQ(clip->decodedFrames() < clip->frames(), c.streams);
        EXPECT_EQ(clip->decodeTo(clip->frames() + 1000) <= clip->frames(), true);
        while (clip->decodedFrames() < clip->frames()) {
            const int before = clip->decodedFrames();
            ASSERT_GT(clip->decodeTo(clip->frames()), before);
            ASSERT_LE(clip->decodedFrames() - before, AudioClip::kDecodeSliceFrames);
        }
        const std::vector<float> want = tones(c.frames, c.channels);
        const std::vector<float> got = clip->floatSamples();
        EXPECT_GT(snr(want, got, want.size()), 20.0);
        for (float s : got) ASSERT_LE(std::abs(s), 1.0f);
    }
}

// The same clip played through a source twice: decoding as the mixer pulls,
// and decoded whole before the first block. Every block must come out the
// same, and the decoder never runs far ahead of what was played.
TEST(VorbisClip, DecodesAsItPlaysAndSoundsTheSame) {
    const Bytes file = encoded(kRate * 2, 2);
    std::string error;
    const auto streamed = load(file, error);
    const auto whole = load(file, error);
    ASSERT_NE(streamed, nullptr) << error;
    whole->decodeTo(whole->frames());
    while (whole->decodedFrames() < whole->frames()) whole->decodeTo(whole->frames());

    std::vector<std::vector<float>> heard;
    for (const auto& clip : {streamed, whole}) {
        tjtest::TestWorld t;
        t.world.audio().setRecording(true);
        auto& source = t.world.createObject("Speaker").addComponent<tj::AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.play();
        std::vector<float> block(512 * 2);
        for (int played = 0; played < kRate * 3; played += 512) {
            t.world.audio().mix(block.data(), 512);
            if (clip == streamed && played + 512 < clip->frames()) {
                ASSERT_LE(clip->decodedFrames(), played + 512 + 2048) << "decoded ahead at frame " << played;
            }
        }
        heard.push_back(t.world.audio().recorded());
    }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    EXPECT_EQ(heard[0], heard[1]);
}

// A jump far into a clip that has not been decoded that far: the blocks
// until the decoder gets there are silent, each costs at most one slice.
TEST(VorbisClip, AJumpAheadIsSilentUntilTheDecoderGetsThere) {
    std::string error;
    const auto clip = load(encoded(kRate * 4, 1), error);
    ASSERT_NE(clip, nullptr) << error;
    tjtest::TestWorld t;
    t.world.audio().setRecording(true);
    auto& source = t.world.createObject("Speaker").addComponent<tj::AudioSource>();
    source.clip = clip;
    source.setTimeSamples(kRate * 3);
    source.play();
    std::vector<float> block(1024 * 2);
    int silentBlocks = 0;
    bool heard = false;
    while (!heard && silentBlocks < 100) {
        const int before = clip->decodedFrames();
        t.world.audio().mix(block.data(), 1024);
        ASSERT_LE(clip->decodedFrames() - before, AudioClip::kDecodeSliceFrames);
        for (float s : block) heard = heard || s != 0.0f;
        if (!heard) ++silentBlocks;
    }
    EXPECT_TRUE(heard);
    EXPECT_GT(silentBlocks, 0);
}

TEST(VorbisClip, DamagedFilesAreRefusedWithTheReason) {
    const Bytes good = encoded(kRate * 3, 2);  // a few pages of sound
    // Where page n + 1 starts.
    auto pageStart = [&](int n) {
        size_t at = 0;
        for (int k = 0; k < n; ++k) {
            const size_t segments = good[at + 26];
            size_t body = 0;
            for (size_t s = 0; s < segments; ++s) body += good[at + 27 + s];
            at += 27 + segments + body;
        }
        return at;
    };
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;  // a part of the error; null: it loads
    };
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }, "not an Ogg file"},
        {"a WAV", [] { return Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; }, "not an Ogg file"},
        {"one byte changed in the sound", [&] { Bytes b = good; b[pageStart(2) + 200] ^= 0x10; return b; },
         "page 3 fails its checksum"},
        {"one byte changed in a header", [&] { Bytes b = good; b[40] ^= 0x01; return b; }, "page 1 fails its checksum"},
        {"the headers only", [&] { return Bytes(good.begin(), good.begin() + static_cast<long>(pageStart(2))); }, "no samples"},
        {"half a header page", [&] { return Bytes(good.begin(), good.begin() + 20); }, "no whole page"},
        {"noise after the last page", [&] { Bytes b = good; b.insert(b.end(), 64, 0x5A); return b; }, "damaged: no page"},
        {"a second stream after the first", [&] { Bytes b = good; Bytes other = encoded(500, 1); b.insert(b.end(), other.begin(), other.end()); return b; },
         "more than one stream"},
        {"cut short in a page: the whole pages play", [&] { return Bytes(good.begin(), good.end() - 100); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto clip = load(c.make(), error);
        if (!c.reason) {
            ASSERT_NE(clip, nullptr) << error;
            EXPECT_GT(clip->frames(), 0);
            EXPECT_LT(clip->frames(), kRate * 3);
            continue;
        }
        EXPECT_EQ(clip, nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Each name once: a WAV wins over an Ogg copy of itself; a damaged Ogg file
// is logged and left out, and the rest still load.
TEST(VorbisClip, AnAssetFolderTakesEitherForm) {
    const tjtest::TempDir tmp;
    const fs::path dir = tmp.path() / "Sounds";
    fs::create_directories(dir);
    Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    for (uint32_t v : {48000u, 96000u}) for (int k = 0; k < 4; ++k) wav.push_back(static_cast<uint8_t>(v >> (8 * k)));
    wav.insert(wav.end(), {2, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0x40, 0, 0x40});
    Bytes damaged = encoded(800, 1);
    damaged[damaged.size() - 30] ^= 0xFF;
    const std::pair<const char*, Bytes> files[] = {
        {"00_tap.ogg", encoded(800, 1)}, {"01_both.ogg", encoded(800, 1)}, {"01_both.wav", wav},
        {"02_damaged.ogg", damaged}, {"03_wav.wav", wav},
    };
    for (const auto& [name, bytes] : files) ASSERT_TRUE(tj::Files::writeAllBytes((dir / name).string(), bytes));

    tjtest::TestWorld t;
    t.world.resources().setAssetRoot(tmp.path().string());
    const auto clips = t.world.resources().loadAllAudio("Sounds");
    std::vector<std::string> names;
    for (const auto& clip : clips) names.push_back(clip->name);
    EXPECT_EQ(names, (std::vector<std::string>{"00_tap", "01_both", "03_wav"}));
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->frames(), 800);
    EXPECT_EQ(clips[1]->frames(), 2) << "the WAV";
    ASSERT_EQ(t.lines().size(), 1u);
    EXPECT_EQ(t.lines()[0].rfind("WARNING: audio file skipped, damaged: ", 0), 0u) << t.lines()[0];
    EXPECT_NE(t.lines()[0].find("02_damaged.ogg"), std::string::npos) << t.lines()[0];
}

}  // namespace
