#include "backends/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstring>

#include "platform/Audio.h"

namespace tj {

static_assert(AudioMixer::kChannels == 2, "the device is opened for stereo");

std::unique_ptr<SdlAudio> SdlAudio::open(AudioMixer& mixer, std::string& error) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio(mixer));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    audio->started_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kBlockFrames;
    want.callback = &SdlAudio::callback;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, and
    // the callback always sees 48 kHz float stereo.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->device_ == 0) {
        error = std::string("cannot open an audio device: ") + SDL_GetError();
        return nullptr;
    }
    audio->blockFrames_ = have.samples;
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    // Closing waits for a callback in progress.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlAudio::callback(void* self, uint8_t* stream, int bytes) {
    constexpr int kFrameBytes = static_cast<int>(sizeof(float)) * AudioMixer::kChannels;
    auto* audio = static_cast<SdlAudio*>(self);
    const int frames = bytes / kFrameBytes;
    // SDL hands out a byte buffer aligned for any sample format.
    float* out = reinterpret_cast<float*>(stream);
    audio->mixer_.mix(out, frames);
    if (const int rest = bytes - frames * kFrameBytes; rest > 0) std::memset(stream + frames * kFrameBytes, 0, static_cast<size_t>(rest));
}

}  // namespace tj
