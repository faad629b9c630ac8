// Writes the game's sound effects and its music loop as 16-bit 48 kHz WAV
// files: "<assets>/Sounds/NN_name.wav" for the eleven effects and
// "<assets>/Musics/00_music_default.wav" for the loop. The sound manager
// takes the clips of each folder in file-name order, so the two-digit
// prefix is the sound's id.
//
// Usage: trijump_gen_sounds <assets dir> [--report]

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio_synth.h"

using namespace tj::synth;

namespace {

// Effects sit at one loudness; a short one that would need more than the
// peak ceiling allows simply stays a little softer.
constexpr double kEffectLoudnessDb = -20.0;
constexpr double kEffectPeak = 0.53;    // -5.5 dBFS
// The music sits 4 dB under the effects' loudest moments (about 6 dB under
// them in plain RMS): a bed that is heard on a phone's speaker, with the
// effects plainly on top. Its few loud strokes are held to -12 dBFS, so
// the loudest effect over the loudest music (0.53 + 0.25) stays under the
// mixer's soft knee (0.8) and nothing is bent.
constexpr double kMusicLoudnessDb = -24.0;
constexpr double kMusicPeak = 0.25;     // -12 dBFS

// ---------------------------------------------------------------------------
// Building blocks

struct Mode {
    double hz, amp, tau;
};

// Struck object: damped partials with a smooth onset, the pitch settling
// from slightly sharp as a struck body does.
void addModes(Mono& x, double start, const std::vector<Mode>& modes, double attack, double glide = 0.0,
              double glideTau = 0.01, double gain = 1.0) {
    double longest = 0.0;
    for (const Mode& m : modes) longest = std::max(longest, m.tau);
    const int n = frames(longest * 8.0);
    const size_t offset = static_cast<size_t>(frames(start));
    for (const Mode& m : modes) {
        double phase = 0.0;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = m.hz * (1.0 + glide * std::exp(-t / glideTau));
            addAt(x, offset + static_cast<size_t>(i), gain * m.amp * smoothRise(t, attack) * std::exp(-t / m.tau) * std::sin(phase));
            phase += kTwoPi * hz / kRate;
        }
    }
}

// A short band of noise: the contact of the strike.
void addNoiseBurst(Mono& x, double start, uint64_t seed, double hz, double q, double attack, double tau, double amp) {
    Noise noise(seed);
    Svf filter;
    filter.set(hz, q);
    const int n = frames(tau * 8.0 + attack);
    const size_t offset = static_cast<size_t>(frames(start));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = smoothRise(t, attack) * std::exp(-std::max(0.0, t - attack) / tau);
        addAt(x, offset + static_cast<size_t>(i), amp * env * filter.bandpass(noise.next()));
    }
}

// Two-operator FM voice: the electric piano and the soft bells. The
// modulation index falls faster than the level, so the tone starts bright
// and mellows as it rings.
struct FmTone {
    double ratio = 1.0;
    double index = 1.5;     // index at the strike
    double indexFloor = 0.2;
    double indexTau = 0.25;
    double detuneCents = 0.0;  // a second carrier this far up, for body
    Envelope env;
};

Mono fmNote(double hz, double amp, const FmTone& tone) {
    const int n = frames(tone.env.noteOff < 1e8 ? tone.env.end() : tone.env.attack + tone.env.decay * 7.0);
    Mono out(static_cast<size_t>(n), 0.0f);
    const double hz2 = hz * cents(tone.detuneCents);
    const double mix2 = tone.detuneCents != 0.0 ? 0.5 : 0.0;
    Rotor mod1(hz * tone.ratio), mod2(hz2 * tone.ratio);
    const double indexFall = std::exp(-1.0 / (tone.indexTau * kRate));
    double indexExcess = tone.index - tone.indexFloor;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double index = tone.indexFloor + indexExcess;
        indexExcess *= indexFall;
        double v = std::sin(kTwoPi * hz * t + index * mod1.sin());
        mod1.step();
        if (mix2 > 0.0) {
            v = (v + std::sin(kTwoPi * hz2 * t + index * mod2.sin())) * 0.5;
            mod2.step();
        }
        out[static_cast<size_t>(i)] = static_cast<float>(amp * tone.env.at(t) * v);
    }
    return out;
}

