#pragma once
// Audio synthesis kit for the build-time sound generator: oscillators,
// envelopes, filters, a small reverb, loudness measurement and a 16-bit WAV
// writer. Everything is deterministic (seeded noise, no clocks) so that a
// build always writes the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace tj::synth {

constexpr int kRate = 48000;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Mono = std::vector<float>;
struct Stereo {
    Mono left, right;
};

inline int frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double cents(double c) { return std::pow(2.0, c / 1200.0); }
inline double dbGain(double db) { return std::pow(10.0, db / 20.0); }
inline double gainDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

// xorshift64*: fixed seed per sound, so noise is the same on every build.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double next() {  // -1..1
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(v >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    uint64_t state_;
};

// Smooth 0→1 over `length` seconds (smoothstep): flat at both ends, so an
// envelope or fade built from it has no corner to click on.
inline double smoothRise(double t, double length) {
    if (t <= 0.0) return 0.0;
    if (t >= length) return 1.0;
    const double u = t / length;
    return u * u * (3.0 - 2.0 * u);
}

// A note envelope: smooth attack, exponential decay towards `sustain`, and a
// smooth release starting at `noteOff`. Zero before 0 and after the release.
struct Envelope {
    double attack = 0.005;
    double decay = 0.2;      // time constant
    double sustain = 0.0;    // level the decay tends to
    double noteOff = 1e9;    // release start, seconds from the note's start
    double release = 0.05;

    double at(double t) const {
        if (t <= 0.0) return 0.0;
        const double held = t < attack || sustain >= 1.0 ? 1.0 : sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
        double v = smoothRise(t, attack) * held;
        if (t > noteOff) v *= 1.0 - smoothRise(t - noteOff, release);
        return v;
    }
    double end() const { return noteOff + release; }
};

// Band-limited saw and square (polyBLEP): warm without aliasing fizz.
class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    double saw(double hz) {
        const double dt = hz / kRate;
        const double v = 2.0 * phase_ - 1.0 - blep(phase_, dt);
        advance(dt);
        return v;
    }
    double square(double hz) {
        const double dt = hz / kRate;
        double v = phase_ < 0.5 ? 1.0 : -1.0;
        v += blep(phase_, dt);
        v -= blep(std::fmod(phase_ + 0.5, 1.0), dt);
        advance(dt);
        return v;
    }
    double sine(double hz) {
        const double v = std::sin(kTwoPi * phase_);
        advance(hz / kRate);
        return v;
    }

private:
    static double blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    void advance(double dt) {
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }
    double phase_;
};

// A sine of fixed frequency by rotation: two multiply-adds a sample instead
// of a sin() call, for the many steady partials of the music.
class Rotor {
public:
    explicit Rotor(double hz) : cw_(std::cos(kTwoPi * hz / kRate)), sw_(std::sin(kTwoPi * hz / kRate)) {}
    double sin() const { return s_; }
    double cos() const { return c_; }
    void step() {
        const double s = s_ * cw_ + c_ * sw_;
        c_ = c_ * cw_ - s_ * sw_;
        s_ = s;
    }

private:
    double cw_, sw_;
    double s_ = 0.0, c_ = 1.0;
};

