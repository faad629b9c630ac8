// The mixer as the game hears it: sources on scene objects mixed into the
// recorded buffer (delay, pause and resume, the loop seam, stop, the
// limiter, voice exhaustion), the headless backend's per-frame share, WAV
// decoding of good and damaged files, and loading an asset folder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "backends/headless/HeadlessBackend.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using tj::AudioClip;
using tj::AudioMixer;
using tj::AudioSource;

// Values stay below the limiter's knee, so what a voice plays comes out
// unchanged and can be compared exactly.
std::shared_ptr<AudioClip> ramp(int frames, int channels = 1) {
    // The level climbs from 0.1 to just under 0.6 and is never zero, so no clip frame can pass for
    // silence. In a 2000-frame ramp neighbours differ by 0.00025, about eight 16-bit steps, so an
    // offset of one frame shows.
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->channels = channels;
    std::vector<float> samples;
    // Samples are interleaved by frame. The second channel is the first negated, so swapped or
    // duplicated channels fail a comparison.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back((c == 0 ? 1.0f : -1.0f) * (0.1f + 0.5f * static_cast<float>(i) / static_cast<float>(frames)));
    clip->setSamples(samples);
    return clip;
}

struct MixerTest : ::testing::Test {
    tjtest::TestWorld t;
    // Bound to the mixer inside t.world, so it must stay declared after t: members are initialized
    // in declaration order.
    AudioMixer& mixer = t.world.audio();

    // Recording has to be on before the first mix, since the checks below read the recorded buffer
    // and not the blocks handed out.
    MixerTest() { mixer.setRecording(true); }

