#pragma once
// The window backend's sound output: one SDL audio device (48 kHz, float
// stereo, blocks of about 512 frames) whose callback pulls every block from
// the World's mixer on SDL's audio thread. The mixer's own short lock is the
// only meeting point with the game; the callback allocates nothing.
//
// close() (or the destructor) waits for a running callback to finish, so
// the mixer may be destroyed right after.

#include <cstdint>
#include <memory>
#include <string>

namespace tj {

class AudioMixer;

class SdlAudio {
public:
    static constexpr int kBlockFrames = 512;

    // Starts SDL audio and opens the default device. On failure answers
    // null with one line in `error` (without a severity prefix).
    static std::unique_ptr<SdlAudio> open(AudioMixer& mixer, std::string& error);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // SDL's audio driver ("pulseaudio", "alsa", ...).
    std::string driver() const;
    // The device's block size, as SDL granted it.
    int blockFrames() const { return blockFrames_; }

private:
    explicit SdlAudio(AudioMixer& mixer) : mixer_(mixer) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    uint32_t device_ = 0;
    bool started_ = false;
    int blockFrames_ = 0;
};

}  // namespace tj