void mixAt(Mono& x, const Mono& note, double start, double gain = 1.0) {
    const size_t offset = static_cast<size_t>(frames(start));
    if (x.size() < offset + note.size()) x.resize(offset + note.size(), 0.0f);
    for (size_t i = 0; i < note.size(); ++i) x[offset + i] += static_cast<float>(note[i] * gain);
}

// The electric piano of the game-over phrase and of the music.
FmTone electricPiano(double hz, double noteOff, double release) {
    FmTone t;
    t.ratio = 1.0;
    t.index = 1.6;
    t.indexFloor = 0.25;
    t.indexTau = 0.22;
    t.detuneCents = 4.0;
    t.env.attack = 0.004;
    // Lower notes ring longer, as on the real instrument.
    t.env.decay = 1.4 * std::pow(262.0 / hz, 0.35);
    t.env.noteOff = noteOff;
    t.env.release = release;
    return t;
}

// ---------------------------------------------------------------------------
// Finishing

// Clears DC, trims the inaudible tail, fades both ends so the first and last
// samples are exactly zero, then sets the loudness under the peak ceiling.
// A tail longer than `maxSeconds` is faded out there: past that point a
// ringing note only blurs the next sound.
void finishEffect(Mono& x, double fadeInSeconds, double fadeOutSeconds, double maxSeconds = 2.0) {
    Svf dc;
    dc.set(20.0, 0.707);
    for (float& s : x) s = static_cast<float>(dc.highpass(s));

    const float peak = peakOf(x);
    size_t last = x.size();
    while (last > 0 && std::abs(x[last - 1]) < peak * 0.001f) --last;  // -60 dB
    const size_t fadeOut = static_cast<size_t>(frames(fadeOutSeconds));
    x.resize(std::min({x.size(), last + fadeOut / 2, static_cast<size_t>(frames(maxSeconds))}));

    const size_t fadeIn = static_cast<size_t>(frames(fadeInSeconds));
    for (size_t i = 0; i < fadeIn && i < x.size(); ++i)
        x[i] = static_cast<float>(x[i] * smoothRise(static_cast<double>(i), static_cast<double>(fadeIn)));
    for (size_t i = 0; i < fadeOut && i < x.size(); ++i) {
        const size_t j = x.size() - 1 - i;
        x[j] = static_cast<float>(x[j] * smoothRise(static_cast<double>(i), static_cast<double>(fadeOut)));
    }

    double gain = dbGain(kEffectLoudnessDb - effectLoudnessDb(x));
    gain = std::min(gain, kEffectPeak / std::max(peakOf(x), 1e-9f));
    scale(x, gain);
}

// ---------------------------------------------------------------------------
// The effects

// 0: a soft tap, the touch of a finger on a small wooden key.
Mono clickTap() {
    Mono x;
    addModes(x, 0.0, {{880.0, 1.0, 0.016}, {2150.0, 0.28, 0.008}, {360.0, 0.45, 0.012}}, 0.002, 0.03, 0.004);
    addNoiseBurst(x, 0.0, 11, 2800.0, 1.0, 0.001, 0.003, 0.25);
    finishEffect(x, 0.002, 0.01);
    return x;
}

// Marimba-like bar: warm fundamental, a quickly fading fourth partial.
void addBar(Mono& x, double start, double hz, double amp, double decay, double brightness) {
    FmTone t;
    t.ratio = 1.0;
    t.index = brightness;
    t.indexFloor = 0.05;
    t.indexTau = 0.05;
    t.env.attack = 0.003;
    t.env.decay = decay;
    mixAt(x, fmNote(hz, amp, t), start);
    addModes(x, start, {{hz * 3.93, 0.12 * amp * brightness, decay * 0.12}}, 0.003);
}

// 1: a bright select, two notes going up a fifth.
Mono selectOn() {
    Mono x;
    addBar(x, 0.0, midiHz(81), 0.8, 0.10, 1.2);   // A5
    addBar(x, 0.055, midiHz(88), 1.0, 0.13, 1.2); // E6
    finishEffect(x, 0.002, 0.08, 0.45);
    return x;
}

