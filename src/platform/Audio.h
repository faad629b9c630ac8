#pragma once
// Audio: clips, the sources scripts play them through, and the mixer that
// turns the playing sources into 48 kHz stereo float samples.
//
// Threads: everything here is used from the main thread, except
// AudioMixer::mix, which the backend's audio device calls from its own
// thread (a backend without a device calls it on the main thread, once a
// frame, through FrameClockAudio; the headless backend keeps what it mixed
// for tests). The two sides meet under one short
// lock held only while commands are applied and one block is mixed; mixing
// allocates nothing.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace tj {

// Decoded audio: interleaved 16-bit samples at 48 kHz, mono or stereo.
// Sixteen bits are what the game's files hold, and half the memory of
// floats; a sample's value is pcm / 32768 (sample() and setSamples() speak
// floats for code that thinks in -1..1).
//
// A clip from an Ogg Vorbis file decodes as it is played: `pcm` has
// the clip's whole length from the start, and the frames before
// decodedFrames() hold its sound (the rest is silence until the decoder
// gets there). The mixer pulls the decoder along a block at a time, so a
// long piece of music never costs one frame its whole decoding.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;

    AudioClip();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;         // file name without extension: the clip's name
    int channels = 1;         // 1 or 2
    std::vector<int16_t> pcm;  // frames × channels; a decoding clip's belong to its decoder

    static constexpr float kUnit = 1.0f / 32768.0f;  // one step of pcm in -1..1
    // -1..1 (NaN as 0) to the nearest 16-bit step; full scale is 32767.
    static int16_t toPcm(float x);
    float sample(size_t i) const { return static_cast<float>(pcm[i]) * kUnit; }
    std::vector<float> floatSamples() const;
    void setSamples(std::span<const float> samples);

    int frames() const { return channels > 0 ? static_cast<int>(pcm.size()) / channels : 0; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }

    // Frames from the start that hold their sound: frames(), but for a clip
    // still decoding.
    int decodedFrames() const;
    // Decodes on towards `frame` (at most kDecodeSliceFrames more per call,
    // so that a jump far ahead is spread over several blocks) and answers
    // decodedFrames(). Any thread; a clip with nothing left answers at once.
    int decodeTo(int frame) const;
    static constexpr int kDecodeSliceFrames = 16384;
    // Longer clips are refused rather than decoded into hundreds of megabytes.
    static constexpr int kMaxSeconds = 600;

    // A clip from a RIFF/WAVE file (PCM 8/16/24/32-bit or float 32, mono or
    // stereo, any rate: resampled to 48 kHz). Null with `error` set on
    // anything else or a damaged file.
    static std::shared_ptr<AudioClip> fromWav(std::span<const uint8_t> bytes, std::string name, std::string& error);
    // A clip from an Ogg Vorbis file (one stream, mono or stereo). Every
    // page's checksum is checked first, so a damaged file is refused here
    // rather than heard; a file cut short keeps its whole pages. 48 kHz
    // decodes as it plays; other rates are decoded and resampled at once.
    static std::shared_ptr<AudioClip> fromOgg(std::vector<uint8_t> bytes, std::string name, std::string& error);
    // Either of the two, told apart by the file's first bytes.
    static std::shared_ptr<AudioClip> fromFile(std::vector<uint8_t> bytes, std::string name, std::string& error);

private:
    // What every file format is held to: empty when the mixer plays such a
    // clip, else why not.
    static std::string layoutRefusal(int channels, uint32_t rate);
    static std::string lengthRefusal(int64_t frames, uint32_t rate);
    // Linear interpolation to kSampleRate; frames keep their channels.
    static std::vector<int16_t> resampled(const std::vector<int16_t>& in, int channels, uint32_t rate);
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;  // null once everything is decoded
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioMixer;

// A source on a scene object. Play/stop take effect in the mixer at once (the
// next block the device pulls); isPlaying and timeSamples read the mixer.
// Each source holds one mixer voice while attached; when every voice is
// taken, the source stays silent (logged once per mixer).
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;

    // From timeSamples (0 after a stop or once the clip has ended); a
    // paused source resumes, a playing one starts over. No clip: nothing.
    void play();
    void playDelayed(float seconds); // play after `seconds` of audio time
    void pause();                    // keeps the position
    void unPause();                  // resumes where it stopped
    void stop();                     // position back to 0
    // Playing or waiting out its delay; false when paused, stopped or done.
    bool isPlaying() const;
    // Position in frames of the clip.
    int timeSamples() const;
    void setTimeSamples(int frames);

    // Pushes clip, volume and loop to the mixer; play() and setTimeSamples()
    // do it too. Call after changing them on a playing source. A different
    // clip stops the source (position 0).
    void sync();

protected:
    void attached() override;
    void detached() override;

private:
    int voice_ = -1;  // slot in the mixer
};

class AudioMixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 32;

    // Main thread.
    int acquireVoice();   // -1 when every voice is taken (logged once)
    void releaseVoice(int voice);
    void setClip(int voice, AudioClipRef clip);
    void setVolume(int voice, float volume);
    void setLoop(int voice, bool loop);
    void play(int voice, int delayFrames);
    void pause(int voice);
    void unPause(int voice);
    void stop(int voice);
    void setPosition(int voice, int frame);  // clamped into the clip
    bool isPlaying(int voice) const;
    int position(int voice) const;
    // 0..1, read by the audio thread at each block.
    std::atomic<float> masterVolume{1.0f};

    // Audio thread (or the headless backend): mixes `frames` stereo frames
    // into `out` (interleaved, overwritten), soft-limited to -1..1.
    void mix(float* out, int frames);

    // Headless: what mix() produced, kept when recording is on (it grows
    // without bound: tests only).
    void setRecording(bool on);
    const std::vector<float>& recorded() const { return recorded_; }
    void clearRecorded() { recorded_.clear(); }

private:
    enum class State : uint8_t { Free, Stopped, Delayed, Playing, Paused, Finished };
    struct Voice {
        const AudioClip* clip = nullptr;  // kept alive by clips_[i]
        float volume = 1.0f;
        bool loop = false;
        State state = State::Free;
        int64_t position = 0;   // frames into the clip
        int64_t delay = 0;      // frames left before playing
    };
    // Under lock_: the voice when the index is valid and taken, else null.
    Voice* taken(int voice);
    const Voice* taken(int voice) const;

    mutable std::mutex lock_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<AudioClipRef, kMaxVoices> clips_{};  // main thread only
    bool recording_ = false;
    bool exhaustionLogged_ = false;
    std::vector<float> recorded_;
};

// The mixer driven by the frame clock, for a backend that no device pulls
// from (headless, or a window without a sound card): each frame mixes that
// frame's length of audio on the calling thread, the fraction of a sample
// carried over, so that sources end when their clips do in game time.
class FrameClockAudio {
public:
    // Null detaches. The carried fraction starts over.
    void attach(AudioMixer* mixer);
    bool attached() const { return mixer_ != nullptr; }
    // Mixes `seconds` of audio (nothing for 0, a negative time or NaN).
    void advance(double seconds);
    // Sample frames mixed so far, over every mixer attached.
    int64_t mixedFrames() const { return mixedFrames_; }

private:
    static constexpr int kBlockFrames = 1024;
    AudioMixer* mixer_ = nullptr;
    double carry_ = 0.0;  // frames owed from earlier calls, below one
    int64_t mixedFrames_ = 0;
    std::array<float, kBlockFrames * AudioMixer::kChannels> block_{};
};

}  // namespace tj