    // Each call puts a new object in the world, where it stays until a test destroys it. The clip
    // and loop flag are set here, before the test calls play().
    AudioSource& source(tj::AudioClipRef clip, bool loop = false) {
        auto& s = t.world.createObject("Speaker").addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    // Mixes `frames` in blocks of `block`, as a device would pull them.
    void mix(int frames, int block = 97) {
        // Two floats per frame, left then right. Every block overwrites the last.
        std::vector<float> out(static_cast<size_t>(block) * 2);
        while (frames > 0) {
            // The last block takes what is left: 400 frames are four blocks of 97 and one of 12.
            // Successive calls therefore start new blocks at uneven places.
            const int n = std::min(frames, block);
            mixer.mix(out.data(), n);
            frames -= n;
        }
    }
    // at() throws for a frame that was never recorded, so a wrong index fails the test instead of
    // reading past the buffer.
    float left(size_t frame) const { return mixer.recorded().at(frame * 2); }
    float right(size_t frame) const { return mixer.recorded().at(frame * 2 + 1); }
    size_t recordedFrames() const { return mixer.recorded().size() / 2; }
    // Recorded frames [from, from + count) are the clip's frames starting at
    // `clipFrame` (mono clips on both channels).
    ::testing::AssertionResult plays(const AudioClip& clip, size_t from, size_t count, size_t clipFrame) const {
        for (size_t i = 0; i < count; ++i) {
            // Wraps at the clip's end, so one call can check many loops: with 100 frames and
            // clipFrame 70, i = 30 expects frame 0. The clip must have at least one frame.
            const size_t k = (clipFrame + i) % static_cast<size_t>(clip.frames());
            // The bounds are in frames but sample() takes an index into interleaved samples, hence
            // the factor of the channel count.
            const float l = clip.sample(k * static_cast<size_t>(clip.channels));
            const float r = clip.channels == 2 ? clip.sample(k * 2 + 1) : l;
            if (left(from + i) != l || right(from + i) != r)
                return ::testing::AssertionFailure() << "frame " << from + i << ": got " << left(from + i) << ", "
                                                     << right(from + i) << ", want clip frame " << k;
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult silent(size_t from, size_t count) const {
        for (size_t i = from; i < from + count; ++i)
            if (left(i) != 0.0f || right(i) != 0.0f)
                return ::testing::AssertionFailure() << "frame " << i << " is not silent";
        return ::testing::AssertionSuccess();
    }
};

// --- sources ---------------------------------------------------------------

TEST_F(MixerTest, DelayIsExactSilenceThenTheWholeClip) {
    // The first mix leaves 80 frames of delay. The second covers those 80, the 1000 of the clip
    // and 120 of silence after it.
    auto clip = ramp(1000);
    auto& s = source(clip);
    s.playDelayed(0.01f);  // 480 frames, ending inside a block of 97
    mix(400);
    // A source waiting out its delay already counts as playing, though its position has not moved.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), 0);
    mix(1200);
    EXPECT_TRUE(silent(0, 480));
    EXPECT_TRUE(plays(*clip, 480, 1000, 0));
    EXPECT_TRUE(silent(1480, 120));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(MixerTest, PauseKeepsThePositionAndResumesThere) {
    // Stereo, so a resume that slipped by one sample instead of one frame would swap the sides and
    // be caught.
    auto clip = ramp(2000, 2);
    auto& s = source(clip);
    s.play();
    mix(300);
    s.pause();
    EXPECT_EQ(s.timeSamples(), 300);
    // These 200 frames are still recorded, as silence, so the clip's frame 300 is expected at
    // recorded frame 500.
    mix(200);
    EXPECT_EQ(s.timeSamples(), 300);
    s.unPause();
    mix(200);
    EXPECT_TRUE(plays(*clip, 0, 300, 0));
    EXPECT_TRUE(silent(300, 200));
    EXPECT_TRUE(plays(*clip, 500, 200, 300));
    EXPECT_EQ(s.timeSamples(), 500);

    // A pause during the delay keeps what is left of it.
    mixer.clearRecorded();
    // stop() rewinds, so the delayed start begins at clip frame 0 and not at the 500 reached
    // above.
    s.stop();
    // A delay of 100 frames, given in seconds. 60 pass before the pause and 40 after it, so the
    // clip starts at 60 + 500 + 40 = 600 and its first 60 frames fit in the last mix.
    s.playDelayed(100.0f / AudioMixer::kSampleRate);
    mix(60);
    s.pause();
    mix(500);
    s.unPause();
    mix(100);
    EXPECT_TRUE(silent(0, 600));
    EXPECT_TRUE(plays(*clip, 600, 60, 0));
}

TEST_F(MixerTest, LoopWrapsWithoutASeamAndStartsFromTheSetPosition) {
    for (int channels : {1, 2}) {
        mixer.clearRecorded();
        auto clip = ramp(100, channels);
        auto& s = source(clip, true);
        // Set before play(), which starts from the position it finds on a source that is not
        // playing.
        s.setTimeSamples(70);
        s.play();
        // Blocks of 64 do not line up with the 100-frame clip, so the wrap falls at changing
        // places inside a block, first after 30 frames.
        mix(1000, 64);
        // After the clip's last frame comes its first.
        EXPECT_TRUE(plays(*clip, 0, 1000, 70)) << channels << " channel(s)";
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(s.timeSamples(), (70 + 1000) % 100);
        // A looping source would never end by itself and would be mixed into the next round's
        // recording. It is destroyed, and the world stepped, before that.
        t.world.destroy(&s.object());
        t.step();
    }
}

TEST_F(MixerTest, StopSilencesAndRewinds) {
    auto clip = ramp(1000);
    auto& s = source(clip);
    s.play();
    mix(300);
    s.stop();
    EXPECT_EQ(s.timeSamples(), 0);
    EXPECT_FALSE(s.isPlaying());
    mix(100);
    // Recorded frame 400 must be clip frame 0: 300 played and 100 silent frames came before, and
    // the stop dropped the old position.
    s.play();
    mix(100);
    EXPECT_TRUE(plays(*clip, 0, 300, 0));
    EXPECT_TRUE(silent(300, 100));
    EXPECT_TRUE(plays(*clip, 400, 100, 0));
}

TEST_F(MixerTest, IsPlayingAcrossTheSourceLife) {
    // `act` runs on a fresh source with a 100-frame clip; the other fields are what the source
    // must report right afterwards.
    struct Case {
        const char* what;
        std::function<void(AudioSource&, MixerTest&)> act;
        bool playing;
        int timeSamples;
    };
    // Positions follow from the 100 frames: a loop after 250 is at 50, a clip that has ended is
    // back at 0, and a position of 5000 is held to the last frame, 99. A second play() on a
    // playing source starts over, so 50 frames and then 5 give 5.
    const Case cases[] = {
        {"fresh", [](AudioSource&, MixerTest&) {}, false, 0},
        {"playing", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(10); }, true, 10},
        {"waiting out its delay", [](AudioSource& s, MixerTest& m) { s.playDelayed(1.0f); m.mix(10); }, true, 0},
        {"paused", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(10); s.pause(); }, false, 10},
        {"paused in its delay", [](AudioSource& s, MixerTest&) { s.playDelayed(1.0f); s.pause(); }, false, 0},
        {"resumed", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(10); s.pause(); s.unPause(); }, true, 10},
        {"unPause without a pause", [](AudioSource& s, MixerTest&) { s.unPause(); }, false, 0},
        {"stopped", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(10); s.stop(); }, false, 0},
        {"ended", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(300); }, false, 0},
        {"ended and played again", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(300); s.play(); m.mix(5); }, true, 5},
        {"played again while playing", [](AudioSource& s, MixerTest& m) { s.play(); m.mix(50); s.play(); m.mix(5); }, true, 5},
        {"looping past its end", [](AudioSource& s, MixerTest& m) { s.loop = true; s.play(); m.mix(250); }, true, 50},
        {"loop turned off while playing", [](AudioSource& s, MixerTest& m) {
             // After 150 frames the loop is at 50. With looping off, the next 100 run past the
             // end, so the source finishes and rewinds.
             s.loop = true; s.play(); m.mix(150); s.loop = false; s.sync(); m.mix(100); }, false, 0},
        {"without a clip", [](AudioSource& s, MixerTest& m) { s.clip = nullptr; s.play(); m.mix(10); }, false, 0},
        {"clip changed while playing", [](AudioSource& s, MixerTest& m) {
             // Once synced, a new clip ends the playback of the old one; the source does not carry
             // on at frame 10 of the new clip.
             s.play(); m.mix(10); s.clip = ramp(50); s.sync(); }, false, 0},
        {"position past the end", [](AudioSource& s, MixerTest&) { s.setTimeSamples(5000); }, false, 99},
    };
    for (const Case& c : cases) {
        auto& s = source(ramp(100));
        c.act(s, *this);
        EXPECT_EQ(s.isPlaying(), c.playing) << c.what;
        EXPECT_EQ(s.timeSamples(), c.timeSamples) << c.what;
        // Removes the source before the next case, so voices still playing or paused do not pile
        // up.
        t.world.destroy(&s.object());
        t.step();
    }
}