// 2: the deselect, the same gesture lower and falling.
Mono selectOff() {
    Mono x;
    addBar(x, 0.0, midiHz(76), 0.9, 0.09, 0.8);   // E5
    addBar(x, 0.055, midiHz(69), 1.0, 0.12, 0.8); // A4
    finishEffect(x, 0.002, 0.08, 0.42);
    return x;
}

// 3: game over, a descending phrase in A minor ending on the minor chord.
Mono gameOver() {
    Mono x;
    const double step = 0.17;
    const double notes[] = {76, 72, 71, 69};  // E5 C5 B4 A4
    for (int i = 0; i < 4; ++i) {
        const double start = step * i;
        const double noteOff = i < 3 ? step + 0.06 : 0.95 - start;
        mixAt(x, fmNote(midiHz(notes[i]), i < 3 ? 0.5 : 0.55, electricPiano(midiHz(notes[i]), noteOff, 0.22)), start);
    }
    const double chordStart = step * 3;
    for (double n : {57.0, 64.0}) {  // A3 E4 under the last note
        mixAt(x, fmNote(midiHz(n), 0.25, electricPiano(midiHz(n), 0.95 - chordStart, 0.22)), chordStart + 0.012);
    }
    finishEffect(x, 0.003, 0.05);
    return x;
}

// 4: the jump, a hollow wooden knock: a struck box, its air cavity under
// the wood's own partials, and the short scrape of contact.
Mono selectMove() {
    Mono x;
    addModes(x, 0.0,
             {{235.0, 0.55, 0.045}, {510.0, 1.0, 0.034}, {1330.0, 0.42, 0.017}, {2210.0, 0.2, 0.009}, {3420.0, 0.08, 0.005}},
             0.002, 0.04, 0.008);
    addNoiseBurst(x, 0.0, 44, 1800.0, 0.9, 0.001, 0.004, 0.35);
    finishEffect(x, 0.002, 0.02);
    return x;
}

// Soft brass: two detuned saws and a sub square through a low pass that
// opens with the note and settles.
Mono brassNote(double hz, double amp, double noteOff, double release, uint64_t seed) {
    Envelope env{0.012, 0.45, 0.7, noteOff, release};
    Envelope filterEnv{0.03, 0.22, 0.25, noteOff, release};
    Noise startPhase(seed);
    Oscillator a(0.5 + 0.5 * startPhase.next()), b(0.5 + 0.5 * startPhase.next()), c(0.0);
    Svf lp1, lp2;
    const double hzA = hz * cents(-6), hzB = hz * cents(6);
    const int n = frames(env.end());
    Mono out(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cutoff = hz * 1.3 + 2600.0 * filterEnv.at(t);
        lp1.set(cutoff, 0.6);
        lp2.set(cutoff * 1.6, 0.6);
        const double raw = 0.5 * a.saw(hzA) + 0.5 * b.saw(hzB) + 0.2 * c.square(hz * 0.5);
        out[static_cast<size_t>(i)] = static_cast<float>(amp * env.at(t) * lp2.lowpass(lp1.lowpass(raw)));
    }
    return out;
}

// 5: victory, a rising C major arpeggio into a held chord with a bell on
// top.
Mono victory() {
    Mono x;
    const double arpeggio[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) {
        mixAt(x, brassNote(midiHz(arpeggio[i]), 0.45, 0.13, 0.08, 50 + static_cast<uint64_t>(i)), 0.1 * i);
    }
    const double chordStart = 0.42;
    const double chord[] = {60, 64, 67, 72, 76};  // C4 E4 G4 C5 E5
    for (int i = 0; i < 5; ++i) {
        mixAt(x, brassNote(midiHz(chord[i]), 0.3, 0.72, 0.32, 60 + static_cast<uint64_t>(i)), chordStart + 0.008 * i);
    }
    addBar(x, chordStart, midiHz(84), 0.35, 0.35, 0.9);  // C6
    finishEffect(x, 0.003, 0.12, 1.6);
    return x;
}

// 6: the counter's tick, small, dry and a little metallic.
Mono counter() {
    Mono x;
    addModes(x, 0.0, {{1850.0, 1.0, 0.011}, {4300.0, 0.3, 0.005}, {1130.0, 0.3, 0.009}}, 0.002, 0.02, 0.003);
    addNoiseBurst(x, 0.0, 66, 4500.0, 1.2, 0.001, 0.002, 0.2);
    Svf lp;
    lp.set(9000.0, 0.707);
    for (float& s : x) s = static_cast<float>(lp.lowpass(s));
    finishEffect(x, 0.002, 0.01);
    return x;
}

