#pragma once
// What the browser gives the game besides drawing and input: sound through
// WebAudio, the save folder on IndexedDB, web requests through fetch() and
// addresses opened in a new tab. Web build only (Emscripten).
//
// How the web entry point and the web backend wire them in:
//
//   // web_main: load the save folder first, start the driver once it is in.
//   tj::web::mountSaveFolder("/save", [] {
//       options.saveDir = "/save";          // the folder mounted above
//       driver = new tj::Driver(options);
//       if (!driver->start()) return;
//       emscripten_set_main_loop(step, 0, false);
//   });
//
//   // WebBackend:
//   void attachAudio(AudioMixer* m) override { tj::web::startAudio(m); }  // null stops
//   void frameDone() override { tj::web::audioFrame(frameSeconds_); }     // see below
//   bool openURL(const std::string& u) override { return tj::web::openAddress(u); }
//
// The fetch client comes from makeWebClient() (app/Backends.cpp) in the web
// build, so the driver installs it like the desktop's curl client.
// Link flags the web build needs for these: -lidbfs.js (the save folder).
// The C functions the JS side calls back are exported by EMSCRIPTEN_KEEPALIVE
// (no EXPORTED_FUNCTIONS entries needed).

#include <functional>
#include <memory>
#include <string>

namespace tj {

class AudioMixer;
class WebClient;

namespace web {

// Mounts IndexedDB at `folder` (made if missing), reads what it holds, then
// calls `onReady` from a browser callback. A browser without IndexedDB, or
// a failed read, is logged to the console and the folder stays in memory:
// `onReady` is called either way, exactly once. From then on every
// crash-safe replace (platform/Files) flushes the folder, and so does the
// page being hidden or closed (visibilitychange, pagehide).
void mountSaveFolder(const std::string& folder, std::function<void()> onReady);

// Writes the mounted folder out to IndexedDB. Several calls while one write
// runs make one more write after it, so the last save always gets out.
void flushSaveFolder();

// The fetch() client: http/https only, the size and time limits of
// WebRequestOptions; results arrive on the main thread between frames.
// The blocking status probe answers an error without a request: a page's
// main thread cannot wait for the network.
std::shared_ptr<WebClient> makeFetchWebClient();

// Plays the mixer through WebAudio; null stops. The audio context starts
// on the first touch, click or key, as browsers require.
void startAudio(AudioMixer* mixer);
// Once a frame: while the browser does not play (before the first touch,
// or in a hidden tab), mixes the frame's length of audio on the frame clock
// so that sounds end when the game expects them to.
void audioFrame(double seconds);

// Called on each input, resize or return of a hidden page the backend
// sees, to wake a loop that stopped asking for animation frames (null:
// none).
void setOnWake(void (*wake)());

// window.open in a new tab with noopener; false for anything that is not an
// http or https address (platform/Url.h).
bool openAddress(const std::string& url);

}  // namespace web
}  // namespace tj
