#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tj {

namespace {

// Below the knee samples pass unchanged; above it they bend smoothly (same
// value and slope at the knee) towards 1 and never reach past it, so many
// loud voices at once thicken instead of cracking. A rational curve rather
// than tanh: a division is cheap enough to run on every sample.
constexpr float kKnee = 0.8f;
constexpr float kHeadroom = 1.0f - kKnee;

inline float softLimit(float x) {
    const float a = std::fabs(x);
    const float bent = a > kKnee ? 1.0f - kHeadroom * kHeadroom / (a - kKnee + kHeadroom)
                                 : (a <= kKnee ? a : 0.0f);  // neither: NaN, which would poison the device
    return std::copysign(bent, x);
}

float unitVolume(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

}  // namespace

// --- AudioSource --------------------------------------------------------------

void AudioSource::attached() { voice_ = world().audio().acquireVoice(); }

void AudioSource::detached() {
    if (voice_ >= 0) world().audio().releaseVoice(voice_);
    voice_ = -1;
}

void AudioSource::sync() {
    if (voice_ < 0) return;
    AudioMixer& m = world().audio();
    m.setClip(voice_, clip);
    m.setVolume(voice_, volume);
    m.setLoop(voice_, loop);
}

void AudioSource::play() {
    if (voice_ < 0) return;
    sync();
    world().audio().play(voice_, 0);
}

void AudioSource::playDelayed(float seconds) {
    if (voice_ < 0) return;
    sync();
    // Whole frames of audio; a negative or absurd delay plays at once.
    const double frames = static_cast<double>(seconds) * AudioMixer::kSampleRate;
    const int delay = frames > 0.0 && frames < 2.0e9 ? static_cast<int>(std::lround(frames)) : 0;
    world().audio().play(voice_, delay);
}

void AudioSource::pause() {
    if (voice_ >= 0) world().audio().pause(voice_);
}

void AudioSource::unPause() {
    if (voice_ >= 0) world().audio().unPause(voice_);
}

void AudioSource::stop() {
    if (voice_ >= 0) world().audio().stop(voice_);
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && world().audio().isPlaying(voice_); }

int AudioSource::timeSamples() const { return voice_ >= 0 ? world().audio().position(voice_) : 0; }

void AudioSource::setTimeSamples(int frames) {
    if (voice_ < 0) return;
    sync();  // the position belongs to the clip the source holds now
    world().audio().setPosition(voice_, frames);
}

// --- AudioMixer: main thread ---------------------------------------------------

AudioMixer::Voice* AudioMixer::taken(int voice) {
    if (voice < 0 || voice >= kMaxVoices) return nullptr;
    Voice& v = voices_[static_cast<size_t>(voice)];
    return v.state == State::Free ? nullptr : &v;
}

const AudioMixer::Voice* AudioMixer::taken(int voice) const {
    if (voice < 0 || voice >= kMaxVoices) return nullptr;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return v.state == State::Free ? nullptr : &v;
}

int AudioMixer::acquireVoice() {
    {
        std::lock_guard guard(lock_);
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = voices_[static_cast<size_t>(i)];
            if (v.state != State::Free) continue;
            v = Voice{};
            v.state = State::Stopped;
            return i;
        }
    }
    if (!exhaustionLogged_) {
        exhaustionLogged_ = true;
        logLine("WARNING: every audio voice is taken (" + std::to_string(kMaxVoices) +
                "); further audio sources stay silent");
    }
    return -1;
}

void AudioMixer::releaseVoice(int voice) {
    AudioClipRef drop;  // freed after the lock: a clip can be large
    std::lock_guard guard(lock_);
    if (Voice* v = taken(voice)) {
        *v = Voice{};
        drop = std::move(clips_[static_cast<size_t>(voice)]);
    }
}

void AudioMixer::setClip(int voice, AudioClipRef clip) {
    AudioClipRef drop;
    std::lock_guard guard(lock_);
    Voice* v = taken(voice);
    if (!v || v->clip == clip.get()) return;
    AudioClipRef& held = clips_[static_cast<size_t>(voice)];
    drop = std::move(held);
    held = std::move(clip);
    v->clip = held.get();
    v->state = State::Stopped;
    v->position = 0;
    v->delay = 0;
}

void AudioMixer::setVolume(int voice, float volume) {
    std::lock_guard guard(lock_);
    if (Voice* v = taken(voice)) v->volume = unitVolume(volume);
}

void AudioMixer::setLoop(int voice, bool loop) {
    std::lock_guard guard(lock_);
    if (Voice* v = taken(voice)) v->loop = loop;
}

void AudioMixer::play(int voice, int delayFrames) {
    std::lock_guard guard(lock_);
    Voice* v = taken(voice);
    if (!v || !v->clip) return;
    if (v->state == State::Playing || v->state == State::Delayed || v->state == State::Finished) v->position = 0;
    v->delay = std::max(delayFrames, 0);
    v->state = v->delay > 0 ? State::Delayed : State::Playing;
}

void AudioMixer::pause(int voice) {
    std::lock_guard guard(lock_);
    Voice* v = taken(voice);
    if (v && (v->state == State::Playing || v->state == State::Delayed)) v->state = State::Paused;
}