// 7: the centre loads, a warm rising swell with a breath of noise.
Mono loadCenter() {
    Mono x;
    const double length = 0.62;
    Envelope env{0.5, 1e9, 1.0, 0.52, 0.1};
    Oscillator sine(0.0), saw(0.25);
    Svf tone, air;
    Noise noise(77);
    const int n = frames(length);
    x.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 262.0 * std::pow(2.0, 2.0 * t / length);
        tone.set(hz * 2.5, 0.7);
        air.set(600.0 * std::pow(2.0, 3.0 * t / length), 2.0);
        const double shimmer = 1.0 - 0.25 * (0.5 + 0.5 * std::sin(kTwoPi * 14.0 * t));
        const double v = sine.sine(hz) + 0.3 * tone.lowpass(saw.saw(hz * cents(5))) + 0.35 * air.bandpass(noise.next());
        x[static_cast<size_t>(i)] = static_cast<float>(env.at(t) * shimmer * v);
    }
    finishEffect(x, 0.003, 0.02);
    return x;
}

// 8: the subtractors load, a run of soft pips stepping down.
Mono loadSubtractors() {
    Mono x;
    const double notes[] = {84, 81, 79, 76, 74, 72};  // C6 A5 G5 E5 D5 C5
    for (int k = 0; k < 6; ++k) {
        const double hz = midiHz(notes[k]);
        Envelope env{0.003, 0.045, 0.0, 0.09, 0.03};
        Oscillator osc(0.0);
        Svf lp;
        lp.set(hz * 3.0, 0.707);
        const int n = frames(env.end());
        Mono pip(static_cast<size_t>(n), 0.0f);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            pip[static_cast<size_t>(i)] = static_cast<float>(env.at(t) * lp.lowpass(osc.square(hz)));
        }
        mixAt(x, pip, 0.06 * k, 0.8 + 0.04 * k);
    }
    finishEffect(x, 0.003, 0.02);
    return x;
}

// 9: the final bang, a soft boom with a bright major chord ringing out.
Mono counterFinalBang() {
    Mono x;
    const int n = frames(0.9);
    x.assign(static_cast<size_t>(n), 0.0f);
    double phase = 0.0;
    Noise noise(99);
    Svf thump;
    thump.set(1400.0, 0.707);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 48.0 + 110.0 * std::exp(-t / 0.035);
        const double boom = std::exp(-t / 0.22) * (std::sin(phase) + 0.3 * std::sin(2.0 * phase) * std::exp(-t / 0.08));
        const double air = 0.5 * std::exp(-t / 0.045) * thump.lowpass(noise.next());
        x[static_cast<size_t>(i)] = static_cast<float>(smoothRise(t, 0.002) * (boom + air));
        phase += kTwoPi * hz / kRate;
    }
    const double chord[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) addBar(x, 0.01 + 0.006 * k, midiHz(chord[k]), 0.16, 0.32, 0.7);
    finishEffect(x, 0.002, 0.15, 1.1);
    return x;
}

// 10: the refusal, a low muted buzz sinking slightly.
Mono selectBad() {
    Mono x;
    Envelope env{0.006, 1e9, 1.0, 0.13, 0.05};
    Oscillator saw(0.0), square(0.5);
    Svf lp1, lp2;
    lp1.set(650.0, 0.707);
    lp2.set(1100.0, 0.707);
    const int n = frames(env.end());
    x.assign(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 110.0 * (1.0 - 0.03 * t / 0.18);
        const double raw = 0.6 * saw.saw(hz) + 0.4 * square.square(hz * cents(9));
        x[static_cast<size_t>(i)] = static_cast<float>(env.at(t) * lp2.lowpass(lp1.lowpass(raw)));
    }
    finishEffect(x, 0.006, 0.03);
    return x;
}

// ---------------------------------------------------------------------------
// The music: 8 bars of 4/4 at 60 BPM (32 s), pads, electric piano, a soft
// bass and a slow melody, in a small room.
//
// Every note is written into a circular buffer of exactly the loop's length,
// so a tail that runs past the end sounds at the start, and the room is fed
// the loop's end before its start so that it rings into the start as it
// would when looping: the loop is periodic and its seam is like any other
// point of it. The music plays on through the seam at its own level.