TEST_F(MixerTest, VolumesScaleAndTheLimiterKeepsManyLoudVoicesInRange) {
    auto quiet = ramp(1000);
    auto& a = source(quiet);
    a.volume = 0.5f;
    a.play();
    // Source and master volume multiply: 0.5 * 0.5 = 0.25. Frame 5 of the ramp is about 0.1025, so
    // about 0.0256 comes out.
    mixer.masterVolume = 0.5f;
    mix(10);
    EXPECT_FLOAT_EQ(left(5), quiet->sample(5) * 0.25f);
    a.volume = 0.0f;  // takes effect once synced
    a.sync();
    mix(10);
    EXPECT_TRUE(silent(10, 10));
    mixer.masterVolume = 1.0f;
    // Silences this source but leaves its object, and so its voice, in place; the count of loud
    // sources below allows for that.
    a.stop();

    // Just above the knee a peak is bent down, not cut.
    auto hot = std::make_shared<AudioClip>();
    // Written straight into the 16-bit samples, giving a constant level of about 0.9.
    hot->pcm.assign(100, AudioClip::toPcm(0.9f));
    source(hot).play();
    mixer.clearRecorded();
    mix(10);
    EXPECT_GT(left(0), 0.8f);
    EXPECT_LT(left(0), 0.9f);

    // Every voice at full scale, in phase: far past 1 before the limiter.
    auto loud = std::make_shared<AudioClip>();
    loud->channels = 2;
    std::vector<float> square;
    for (int i = 0; i < 200; ++i) {
        // A square wave of 50 frames, 25 up and 25 down, with the right side inverted. The 200
        // frames hold four whole periods, so looping keeps the phase.
        const float x = i % 50 < 25 ? 1.0f : -1.0f;
        square.insert(square.end(), {x, -x});
    }
    loud->setSamples(square);
    // Starts at 2 because the two sources above still hold a voice each; these fill the rest.
    for (int i = 2; i < AudioMixer::kMaxVoices; ++i) source(loud, true).play();
    mixer.clearRecorded();
    mix(1000);
    for (size_t i = 0; i < mixer.recorded().size(); ++i) {
        const float y = mixer.recorded()[i];
        ASSERT_LE(std::fabs(y), 1.0f) << i;
        ASSERT_GT(std::fabs(y), 0.95f) << i;  // bent, not lost
    }
    // The limiter must keep the sign: frame 0 is in the upper half of the wave, frame 30 in the
    // lower, and right is opposite to left.
    EXPECT_GT(left(0), 0.0f);
    EXPECT_LT(right(0), 0.0f);
    EXPECT_LT(left(30), 0.0f);
}

