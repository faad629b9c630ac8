// Sound through WebAudio: a ScriptProcessorNode asks for blocks, which the
// mixer fills through tj_web_audio_mix. The node runs on the page's main
// thread, between frames, so the mixer needs no other thread; an
// AudioWorklet would need shared memory, which a page gets only with
// cross-origin isolation.
//
// The context is asked for the mixer's 48 kHz; a browser that keeps its
// own rate gets the blocks resampled (linear) on the way out. Browsers
// start a context only after a touch, click or key, so it is resumed on
// each of those until it runs; until then the frame clock mixes instead,
// as on a machine without a sound card. A hidden page is silent: the
// context is suspended until the page shows again.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>

#include "backends/web/WebServices.h"
#include "platform/Audio.h"

namespace {

constexpr int kMaxFrames = 8192;  // above the largest block a node asks for
tj::AudioMixer* g_mixer = nullptr;
std::array<float, kMaxFrames * tj::AudioMixer::kChannels> g_block{};
tj::FrameClockAudio g_frameClock;

}  // namespace

// `frames` interleaved stereo frames (at most the block's size), silence
// when no mixer is attached; the answer is their address.
extern "C" EMSCRIPTEN_KEEPALIVE float* tj_web_audio_mix(int frames) {
    frames = std::clamp(frames, 0, kMaxFrames);
    if (g_mixer) g_mixer->mix(g_block.data(), frames);
    else std::fill_n(g_block.begin(), frames * tj::AudioMixer::kChannels, 0.0f);
    return g_block.data();
}

EM_JS(void, tj_web_audio_open, (int mixRate, int blockFrames), {
    if (Module.tjAudio) return;
    var Context = typeof AudioContext === "function" ? AudioContext
                : (typeof webkitAudioContext === "function" ? webkitAudioContext : null);
    if (!Context) { console.warn("WARNING: no sound: this browser has no WebAudio"); return; }
    var context;
    try { context = new Context({sampleRate: mixRate}); }
    catch (error) { try { context = new Context(); } catch (again) { context = null; } }
    if (!context || !context.createScriptProcessor) {
        console.warn("WARNING: no sound: could not start WebAudio");
        return;
    }
    var node = context.createScriptProcessor(blockFrames, 0, 2);
    var step = mixRate / context.sampleRate;
    var held = new Float32Array(2 * (blockFrames + 1));
    var heldFrames = 1;
    var position = 0;
    function refill() {
        var base = 2 * (heldFrames - 1);
        held[0] = held[base];
        held[1] = held[base + 1];
        var at = _tj_web_audio_mix(blockFrames) >> 2;
        held.set(HEAPF32.subarray(at, at + 2 * blockFrames), 2);
        position -= heldFrames - 1;
        heldFrames = blockFrames + 1;
    }
    node.onaudioprocess = function(event) {
        var left = event.outputBuffer.getChannelData(0);
        var right = event.outputBuffer.getChannelData(1);
        var n = left.length;
        var i;
        if (step === 1) {
            var at = _tj_web_audio_mix(n) >> 2;
            var mixed = HEAPF32.subarray(at, at + 2 * n);
            for (i = 0; i < n; i++) { left[i] = mixed[2 * i]; right[i] = mixed[2 * i + 1]; }
            return;
        }
        for (i = 0; i < n; i++) {
            while (position + 1 >= heldFrames) refill();
            var k = Math.floor(position);
            var f = position - k;
            left[i] = held[2 * k] * (1 - f) + held[2 * k + 2] * f;
            right[i] = held[2 * k + 1] * (1 - f) + held[2 * k + 3] * f;
            position += step;
        }
    };
    node.connect(context.destination);
    var kinds = ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"];
    function resume() {
        if (context.state === "running") {
            kinds.forEach(function(kind) { removeEventListener(kind, resume, true); });
            return;
        }
        var started = context.resume();
        if (started && started.catch) started.catch(function() {});
    }
    kinds.forEach(function(kind) { addEventListener(kind, resume, true); });
    var wasRunning = false;
    function visibility() {
        if (document.visibilityState === "hidden") {
            wasRunning = context.state === "running";
            if (wasRunning) context.suspend().catch(function() {});
        } else if (wasRunning) {
            context.resume().catch(function() {});
        }
    }
    if (typeof document === "object") document.addEventListener("visibilitychange", visibility);
    Module.tjAudio = {context: context, node: node, resume: resume, kinds: kinds, visibility: visibility};
});

EM_JS(void, tj_web_audio_close, (), {
    var audio = Module.tjAudio;
    if (!audio) return;
    Module.tjAudio = null;
    audio.kinds.forEach(function(kind) { removeEventListener(kind, audio.resume, true); });
    if (typeof document === "object") document.removeEventListener("visibilitychange", audio.visibility);
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    var closed = audio.context.close();
    if (closed && closed.catch) closed.catch(function() {});
});

EM_JS(int, tj_web_audio_running, (), {
    return Module.tjAudio && Module.tjAudio.context.state === "running" ? 1 : 0;
});

namespace tj::web {

void startAudio(AudioMixer* mixer) {
    g_mixer = mixer;
    g_frameClock.attach(mixer);
    if (mixer) tj_web_audio_open(AudioMixer::kSampleRate, 2048);
    else tj_web_audio_close();
}

void audioFrame(double seconds) {
    if (g_frameClock.attached() && !tj_web_audio_running()) g_frameClock.advance(seconds);
}

}  // namespace tj::web