void AudioMixer::unPause(int voice) {
    std::lock_guard guard(lock_);
    Voice* v = taken(voice);
    if (v && v->state == State::Paused) v->state = v->delay > 0 ? State::Delayed : State::Playing;
}

void AudioMixer::stop(int voice) {
    std::lock_guard guard(lock_);
    if (Voice* v = taken(voice)) {
        v->state = State::Stopped;
        v->position = 0;
        v->delay = 0;
    }
}

void AudioMixer::setPosition(int voice, int frame) {
    std::lock_guard guard(lock_);
    Voice* v = taken(voice);
    if (!v) return;
    const int64_t last = v->clip ? std::max(v->clip->frames() - 1, 0) : 0;
    v->position = std::clamp<int64_t>(frame, 0, last);
    // A clip that had ended starts from here at the next play.
    if (v->state == State::Finished) v->state = State::Stopped;
}

bool AudioMixer::isPlaying(int voice) const {
    std::lock_guard guard(lock_);
    const Voice* v = taken(voice);
    return v && (v->state == State::Playing || v->state == State::Delayed);
}

int AudioMixer::position(int voice) const {
    std::lock_guard guard(lock_);
    const Voice* v = taken(voice);
    return v ? static_cast<int>(v->position) : 0;
}

void AudioMixer::setRecording(bool on) {
    std::lock_guard guard(lock_);
    recording_ = on;
}

// --- AudioMixer: audio thread --------------------------------------------------

void AudioMixer::mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    const size_t samples = static_cast<size_t>(frames) * kChannels;
    std::memset(out, 0, samples * sizeof(float));
    std::lock_guard guard(lock_);
    for (Voice& v : voices_) {
        if (v.state != State::Playing && v.state != State::Delayed) continue;
        int at = 0;  // first frame of the block this voice sounds in
        if (v.state == State::Delayed) {
            if (v.delay >= frames) {
                v.delay -= frames;
                continue;
            }
            at = static_cast<int>(v.delay);
            v.delay = 0;
            v.state = State::Playing;
        }
        const AudioClip* clip = v.clip;
        const int64_t length = clip ? clip->frames() : 0;
        if (length <= 0 || (v.position >= length && !v.loop)) {
            v.state = State::Finished;
            v.position = 0;
            continue;
        }
        if (v.position >= length) v.position %= length;
        // The step's size folded into the gain: a power of two, so each
        // sample comes out as sample() * volume would give it.
        const float gain = v.volume * AudioClip::kUnit;
        const int16_t* src = clip->pcm.data();
        const bool stereo = clip->channels == 2;
        const int64_t stride = clip->channels;  // other layouts: their first channel
        // A clip still decoding is pulled along as far as this block reaches;
        // what is not there yet sounds as silence. Frames before the
        // position (a loop's start) were decoded first.
        const int64_t ready =
            clip->decodeTo(static_cast<int>(std::min<int64_t>(length, v.position + (frames - at))));
        while (at < frames) {
            const int span = static_cast<int>(std::min<int64_t>(frames - at, length - v.position));
            const int run = static_cast<int>(std::clamp<int64_t>(ready - v.position, 0, span));
            float* dst = out + static_cast<size_t>(at) * kChannels;
            if (stereo) {
                const int16_t* s = src + v.position * 2;
                for (int i = 0; i < run * 2; ++i) dst[i] += static_cast<float>(s[i]) * gain;
            } else if (stride == 1) {
                const int16_t* s = src + v.position;
                for (int i = 0; i < run; ++i) {
                    const float x = static_cast<float>(s[i]) * gain;
                    dst[2 * i] += x;
                    dst[2 * i + 1] += x;
                }
            } else {
                const int16_t* s = src + v.position * stride;
                for (int i = 0; i < run; ++i) {
                    const float x = static_cast<float>(s[i * stride]) * gain;
                    dst[2 * i] += x;
                    dst[2 * i + 1] += x;
                }
            }
            at += span;
            v.position += span;
            if (v.position < length) continue;
            if (v.loop) {
                v.position = 0;  // the frame after the last is frame 0
            } else {
                v.state = State::Finished;
                v.position = 0;
                break;
            }
        }
    }
    const float master = unitVolume(masterVolume.load(std::memory_order_relaxed));
    for (size_t i = 0; i < samples; ++i) out[i] = softLimit(out[i] * master);
    if (recording_) recorded_.insert(recorded_.end(), out, out + samples);
}

// --- frame clock --------------------------------------------------------------

void FrameClockAudio::attach(AudioMixer* mixer) {
    mixer_ = mixer;
    carry_ = 0.0;
}

void FrameClockAudio::advance(double seconds) {
    if (!mixer_) return;
    const double due = seconds * AudioMixer::kSampleRate + carry_;
    if (!(due > 0.0)) return;  // also NaN
    int64_t frames = static_cast<int64_t>(due);
    carry_ = due - static_cast<double>(frames);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
        mixer_->mix(block_.data(), n);
        frames -= n;
        mixedFrames_ += n;
    }
}

}  // namespace tj
