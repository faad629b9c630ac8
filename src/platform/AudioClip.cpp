// WAV decoding for AudioClip::fromWav. Files come from our own tools, but a
// damaged or foreign file must never crash the game: every chunk is walked
// within the bytes actually there, and sizes in the headers are believed
// only as far as the file reaches.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Audio.h"

namespace tj {

namespace {

// The encodings accepted here. The extensible tag is only a wrapper, which fromWav replaces with
// the tag inside it before the encoding is judged.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 768000;
// The length limit in frames at the clip's own rate. lengthRefusal holds both the file's frame
// count and the resampled one to it.
constexpr int64_t kMaxFrames = int64_t{AudioClip::kSampleRate} * AudioClip::kMaxSeconds;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The casts come before the shifts because a byte of 0x80 or more shifted left by 24 would
// overflow a signed int.
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool isId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
};

// Expects a format that fromWav has already checked, with bits / 8 readable bytes at `p`. Results
// lie within -1 to 1.
float decodeSample(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float x;
        // Copied rather than read through a cast pointer, since a sample may start at any address.
        std::memcpy(&x, p, sizeof x);
        // clamp would let NaN through, so anything not finite becomes silence first.
        if (!std::isfinite(x)) return 0.0f;
        return std::clamp(x, -1.0f, 1.0f);
    }
    switch (f.bits) {
        // 8-bit WAV samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0 and 192 gives
        // 0.5.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
        case 24: {
            // Shift into the top of 32 bits so the sign comes along.
            const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                                   static_cast<uint32_t>(p[2]) << 24);
            // The low eight bits are zero, so the division is exact and keeps the sign: bytes 00
            // 00 80 make -2147483648, then -8388608, then -1.0.
            return static_cast<float>(v / 256) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<int32_t>(u32(p))) / 2147483648.0f;
    }
}

}  // namespace

// The negated test catches NaN as well, which becomes 0, while -1 and anything below it become
// -32768. The upper cap is needed because 1.0 * 32768 is one more than an int16_t can hold.
int16_t AudioClip::toPcm(float x) {
    if (!(x > -1.0f)) return x <= -1.0f ? int16_t{-32768} : int16_t{0};  // also NaN
    return static_cast<int16_t>(std::lround(std::min(x, 32767.0f * kUnit) * 32768.0f));
}

std::vector<float> AudioClip::floatSamples() const {
    std::vector<float> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) out[i] = sample(i);
    return out;
}

// Replaces the samples only: `channels` stays as it is, so the input must be interleaved to match
// it.
void AudioClip::setSamples(std::span<const float> samples) {
    pcm.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = toPcm(samples[i]);
}

// An empty answer means accepted. Run this before lengthRefusal and resampled: they divide by the
// rate or the channel count, and this check rules out zero for both.
std::string AudioClip::layoutRefusal(int channels, uint32_t rate) {
    if (channels != 1 && channels != 2)
        return "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)";
    if (rate == 0 || rate > kMaxSampleRate) return "unsupported sample rate " + std::to_string(rate);
    return {};
}

std::string AudioClip::lengthRefusal(int64_t frames, uint32_t rate) {
    if (frames <= 0) return "no samples";
    // Adding half the rate rounds to the nearest frame. Both counts are tested because a low rate
    // grows the clip: a single frame at 1 Hz becomes kSampleRate frames.
    const int64_t outFrames = (frames * kSampleRate + rate / 2) / rate;
    if (frames > kMaxFrames || outFrames > kMaxFrames) return "longer than " + std::to_string(kMaxSeconds) + " s";
    return {};
}