constexpr double kLoopSeconds = 32.0;

class Loop {
public:
    Loop() : size_(static_cast<size_t>(frames(kLoopSeconds))) {
        dry.left.assign(size_, 0.0f);
        dry.right.assign(size_, 0.0f);
    }
    void add(const Mono& note, double start, double gainLeft, double gainRight) {
        size_t j = static_cast<size_t>(frames(start)) % size_;
        for (float v : note) {
            dry.left[j] += static_cast<float>(v * gainLeft);
            dry.right[j] += static_cast<float>(v * gainRight);
            if (++j == size_) j = 0;
        }
    }
    void addPanned(const Mono& note, double start, double gain, double pan) {  // pan -1..1
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        add(note, start, gain * std::cos(angle) * std::numbers::sqrt2, gain * std::sin(angle) * std::numbers::sqrt2);
    }
    size_t size() const { return size_; }
    Stereo dry;

private:
    size_t size_;
};

struct Chord {
    double bass;
    std::vector<double> pad;
    double start, end;  // beats
};

const std::vector<Chord>& progression() {
    static const std::vector<Chord> chords = {
        {36, {52, 55, 59, 64}, 0, 4},     // Cmaj7
        {45, {52, 55, 57, 60}, 4, 8},     // Am7
        {41, {52, 57, 60, 64}, 8, 12},    // Fmaj7
        {43, {50, 55, 59, 64}, 12, 16},   // G6
        {40, {50, 55, 59, 62}, 16, 20},   // Em7
        {45, {52, 55, 60, 64}, 20, 24},   // Am7
        {38, {53, 57, 60, 64}, 24, 28},   // Dm9 (no root in the pad)
        {43, {50, 55, 60, 62}, 28, 29.5}, // Gsus4
        {43, {50, 55, 59, 62}, 29.5, 32}, // G, ringing over the seam into Cmaj7
    };
    return chords;
}

// The chord sounding at `beat`.
const Chord& chordAt(double beat) {
    for (const Chord& c : progression())
        if (beat >= c.start && beat < c.end) return c;
    return progression().front();
}

struct MelodyNote {
    double note, start, length;  // beats
};

const std::vector<MelodyNote>& melody() {
    static const std::vector<MelodyNote> notes = {
        {76, 0, 1.5},    {79, 1.5, 0.5},  {74, 2, 2},
        {72, 4, 1},      {76, 5, 1},      {69, 6, 2},
        {69, 8, 0.5},    {72, 8.5, 0.5},  {76, 9, 1.5},  {74, 10.5, 0.5}, {72, 11, 1},
        {71, 12, 1},     {74, 13, 1},     {76, 14, 2},
        {79, 16, 1.5},   {76, 17.5, 0.5}, {74, 18, 1},   {71, 19, 1},
        {72, 20, 1},     {76, 21, 0.5},   {79, 21.5, 0.5}, {81, 22, 2},
        {77, 24, 1},     {76, 25, 1},     {74, 26, 1},   {72, 27, 1},
        {74, 28, 2},     {71, 30, 2},
    };
    return notes;
}

// Pad voice: two detuned saws, darkened, with a slow swell. The filter's
// sweep follows the loop's own clock (a period that divides the loop), so
// it is periodic too.
Mono padVoice(double hz, double detune, double startSeconds, double noteOff, double phaseSeed) {
    Envelope env{0.9, 1e9, 1.0, noteOff, 1.1};
    Oscillator a(phaseSeed), b(std::fmod(phaseSeed + 0.43, 1.0));
    Svf lp1, lp2;
    const double hzA = hz * cents(detune), hzB = hz * cents(-0.5 * detune);
    const int n = frames(env.end());
    Mono out(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) {
            const double cutoff = 900.0 + 300.0 * std::sin(kTwoPi * (startSeconds + t) / 8.0);
            lp1.set(cutoff, 0.6);
            lp2.set(cutoff * 1.5, 0.6);
        }
        const double raw = a.saw(hzA) + 0.6 * b.saw(hzB);
        out[static_cast<size_t>(i)] = static_cast<float>(env.at(t) * lp2.lowpass(lp1.lowpass(raw)));
    }
    return out;
}