// State-variable filter (trapezoidal): stays well-behaved when the cutoff
// moves every sample, which the brass and the pads need.
class Svf {
public:
    void set(double hz, double q) {
        hz = std::clamp(hz, 10.0, 0.45 * kRate);
        const double g = std::tan(std::numbers::pi * hz / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // One sample in; low, band and high pass out.
    void tick(double in) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = v1;
        high = in - k_ * v1 - v2;
    }
    double lowpass(double in) { tick(in); return low; }
    double bandpass(double in) { tick(in); return band; }
    double highpass(double in) { tick(in); return high; }

    double low = 0.0, band = 0.0, high = 0.0;

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double tick(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Loudness weighting of ITU-R BS.1770 at 48 kHz (a high shelf and a
// high pass): low rumble counts less, presence more, as the ear hears it.
inline std::array<Biquad, 2> kWeighting() {
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    return {shelf, highPass};
}

// Loudness of a short effect: the loudest 100 ms window of the weighted
// signal, as mean-square dB. Short sounds are measured over the whole
// window (silence included), the way the ear sums short bursts.
inline double effectLoudnessDb(const Mono& x) {
    auto k = kWeighting();
    std::vector<double> sq(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double w = k[1].tick(k[0].tick(x[i]));
        sq[i] = w * w;
    }
    const size_t window = static_cast<size_t>(kRate / 10);
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < sq.size(); ++i) {
        sum += sq[i];
        if (i >= window) sum -= sq[i - window];
        best = std::max(best, sum);
    }
    return 10.0 * std::log10(std::max(best / static_cast<double>(window), 1e-20));
}

// Loudness of a whole stereo piece: weighted mean square over all of it
// (both channels summed, as for programme loudness).
inline double programLoudnessDb(const Stereo& x) {
    double total = 0.0;
    for (const Mono* ch : {&x.left, &x.right}) {
        auto k = kWeighting();
        // Run the filters over the piece twice so that, for a loop, the
        // measured pass starts with the state its own end leaves.
        for (int pass = 0; pass < 2; ++pass) {
            for (float s : *ch) {
                const double w = k[1].tick(k[0].tick(s));
                if (pass == 1) total += w * w;
            }
        }
    }
    return 10.0 * std::log10(std::max(total / static_cast<double>(x.left.size()), 1e-20));
}

// A small stereo room (Schroeder/Freeverb layout: parallel damped combs,
// then allpasses). Warmth for the music; the effects stay dry.
class Reverb {
public:
    Reverb(double roomSize, double damping) : feedback_(roomSize), damp_(damping) {
        static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kAllpasses[4] = {556, 441, 341, 225};
        constexpr int kSpread = 23;
        const double scale = kRate / 44100.0;
        for (int ch = 0; ch < 2; ++ch) {
            for (int i = 0; i < 8; ++i) combs_[ch][i].buf.assign(static_cast<size_t>((kCombs[i] + ch * kSpread) * scale), 0.0f);
            for (int i = 0; i < 4; ++i) allpasses_[ch][i].buf.assign(static_cast<size_t>((kAllpasses[i] + ch * kSpread) * scale), 0.0f);
        }
    }
    // Mono in, the wet stereo pair out.
    void tick(double in, double& outLeft, double& outRight) {
        const double x = in * 0.015;
        double out[2];
        for (int ch = 0; ch < 2; ++ch) {
            double acc = 0.0;
            for (Comb& c : combs_[ch]) {
                const float y = c.buf[c.pos];
                c.store = static_cast<float>(y * (1.0 - damp_) + c.store * damp_);
                c.buf[c.pos] = static_cast<float>(x + c.store * feedback_);
                if (++c.pos == c.buf.size()) c.pos = 0;
                acc += y;
            }
            for (Allpass& a : allpasses_[ch]) {
                const float b = a.buf[a.pos];
                a.buf[a.pos] = static_cast<float>(acc + b * 0.5);
                if (++a.pos == a.buf.size()) a.pos = 0;
                acc = b - acc;
            }
            out[ch] = acc;
        }
        outLeft = out[0];
        outRight = out[1];
    }

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    double feedback_, damp_;
    std::array<std::array<Comb, 8>, 2> combs_;
    std::array<std::array<Allpass, 4>, 2> allpasses_;
};

inline float peakOf(const Mono& x) {
    float p = 0.0f;
    for (float s : x) p = std::max(p, std::abs(s));
    return p;
}

inline double rmsDb(const Mono& x) {
    double sum = 0.0;
    for (float s : x) sum += static_cast<double>(s) * s;
    return 10.0 * std::log10(std::max(sum / static_cast<double>(std::max<size_t>(x.size(), 1)), 1e-20));
}

inline void scale(Mono& x, double gain) {
    for (float& s : x) s = static_cast<float>(s * gain);
}

// Lowers a signal's loudest moments to `ceiling` with a smooth gain shared
// by its channels: the gain starts down `attack` seconds ahead of a peak (a
// look-ahead, so nothing overshoots) and recovers over about `release`
// seconds. Only the few strokes that stand out are touched. Circular, for
// a loop: the gain at the end runs into the start (an effect that begins
// and ends at silence is not affected by that).
inline void limitPeaks(const std::vector<Mono*>& channels, double ceiling, double attack, double release) {
    const size_t n = channels.empty() ? 0 : channels.front()->size();
    if (n == 0) return;
    const size_t a = std::clamp<size_t>(static_cast<size_t>(frames(attack)), 1, n);
    std::vector<double> need(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double peak = 0.0;
        for (const Mono* ch : channels) peak = std::max(peak, static_cast<double>(std::abs((*ch)[i])));
        if (peak > ceiling) need[i] = ceiling / peak;
    }
    // hold[i]: the lowest need in [i, i + a), by a monotonic queue.
    std::vector<double> hold(n);
    std::vector<size_t> queue;  // positions in the unrolled run, needs rising
    size_t head = 0;
    for (size_t j = 0; j < n + a - 1; ++j) {
        while (queue.size() > head && need[queue.back() % n] >= need[j % n]) queue.pop_back();
        queue.push_back(j);
        if (j + 1 < a) continue;
        const size_t i = j + 1 - a;
        while (queue[head] < i) ++head;
        hold[i] = need[queue[head] % n];
    }
    // The mean of the `a` holds that all cover sample i is no more than
    // need[i], and it ramps instead of stepping.
    std::vector<double> smooth(n);
    double sum = 0.0;
    for (size_t k = n - a + 1; k < n; ++k) sum += hold[k];
    for (size_t i = 0; i < n; ++i) {
        sum += hold[i];
        smooth[i] = sum / static_cast<double>(a);
        sum -= hold[(i + n - a + 1) % n];
    }
    // Recovery: rises towards 1, never above the smoothed hold. Twice
    // round, so the start recovers from what the end left.
    const double rise = 1.0 - std::exp(-1.0 / (release * kRate));
    double g = 1.0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            g = std::min(smooth[i], g + (1.0 - g) * rise);
            if (pass == 1)
                for (Mono* ch : channels) (*ch)[i] = static_cast<float>((*ch)[i] * g);
        }
}

// Adds `v` at frame `i` of a buffer that grows as needed.
inline void addAt(Mono& x, size_t i, double v) {
    if (i >= x.size()) x.resize(i + 1, 0.0f);
    x[i] += static_cast<float>(v);
}

// Writes interleaved 16-bit PCM at 48 kHz. Answers false when the file
// cannot be written.
inline bool writeWav(const std::string& path, const std::vector<const Mono*>& channels) {
    const size_t count = channels.front()->size();
    const uint16_t nch = static_cast<uint16_t>(channels.size());
    const uint32_t dataBytes = static_cast<uint32_t>(count * nch * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto put32 = [&](uint32_t v) { for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b))); };
    auto put16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(t[b])); };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(nch);
    put32(kRate);
    put32(kRate * nch * 2u);
    put16(static_cast<uint16_t>(nch * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (size_t i = 0; i < count; ++i) {
        for (const Mono* ch : channels) {
            const double v = std::clamp(static_cast<double>((*ch)[i]), -1.0, 1.0);
            put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
        }
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

}  // namespace tj::synth
