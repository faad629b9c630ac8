#pragma once
// What a backend does for the frame-loop driver (src/app/): report the
// events and the frame time, draw what the World built, open addresses.
// Each backend is one folder under src/backends/ implementing this, and one
// entry in the driver's table (src/app/Backends.cpp). What only some
// backends can do is an interface of its own, asked for through Backend
// (screenCapture()), so that the driver never names a backend's type.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Input.h"
#include "platform/Render.h"

namespace tj {

class AudioMixer;

// The last presented frame written out as a picture.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // A PNG file of the last presented frame; false with one line in `error`.
    virtual bool writeScreenshot(const std::string& path, std::string& error) const = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Events since the last call, appended to `out`. Answers false when the
    // user asked to quit (window closed).
    virtual bool pollEvents(std::vector<InputEvent>& out) = 0;
    // Unscaled seconds of the frame about to run.
    virtual float frameSeconds() = 0;
    virtual glm::ivec2 screenSize() const = 0;
    virtual DeviceType deviceType() const = 0;
    virtual void present(const RenderFrame& frame) = 0;
    // Only http and https addresses; anything else is refused (false).
    virtual bool openURL(const std::string& url) = 0;
    // Called after present(): the backend moves on to its next frame (the
    // headless one advances the frame its scripted input is stamped with).
    virtual void frameDone() {}
    // The mixer the backend's audio output pulls from; null detaches it (and
    // closes any device). The mixer must outlive the attachment.
    virtual void attachAudio(AudioMixer* mixer) { (void)mixer; }
    // True when what the screen showed is gone (a window uncovered, a
    // canvas cleared): the next frame is drawn even if nothing changed.
    // Reading it clears it.
    virtual bool screenLost() { return false; }

    // Waiting through a still screen, for a backend whose frames follow the
    // wall clock: whether it may wait now (not with a fixed frame time, nor
    // with scripted input still to come)...
    virtual bool waitsForInput() const { return false; }
    // ... sleeping until input arrives or `seconds` pass (a backend whose
    // loop belongs to someone else, the browser's, returns at once) ...
    virtual void waitForInput(double seconds) { (void)seconds; }
    // ... and, once awake, the real seconds since the last frame began,
    // which the driver runs as one frame without input; the frame after it
    // then counts as one ordinary frame, so that nothing jumps.
    virtual double resumeAfterWait() { return 0.0; }

    // Null when this backend draws nothing it could write out.
    virtual ScreenCapture* screenCapture() { return nullptr; }
    // Whether present() reads the pixels of the textures it is given; the
    // game then decodes its pictures ahead of the frames that show them.
    virtual bool readsPixels() const { return true; }
    // A texture decoded ahead of need, handed over between frames: a backend
    // that keeps textures of its own uploads it now, so that the frame that
    // first shows it has nothing to do for it.
    virtual void uploadAhead(const Texture& texture) { (void)texture; }
};

}  // namespace tj