Mono bassNote(double hz, double noteOff) {
    Envelope env{0.025, 2.5, 0.55, noteOff, 0.3};
    Rotor osc(hz);
    const int n = frames(env.end());
    Mono out(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double s = osc.sin(), c = osc.cos();
        osc.step();
        // sin 2p and sin 3p from sin p and cos p.
        const double v = s + 0.35 * (2.0 * s * c) + 0.12 * (3.0 * s - 4.0 * s * s * s);
        out[static_cast<size_t>(i)] = static_cast<float>(env.at(t) * v);
    }
    return out;
}

// Soft lead: a rounded sine with a little second harmonic and a vibrato
// that comes in once the note has settled.
Mono leadNote(double hz, double noteOff) {
    Envelope env{0.05, 1.8, 0.7, noteOff, 0.35};
    const int n = frames(env.end());
    Mono out(static_cast<size_t>(n), 0.0f);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vibrato = 1.0 + 0.003 * smoothRise(t - 0.25, 0.4) * std::sin(kTwoPi * 5.0 * t);
        out[static_cast<size_t>(i)] = static_cast<float>(env.at(t) * (std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase)));
        phase += kTwoPi * hz * vibrato / kRate;
    }
    return out;
}

// The loop has no silent point to start from, so its first sample is put
// where both channels are closest to rest in the lull before the first
// downbeat: the music then starts from silence without a tick. The loop
// turns by at most 0.3 s (under a third of a beat), so the first play
// begins with a moment of the last bar's tail.
Stereo startAtRest(const Stereo& x) {
    const size_t n = x.left.size();
    const size_t reach = static_cast<size_t>(frames(0.3));
    const size_t span = 8;  // samples each side that must be quiet
    size_t best = 0;
    double bestLevel = 1e9;
    for (size_t k = 0; k < reach; ++k) {
        const size_t at = n - reach + k;
        double level = 0.0;
        for (size_t d = 0; d < 2 * span; ++d) {
            const size_t i = (at + n - span + d) % n;
            level = std::max({level, static_cast<double>(std::abs(x.left[i])), static_cast<double>(std::abs(x.right[i]))});
        }
        if (level < bestLevel) {
            bestLevel = level;
            best = at;
        }
    }
    Stereo out{Mono(n), Mono(n)};
    for (size_t i = 0; i < n; ++i) {
        out.left[i] = x.left[(best + i) % n];
        out.right[i] = x.right[(best + i) % n];
    }
    return out;
}

