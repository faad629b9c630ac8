// Cost of mixing one 10 ms block (480 frames at 48 kHz) with every mixer
// voice playing looped clips, half stereo and half mono, and the heap
// allocations the audio path makes once running (the goal is none). The
// second case adds what the game does between blocks: sources synced,
// paused, resumed and restarted from the main thread.
//
//   build-release/bench/audio_bench            (or bench/run-audio)
//
// The third plays the web page's music, an Ogg Vorbis clip decoded as the
// mixer pulls it: the decoding a block costs and the slowest block, beside
// decoding the whole piece at once as a loader that did not stream would.
//
// share_of_core is the part of one core the mixing takes in real time:
// microseconds per block / 10000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include "counting_new.h"

namespace {

constexpr int kBlockFrames = tj::AudioMixer::kSampleRate / 100;

// A loud tone, so the limiter has work to do with every voice summed.
std::shared_ptr<tj::AudioClip> tone(int frames, int channels, float hz) {
    auto clip = std::make_shared<tj::AudioClip>();
    clip->channels = channels;
    clip->pcm.resize(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            clip->pcm[static_cast<size_t>(i * channels + c)] = tj::AudioClip::toPcm(
                0.5f * std::sin(6.2831853f * hz * static_cast<float>(i + c) / tj::AudioMixer::kSampleRate));
    return clip;
}

void report(benchmark::State& state, bench::AllocationCount allocations, double seconds, long long blocks) {
    const double usPerBlock = seconds * 1e6 / static_cast<double>(blocks);
    state.counters["news_per_block"] = static_cast<double>(allocations.news) / static_cast<double>(blocks);
    state.counters["mallocs_per_block"] = static_cast<double>(allocations.mallocs) / static_cast<double>(blocks);
    state.counters["us_per_block"] = usPerBlock;
    state.counters["share_of_core_%"] = usPerBlock / 10000.0 * 100.0;
    state.counters["voices"] = tj::AudioMixer::kMaxVoices;
}

void BM_MixBlockAllVoices(benchmark::State& state) {
    tj::AudioMixer mixer;
    // Odd lengths, so voices wrap at different points of the block.
    auto stereo = tone(48000 + 17, 2, 220.0f);
    auto mono = tone(24000 + 5, 1, 330.0f);
    for (int i = 0; i < tj::AudioMixer::kMaxVoices; ++i) {
        const int v = mixer.acquireVoice();
        mixer.setClip(v, i % 2 ? stereo : mono);
        mixer.setLoop(v, true);
        mixer.setVolume(v, 0.8f);
        mixer.setPosition(v, i * 997);
        mixer.play(v, 0);
    }
    std::vector<float> out(static_cast<size_t>(kBlockFrames) * tj::AudioMixer::kChannels);
    for (int i = 0; i < 10; ++i) mixer.mix(out.data(), kBlockFrames);
    const bench::AllocationCount before = bench::allocationsNow();
    const auto start = std::chrono::steady_clock::now();
    long long blocks = 0;
    for (auto _ : state) {
        mixer.mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    report(state, bench::allocationsNow() - before, elapsed.count(), blocks);
}
BENCHMARK(BM_MixBlockAllVoices)->Unit(benchmark::kMicrosecond);

void BM_MixBlockWithSourceCommands(benchmark::State& state) {
    tj::World world;
    world.log().setEcho(false);
    auto stereo = tone(48000 + 17, 2, 220.0f);
    auto mono = tone(24000 + 5, 1, 330.0f);
    std::vector<tj::AudioSource*> sources;
    auto& speakers = world.createObject("Speakers");
    for (int i = 0; i < tj::AudioMixer::kMaxVoices; ++i) {
        auto& s = speakers.addComponent<tj::AudioSource>();
        s.clip = i % 2 ? stereo : mono;
        s.loop = true;
        s.play();
        sources.push_back(&s);
    }
    std::vector<float> out(static_cast<size_t>(kBlockFrames) * tj::AudioMixer::kChannels);
    const bench::AllocationCount before = bench::allocationsNow();
    const auto start = std::chrono::steady_clock::now();
    long long blocks = 0;
    for (auto _ : state) {
        // What a frame of fades and effects asks of the sources.
        tj::AudioSource& s = *sources[static_cast<size_t>(blocks % tj::AudioMixer::kMaxVoices)];
        s.volume = 0.5f + 0.5f * static_cast<float>(blocks % 7) / 7.0f;
        s.sync();
        s.pause();
        s.unPause();
        if (blocks % 5 == 0) s.play();
        benchmark::DoNotOptimize(s.isPlaying());
        benchmark::DoNotOptimize(s.timeSamples());
        world.audio().mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    report(state, bench::allocationsNow() - before, elapsed.count(), blocks);
}
BENCHMARK(BM_MixBlockWithSourceCommands)->Unit(benchmark::kMicrosecond);

void BM_MixBlockDecodingMusic(benchmark::State& state) {
    const std::string path = std::string(TRIJUMP_WEB_ASSETS) + "/Musics/00_music_default.ogg";
    const auto bytes = tj::Files::readAllBytes(path);
    if (!bytes) {
        state.SkipWithError(("no " + path + " (a build without libvorbis packs WAV)").c_str());
        return;
    }
    auto open = [&] {
        std::string error;
        return tj::AudioClip::fromOgg(*bytes, "music", error);
    };
    {
        // The whole piece at once, for comparison.
        const auto whole = open();
        const auto start = std::chrono::steady_clock::now();
        while (whole->decodedFrames() < whole->frames()) whole->decodeTo(whole->frames());
        state.counters["whole_decode_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["music_s"] = whole->length();
    }
    tj::AudioMixer mixer;
    std::shared_ptr<tj::AudioClip> clip = open();
    const int voice = mixer.acquireVoice();
    mixer.setClip(voice, clip);
    mixer.play(voice, 0);
    std::vector<float> out(static_cast<size_t>(kBlockFrames) * tj::AudioMixer::kChannels);
    bench::AllocationCount allocations;
    long long blocks = 0;
    double seconds = 0.0, slowest = 0.0;
    for (auto _ : state) {
        if (!mixer.isPlaying(voice)) {
            // Decoded and played to the end: a fresh clip, off the clock.
            state.PauseTiming();
            clip = open();
            mixer.setClip(voice, clip);
            mixer.play(voice, 0);
            state.ResumeTiming();
        }
        const bench::AllocationCount before = bench::allocationsNow();
        const auto start = std::chrono::steady_clock::now();
        mixer.mix(out.data(), kBlockFrames);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::allocationsNow() - before;
        seconds += took;
        slowest = std::max(slowest, took);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    report(state, allocations, seconds, blocks);
    state.counters["voices"] = 1;
    state.counters["slowest_block_us"] = slowest * 1e6;
}
BENCHMARK(BM_MixBlockDecodingMusic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