TEST_F(MixerTest, SourcesBeyondTheVoicesStaySilentAndAreLoggedOnce) {
    auto clip = ramp(100);
    std::vector<AudioSource*> sources;
    // Three sources more than there are voices. Nothing has been played when the warnings are
    // counted, so the voice is claimed when the source is added, not by play().
    for (int i = 0; i < AudioMixer::kMaxVoices + 3; ++i) sources.push_back(&source(clip));
    size_t warnings = 0;
    // rfind with position 0 can match only at the start of the line, so this counts lines that
    // begin with the prefix.
    for (const auto& line : t.lines()) warnings += line.rfind("WARNING: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1u);
    AudioSource& extra = *sources.back();
    extra.play();
    mix(10);
    // play() on a source without a voice has no effect, even though no other source is sounding.
    EXPECT_FALSE(extra.isPlaying());
    EXPECT_TRUE(silent(0, 10));

    // A destroyed source gives its voice back.
    t.world.destroy(&sources.front()->object());
    t.step();
    // The freed voice goes to this new source; the three that came too late earlier have not taken
    // it.
    auto& late = source(clip);
    late.play();
    EXPECT_TRUE(late.isPlaying());
}

TEST_F(MixerTest, HeadlessFramesMixTheirShareOfAudio) {
    // 2^-10 s is 46.875 frames: the fraction carries from frame to frame.
    const float dt = 1.0f / 1024.0f;
    tj::HeadlessOptions options;
    options.frameSeconds = dt;
    tj::HeadlessBackend backend(options);
    backend.attachAudio(&mixer);
    auto clip = ramp(1000);
    auto& s = source(clip);
    s.play();
    // Whole frames in n * 46.875: two steps give 93.75, so 93, and eight give exactly 375.
    // Dropping the fraction at each step would end at 8 * 46 = 368.
    const int64_t want[] = {46, 93, 140, 187, 234, 281, 328, 375};
    for (int64_t frames : want) {
        t.step(1, dt);
        backend.frameDone();
        EXPECT_EQ(backend.mixedFrames(), frames);
    }
    EXPECT_EQ(recordedFrames(), 375u);
    EXPECT_EQ(s.timeSamples(), 375);
    EXPECT_TRUE(plays(*clip, 0, 375, 0));
    backend.attachAudio(nullptr);
    // With no mixer attached a frame mixes nothing, and the total stays where it was.
    backend.frameDone();
    EXPECT_EQ(backend.mixedFrames(), 375);
}

// --- WAV -------------------------------------------------------------------

void put16(Bytes& b, uint32_t v) {
    // Low byte first, as WAV files store numbers. Bits above the sixteenth are dropped.
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Defaults describe 16-bit mono PCM at 48 kHz, so `{}` is a valid format. The cases fill the
// fields by position, so their order matters.
struct Fmt {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
};

Bytes fmtBody(const Fmt& f) {
    Bytes b;
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    // Bytes per second, then bytes per frame: 24-bit stereo has 2 * 24 / 8 = 6 bytes a frame.
    // Integer division rounds down for the odd widths in the refusal cases.
    put32(b, f.rate * f.channels * f.bits / 8);
    put16(b, static_cast<uint32_t>(f.channels * f.bits / 8));
    put16(b, f.bits);
    return b;
}

Bytes chunk(const char* id, const Bytes& body, std::optional<uint32_t> declared = {}) {
    // Copies exactly four characters, so the id must have at least that many.
    Bytes b(id, id + 4);
    // `declared` lets a test state a size that differs from the real body.
    put32(b, declared.value_or(static_cast<uint32_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    // An odd body gets a padding byte that the size does not count; a reader must skip it to find
    // the next chunk.
    if (body.size() % 2) b.push_back(0);
    return b;
}

Bytes riff(std::initializer_list<Bytes> chunks, std::optional<uint32_t> declared = {}) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    // The size covers "WAVE" and the chunks, not the eight bytes of id and size before them.
    put32(b, declared.value_or(static_cast<uint32_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes wav(const Fmt& f, const Bytes& pcm) { return riff({chunk("fmt ", fmtBody(f)), chunk("data", pcm)}); }

Bytes pcm16(std::initializer_list<int> values) {
    Bytes b;
    // Only the low 16 bits are written, so 0x8000 is stored as the sample -32768.
    for (int v : values) put16(b, static_cast<uint32_t>(v));
    return b;
}

Bytes pcmFloat(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        uint32_t u;
        // Takes the float's bit pattern as it is; a cast would convert the value.
        std::memcpy(&u, &v, 4);
        put32(b, u);
    }
    return b;
}

TEST(Wav, DecodesEveryEncodingItReads) {
    // This tag says that the real encoding stands in the sub-format further on, so the plain
    // 16-byte body needs the extension built below.
    Fmt extensible{0xFFFE, 1, 48000, 16};
    Bytes extBody = fmtBody(extensible);
    // Counts the bytes after this field: 2 for valid bits, 4 for the mask and 16 for the GUID.
    put16(extBody, 22);                  // extension size
    put16(extBody, 16);                  // valid bits
    put32(extBody, 0x4);                 // channel mask
    put16(extBody, 1);                   // sub-format: PCM
    // These 14 bytes stay zero, so the case loads only if the encoding is taken from the first two
    // bytes of the GUID.
    extBody.resize(extBody.size() + 14);  // rest of the GUID

    struct Case {
        const char* what;
        Bytes file;
        int channels;
        std::vector<float> samples;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Integers are divided by half their range: 16384 / 32768 and (192 - 128) / 128 are both 0.5.
    // At 24 kHz a midpoint goes between neighbours, and the last sample, having none after it, is
    // repeated. In the truncated file three values make one stereo frame, and the odd one is
    // dropped.
    const Case cases[] = {
        {"16-bit mono", wav({}, pcm16({0, 16384, 0x8000, 0x7FFF})), 1, {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
        {"8-bit unsigned", wav({1, 1, 48000, 8}, {128, 192, 0, 255}), 1, {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
        {"24-bit stereo", wav({1, 2, 48000, 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}), 2, {0.5f, -1.0f}},
        {"32-bit", wav({1, 1, 48000, 32}, {0, 0, 0, 0xC0}), 1, {-0.5f}},
        {"float stereo, out of range and NaN tamed", wav({3, 2, 48000, 32}, pcmFloat({0.25f, -0.25f, 1.5f, nan})),
         2, {0.25f, -0.25f, 32767.0f / 32768.0f, 0.0f}},
        {"extensible PCM", riff({chunk("fmt ", extBody), chunk("data", pcm16({16384}))}), 1, {0.5f}},
        {"24 kHz doubled by interpolation", wav({1, 1, 24000, 16}, pcm16({0, 16384})), 1, {0.0f, 0.25f, 0.5f, 0.5f}},
        // Odd chunks are padded; unknown ones skipped; data before fmt.
        {"odd chunk, data first", riff({chunk("LIST", {1, 2, 3}), chunk("data", pcm16({16384})), chunk("fmt ", fmtBody({}))}),
         1, {0.5f}},
        {"RIFF size 0, as streamed files have", riff({chunk("fmt ", fmtBody({})), chunk("data", pcm16({16384}))}, 0u), 1,
         {0.5f}},
        // A truncated file keeps its whole frames.
        {"data size past the end", riff({chunk("fmt ", fmtBody({1, 2, 48000, 16})), chunk("data", pcm16({16384, 0, 1}), 4000u)}),
         2, {0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::fromWav(c.file, "n", error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->name, "n");
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        // An exact comparison works because each expected value is a whole multiple of 1/32768.
        EXPECT_EQ(clip->floatSamples(), c.samples) << c.what;
    }
}

TEST(Wav, ResamplesToTheMixerRate) {
    struct Case {
        uint32_t rate;
        int frames;
        int want;
    };
    // The expected length is frames * 48000 / rate: 3 frames at 8 kHz become 3 * 6 = 18.
    for (const Case c : {Case{44100, 44100, 48000}, Case{22050, 2205, 4800}, Case{96000, 960, 480}, Case{8000, 3, 18}}) {
        Bytes pcm;
        // Two samples a frame, each 8192 / 32768 = 0.25. Interpolating between equal values must
        // give that value again, up to the last frame.
        for (int i = 0; i < c.frames * 2; ++i) put16(pcm, 8192);
        std::string error;
        auto clip = AudioClip::fromWav(wav({1, 2, c.rate, 16}, pcm), "x", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frames(), c.want) << c.rate;
        EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate), 1e-4f);
        for (float s : clip->floatSamples()) ASSERT_EQ(s, 0.25f) << c.rate;  // a level stays level
    }
}

TEST(Wav, RefusesWhatItCannotRead) {
    // 660000 one-byte samples are 660 s, which would become 31,680,000 frames at 48 kHz. Ten
    // minutes, the bound checked at the end of this test, are 28,800,000.
    Bytes huge = fmtBody({1, 1, 1000, 8});  // 11 minutes at 1 kHz: too long once at 48 kHz
    // A 52-byte file of four samples, small enough to cut at every length and to damage thousands
    // of times.
    const Bytes good = wav({}, pcm16({1, 2, 3, 4}));
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"RIFF of another kind", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"header only", riff({})},
        {"no format", riff({chunk("data", pcm16({1, 2}))})},
        {"no data", riff({chunk("fmt ", fmtBody({}))})},
        {"format cut short", riff({chunk("fmt ", Bytes(10, 1))})},
        {"format chunk claims more than there is", riff({chunk("fmt ", Bytes(8, 1), 16u)})},
        {"first chunk claims 4 GiB", riff({chunk("JUNK", {}, 0xFFFFFFFFu), chunk("fmt ", fmtBody({}))})},
        {"ADPCM", wav({2, 1, 48000, 4}, {1, 2})},
        {"12 bits", wav({1, 1, 48000, 12}, {1, 2})},
        {"64-bit float", wav({3, 1, 48000, 64}, Bytes(8, 0))},
        {"no channels", wav({1, 0, 48000, 16}, {1, 2})},
        {"six channels", wav({1, 6, 48000, 16}, Bytes(12, 0))},
        {"rate 0", wav({1, 1, 0, 16}, {1, 2})},
        {"no whole frame", wav({1, 2, 48000, 16}, {1, 2, 3})},
        {"too long", riff({chunk("fmt ", huge), chunk("data", Bytes(660000, 128))})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::fromWav(c.file, "x", error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }

    // Every cut and a few thousand damaged copies: an answer, never a crash.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        auto clip = AudioClip::fromWav(std::span(good.data(), n), "x", error);
        // Either outcome is right here: a cut inside the data may leave whole frames that still
        // load. A null clip without a message is not.
        EXPECT_TRUE(clip || !error.empty()) << n;
    }
    // A fixed seed, so a failing round comes back the same on every run.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 4000; ++round) {
        Bytes damaged = good;
        // The value comes from the top byte of one draw and the position from another. The right
        // side of an assignment is evaluated first, so the order of draws is fixed. Two of the
        // three hits may land on the same byte.
        for (int k = 0; k < 3; ++k) damaged[next() % damaged.size()] = static_cast<uint8_t>(next() >> 24);
        std::string error;
        auto clip = AudioClip::fromWav(damaged, "x", error);
        if (clip) {
            // A damaged size or rate must not inflate the clip: at most 600 s of stereo at 48 kHz,
            // 57,600,000 samples.
            ASSERT_LE(clip->pcm.size(), size_t{48000} * 600 * 2);
        }
    }
}

// --- asset folders ----------------------------------------------------------

TEST(AudioFolder, LoadsInByteOrderAndSkipsDamagedFiles) {
    const tjtest::TempDir tmp;
    const fs::path& root = tmp.path();
    // A directory whose name ends in .wav; it must be neither loaded nor warned about.
    fs::create_directories(root / "Sounds" / "folder.wav");
    const Bytes good = wav({}, pcm16({16384}));
    for (const char* name : {"b.wav", "a.wav", "B.wav", "_x.wav", "10.wav", "9.wav"})
        ASSERT_TRUE(tj::Files::writeAllBytes((root / "Sounds" / name).string(), good));
    // Holds a good WAV, so only its extension can keep it out.
    ASSERT_TRUE(tj::Files::writeAllBytes((root / "Sounds" / "c.txt").string(), good));
    ASSERT_TRUE(tj::Files::writeAllBytes((root / "Sounds" / "damaged.wav").string(), Bytes{'R', 'I', 'F', 'F'}));

    tjtest::TestWorld t;
    t.world.resources().setAssetRoot(root.string());
    std::vector<std::string> names;
    for (const auto& clip : t.world.resources().loadAllAudio("Sounds")) names.push_back(clip->name);
    // Names compare by byte value: digits, then capitals, the underscore and small letters. "10"
    // comes before "9" because '1' is less than '9'.
    EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "B", "_x", "a", "b"}));
    // Only the damaged file is reported. The check also guards the indexing of the first line
    // below.
    ASSERT_EQ(t.lines().size(), 1u);
    EXPECT_EQ(t.lines()[0].rfind("WARNING: ", 0), 0u);
    EXPECT_NE(t.lines()[0].find("damaged.wav"), std::string::npos) << t.lines()[0];

    // Emptied so that the next count sees only the warning for the folder that does not exist,
    // which gives an empty list.
    t.world.log().clear();
    EXPECT_TRUE(t.world.resources().loadAllAudio("Musics").empty());
    ASSERT_EQ(t.lines().size(), 1u);
    EXPECT_EQ(t.lines()[0].rfind("WARNING: ", 0), 0u);
}

}  // namespace