// Linear interpolation between neighbouring input frames, channel by channel. The input needs at
// least one frame. With kSampleRate at 48000, the mono samples 0, 100 at 24000 Hz become 0, 50,
// 100, 100: positions past the last frame repeat it.
std::vector<int16_t> AudioClip::resampled(const std::vector<int16_t>& in, int channels, uint32_t rate) {
    const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
    const int64_t target = kSampleRate;
    // One frame at 768000 Hz would round to none, so at least one is kept.
    const int64_t outFrames = std::max<int64_t>(1, (inFrames * target + rate / 2) / rate);
    std::vector<int16_t> out(static_cast<size_t>(outFrames * channels));
    for (int64_t j = 0; j < outFrames; ++j) {
        // Position in units of 1/kSampleRate of an input frame. Whole numbers computed afresh from
        // `j` keep rounding errors from adding up over a long clip.
        const int64_t pos = j * static_cast<int64_t>(rate);
        const int64_t i0 = std::min(pos / target, inFrames - 1);
        const int64_t i1 = std::min(i0 + 1, inFrames - 1);
        const float frac = static_cast<float>(pos % target) / static_cast<float>(target);
        for (int c = 0; c < channels; ++c) {
            const float a = in[static_cast<size_t>(i0 * channels + c)];
            const float b = in[static_cast<size_t>(i1 * channels + c)];
            out[static_cast<size_t>(j * channels + c)] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return out;
}

// Walks the chunks first, then checks what it found, and decodes last. A refusal returns null with
// the reason in `error`; success clears `error`. The clip keeps no pointer into `bytes`.
std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    const uint8_t* data = bytes.data();
    const uint64_t size = bytes.size();
    if (size < 12 || !isId(data, "RIFF") || !isId(data + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }

    Format format;
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    uint64_t pcmBytes = 0;
    // The RIFF size is often wrong (streamed writers leave 0 or -1): the
    // chunks are walked to the end of the bytes instead.
    uint64_t at = 12;
    // The condition guarantees a whole chunk header and keeps `size - body` from going below zero.
    // With 64-bit offsets, a declared size near 4 GiB cannot wrap `at`.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const uint64_t declared = u32(chunk + 4);
        const uint64_t body = at + 8;
        const uint64_t available = std::min(declared, size - body);
        // The first format chunk counts and later ones are ignored, as with data chunks. Either
        // may come first, since decoding waits until the walk is over.
        if (isId(chunk, "fmt ") && !haveFormat) {
            // The fields read below end at byte 16 of the chunk; the sub-format GUID of the
            // extensible form ends at byte 40.
            if (available < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            const uint8_t* f = data + body;
            format.tag = u16(f);
            format.channels = u16(f + 2);
            format.rate = u32(f + 4);
            format.bits = u16(f + 14);
            if (format.tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (available < 40) {
                    error = "extensible format chunk too short";
                    return nullptr;
                }
                format.tag = u16(f + 24);
            }
            haveFormat = true;
        } else if (isId(chunk, "data") && !pcm) {
            // An empty data chunk still sets the pointer, so it is reported as "no samples" and
            // not as a missing chunk.
            pcm = data + body;
            pcmBytes = available;  // a truncated file keeps what it has
        }
        // Steps by the declared size, not the available one: a chunk claiming more than the file
        // holds puts `at` past the end and stops the walk. A declared size of 5 moves 6 bytes on.
        at = body + declared + (declared & 1);  // chunks are padded to even sizes
    }

    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
        error = "unsupported encoding " + std::to_string(format.tag) + " (PCM or float only)";
        return nullptr;
    }
    // Only whole-byte sizes pass, which `bits / 8` relies on, and decodeSample's default case is
    // left with 32-bit PCM alone.
    const bool bitsOk = format.tag == kFormatFloat
                            ? format.bits == 32
                            : format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    if (!bitsOk) {
        error = "unsupported sample size of " + std::to_string(format.bits) + " bits";
        return nullptr;
    }
    if (error = layoutRefusal(format.channels, format.rate); !error.empty()) return nullptr;
    if (!pcm) {
        error = "no data chunk";
        return nullptr;
    }
    const uint64_t frameBytes = static_cast<uint64_t>(format.channels) * static_cast<uint64_t>(format.bits / 8);
    // The division drops a partial last frame: 10 bytes of 16-bit stereo give 2 frames, with 2
    // bytes left over.
    const int64_t frames = static_cast<int64_t>(pcmBytes / frameBytes);
    if (error = lengthRefusal(frames, format.rate); !error.empty()) return nullptr;

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = format.channels;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(format.channels);
    const size_t step = static_cast<size_t>(format.bits / 8);
    std::vector<int16_t> decoded(count);
    for (size_t i = 0; i < count; ++i) decoded[i] = toPcm(decodeSample(pcm + i * step, format));
    // Resampling works on the 16-bit values, after toPcm. At the clip's own rate the buffer is
    // moved without a copy.
    clip->pcm = format.rate == static_cast<uint32_t>(kSampleRate) ? std::move(decoded)
                                                                       : resampled(decoded, format.channels, format.rate);
    error.clear();
    return clip;
}

}  // namespace tj
