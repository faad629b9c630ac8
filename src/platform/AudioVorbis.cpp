// Ogg Vorbis clips (AudioClip::fromOgg), decoded by Debian's stb_vorbis as
// they play. stb_vorbis believes what it reads, so the file's pages are
// walked and every checksum checked before it sees a byte: a damaged file
// is refused (and logged by the loader) at load instead of heard, or worse.

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/Audio.h"

// Only decoding from memory: no files, no streaming input.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include "platform/StbWarningsOff.h"
#include <stb_vorbis.h>  // the one home of its implementation
#include "platform/StbWarningsOn.h"

namespace tj {

namespace {

// Decoded at load: a stream that yields nothing is refused there.
constexpr int kFirstSliceFrames = 2048;

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, not reflected.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}();

uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The bytes of the file's whole pages, every one of one stream and with
// its checksum right; 0 with `error` set otherwise. A last page cut short
// is left out.
size_t wholePages(std::span<const uint8_t> d, std::string& error) {
    constexpr size_t kHeader = 27;
    size_t at = 0;
    int pages = 0;
    uint32_t serial = 0;
    bool ended = false;
    while (d.size() - at >= kHeader) {
        const uint8_t* page = d.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
            error = pages == 0 ? "not an Ogg file" : "damaged: no page where page " + std::to_string(pages + 1) + " should start";
            return 0;
        }
        const size_t segments = page[26];
        if (d.size() - at < kHeader + segments) break;
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += page[kHeader + s];
        const size_t length = kHeader + segments + body;
        if (d.size() - at < length) break;
        // One stream: its first page alone opens it, and nothing follows its end.
        const bool opens = (page[5] & 0x02) != 0;
        if (pages == 0) serial = u32(page + 14);
        if ((pages > 0 && (opens || u32(page + 14) != serial)) || ended) {
            error = "more than one stream";
            return 0;
        }
        ended = (page[5] & 0x04) != 0;
        uint32_t crc = 0;
        for (size_t i = 0; i < length; ++i) {
            const uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];  // the checksum itself counts as zeros
            crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFFu];
        }
        if (crc != u32(page + 22)) {
            error = "damaged: page " + std::to_string(pages + 1) + " fails its checksum";
            return 0;
        }
        at += length;
        ++pages;
    }
    if (pages == 0) {
        error = d.size() >= 4 && std::memcmp(d.data(), "OggS", 4) == 0 ? "no whole page" : "not an Ogg file";
        return 0;
    }
    return at;
}

}  // namespace

struct AudioClip::Decoder {
    std::vector<uint8_t> pages;  // what the decoder reads, for as long as it is open
    stb_vorbis* vorbis = nullptr;
    int16_t* out = nullptr;      // the clip's samples
    int channels = 1;
    int frames = 0;
    std::mutex lock;
    std::atomic<int> decoded{0};
    bool cut = false;  // the stream stopped before its length

    ~Decoder() { close(); }
    void close() {
        if (vorbis) stb_vorbis_close(vorbis);
        vorbis = nullptr;
        pages = {};
    }
    // Under `lock` (or before anyone else has the clip). A stream that stops early leaves the rest silent.
    void run(int upTo) {
        upTo = std::min(upTo, frames);
        int done = decoded.load(std::memory_order_relaxed);
        while (vorbis && done < upTo) {
            int16_t* at = out + static_cast<size_t>(done) * static_cast<size_t>(channels);
            // stb rounds to 16 bits and clips at full scale.
            const int got = stb_vorbis_get_samples_short_interleaved(vorbis, channels, at, (upTo - done) * channels);
            if (got <= 0) {
                cut = true;
                done = frames;
                break;
            }
            done += got;
            decoded.store(done, std::memory_order_release);
        }
        if (done >= frames) {
            decoded.store(frames, std::memory_order_release);
            close();
        }
    }
};

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

int AudioClip::decodedFrames() const {
    return decoder_ ? decoder_->decoded.load(std::memory_order_acquire) : frames();
}

int AudioClip::decodeTo(int frame) const {
    if (!decoder_) return frames();
    Decoder& d = *decoder_;
    const int ready = d.decoded.load(std::memory_order_acquire);
    if (frame <= ready || ready >= d.frames) return ready;
    std::lock_guard guard(d.lock);
    const int now = d.decoded.load(std::memory_order_relaxed);
    d.run(std::min<int64_t>(frame, int64_t{now} + kDecodeSliceFrames));
    return d.decoded.load(std::memory_order_relaxed);
}

std::shared_ptr<AudioClip> AudioClip::fromOgg(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    const size_t whole = wholePages(bytes, error);
    if (whole == 0) return nullptr;
    if (whole > static_cast<size_t>(INT_MAX)) {
        error = "too large";
        return nullptr;
    }
    auto decoder = std::make_unique<Decoder>();
    bytes.resize(whole);
    decoder->pages = std::move(bytes);
    int stbError = 0;
    decoder->vorbis = stb_vorbis_open_memory(decoder->pages.data(), static_cast<int>(whole), &stbError, nullptr);
    if (!decoder->vorbis) {
        error = "not a Vorbis stream (decoder error " + std::to_string(stbError) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder->vorbis);
    if (error = layoutRefusal(info.channels, info.sample_rate); !error.empty()) return nullptr;
    const int64_t length = stb_vorbis_stream_length_in_samples(decoder->vorbis);
    if (error = lengthRefusal(length, info.sample_rate); !error.empty()) return nullptr;

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = info.channels;
    clip->pcm.assign(static_cast<size_t>(length) * static_cast<size_t>(info.channels), 0);
    decoder->out = clip->pcm.data();
    decoder->channels = info.channels;
    decoder->frames = static_cast<int>(length);
    if (info.sample_rate != static_cast<uint32_t>(kSampleRate)) {
        // Not ours (the packer writes 48 kHz): decoded whole, then resampled.
        decoder->run(decoder->frames);
        clip->pcm = resampled(clip->pcm, clip->channels, info.sample_rate);
        error.clear();
        return clip;
    }
    decoder->run(kFirstSliceFrames);
    if (decoder->cut) {
        error = "no sound could be decoded";
        return nullptr;
    }
    if (decoder->vorbis) clip->decoder_ = std::move(decoder);
    error.clear();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFile(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return fromOgg(std::move(bytes), std::move(name), error);
    return fromWav(bytes, std::move(name), error);
}

}  // namespace tj