Stereo music() {
    Loop loop;
    const double beat = 1.0;  // 60 BPM
    int voice = 0;
    for (const Chord& c : progression()) {
        const double start = c.start * beat;
        // Every chord, the last one too, is held a little past the next
        // downbeat and released over the next chord's swell: the last runs
        // over the seam into the first like any other change of chord.
        const double noteOff = (c.end + 0.2) * beat - start;
        // Pads, one detuned voice per side.
        for (double note : c.pad) {
            const double hz = midiHz(note);
            const double seed = std::fmod(0.137 * ++voice, 1.0);
            loop.add(padVoice(hz, 7.0, start, noteOff, seed), start, 0.05, 0.0);
            loop.add(padVoice(hz, -7.0, start, noteOff, std::fmod(seed + 0.5, 1.0)), start, 0.0, 0.05);
        }
    }
    // Bass and electric piano by bar: the bass on the downbeat, the piano's
    // chord an octave up, gently strummed, then two notes of the chord
    // sounding on beats three and four.
    for (int bar = 0; bar < 8; ++bar) {
        const double down = 4.0 * bar;
        const Chord& c = chordAt(down);
        loop.addPanned(bassNote(midiHz(c.bass), 3.7 * beat), down * beat, 0.32, 0.0);
        for (size_t k = 0; k < c.pad.size(); ++k) {
            const double hz = midiHz(c.pad[k] + 12);
            const double strum = down * beat + 0.018 * static_cast<double>(k);
            loop.addPanned(fmNote(hz, 0.26, electricPiano(hz, 1.8, 0.3)), strum, 1.0, -0.35 + 0.23 * static_cast<double>(k));
        }
        const double b3 = midiHz(chordAt(down + 2.0).pad[1] + 12), b4 = midiHz(chordAt(down + 3.0).pad[2] + 12);
        loop.addPanned(fmNote(b3, 0.2, electricPiano(b3, 0.9, 0.3)), (down + 2.0) * beat, 1.0, 0.3);
        loop.addPanned(fmNote(b4, 0.17, electricPiano(b4, 0.9, 0.3)), (down + 3.0) * beat, 1.0, -0.3);
    }
    for (const MelodyNote& m : melody()) {
        loop.addPanned(leadNote(midiHz(m.note), m.length * beat * 0.95), m.start * beat, 0.2, 0.08);
    }

    // The room first hears the loop's last seconds, so that it enters the
    // kept pass ringing as the loop's end leaves it (its tail dies within
    // about two seconds; after eight it is far below the last bit).
    Reverb room(0.82, 0.45);
    Stereo out{loop.dry.left, loop.dry.right};
    const size_t warmUp = static_cast<size_t>(frames(8.0));
    for (size_t k = 0; k < warmUp + loop.size(); ++k) {
        const size_t i = (loop.size() - warmUp + k) % loop.size();
        double wl = 0.0, wr = 0.0;
        room.tick(0.5 * (loop.dry.left[i] + loop.dry.right[i]), wl, wr);
        if (k >= warmUp) {
            out.left[i] = static_cast<float>(loop.dry.left[i] + 0.35 * wl);
            out.right[i] = static_cast<float>(loop.dry.right[i] + 0.35 * wr);
        }
    }

    // Loudness under the effects, the strokes that would pass the peak
    // ceiling held under it (then the loudness set again for what that took).
    for (int pass = 0; pass < 2; ++pass) {
        const double gain = dbGain(kMusicLoudnessDb - programLoudnessDb(out));
        scale(out.left, gain);
        scale(out.right, gain);
        limitPeaks({&out.left, &out.right}, kMusicPeak * 0.98, 0.004, 0.25);
    }
    return startAtRest(out);
}

struct Effect {
    const char* file;
    Mono (*make)();
};

const Effect kEffects[] = {
    {"00_click_tap.wav", clickTap},
    {"01_select_on.wav", selectOn},
    {"02_select_off.wav", selectOff},
    {"03_game_over.wav", gameOver},
    {"04_select_move.wav", selectMove},
    {"05_victory.wav", victory},
    {"06_counter.wav", counter},
    {"07_load_center.wav", loadCenter},
    {"08_load_subtrators.wav", loadSubtractors},
    {"09_counter_final_bang.wav", counterFinalBang},
    {"10_select_bad.wav", selectBad},
};

void report(const std::string& name, const std::vector<const Mono*>& channels, double loudness) {
    float peak = 0.0f;
    double rms = -1e9;
    for (const Mono* ch : channels) {
        peak = std::max(peak, peakOf(*ch));
        rms = std::max(rms, rmsDb(*ch));
    }
    std::printf("%-28s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  loudness %6.1f dB\n", name.c_str(),
                static_cast<double>(channels.front()->size()) / kRate, gainDb(peak), rms, loudness);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <assets dir> [--report]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool verbose = argc > 2 && std::string(argv[2]) == "--report";
    std::error_code ec;
    std::filesystem::create_directories(root / "Sounds", ec);
    std::filesystem::create_directories(root / "Musics", ec);

    bool ok = true;
    for (const Effect& e : kEffects) {
        const Mono x = e.make();
        const std::string path = (root / "Sounds" / e.file).string();
        if (!writeWav(path, {&x})) {
            std::fprintf(stderr, "trijump_gen_sounds: cannot write %s\n", path.c_str());
            ok = false;
        }
        if (verbose) report(e.file, {&x}, effectLoudnessDb(x));
    }
    const Stereo m = music();
    const std::string path = (root / "Musics" / "00_music_default.wav").string();
    if (!writeWav(path, {&m.left, &m.right})) {
        std::fprintf(stderr, "trijump_gen_sounds: cannot write %s\n", path.c_str());
        ok = false;
    }
    if (verbose) report("00_music_default.wav", {&m.left, &m.right}, programLoudnessDb(m));
    return ok ? 0 : 1;
}
