#pragma once
// Work off the frame: a job that would hold up a frame (decoding a large
// picture) goes to the Application's background runner, and the game looks
// at its result once a frame. Nothing on the main thread ever waits for a
// job.
//
// A job must not touch the World or the game: it works on data it owns and
// publishes its result through something the main thread polls (see
// platform/PictureDecode.h).
//
// The desktop runner is one worker thread with a queue, started when the
// Application first asks for it. Where the build has no threads (a browser
// build without them) the default runs each job at once on the caller's
// thread: slower frames, same results.

#include <functional>
#include <memory>
#include <vector>

namespace tj {

class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    // Queues `job`; jobs run one at a time, in the order posted. A runner
    // destroyed with jobs still queued drops them; one already running is
    // finished first.
    virtual void post(std::function<void()> job) = 0;
};

// One worker thread, joined when the runner goes.
std::shared_ptr<BackgroundRunner> makeWorkerThreadRunner();
// Runs every job at once, inside post().
std::shared_ptr<BackgroundRunner> makeInlineRunner();
// The worker thread where the build has threads, otherwise inline.
std::shared_ptr<BackgroundRunner> makeDefaultBackgroundRunner();

// Keeps what is posted to it until release(), then makes its runner with
// `make` and hands it those jobs, in order, and every later one. The first
// frame of a run goes to the screen before any decode starts: a worker
// thread taking its memory at the same time holds up the main thread's.
class HeldBackgroundRunner final : public BackgroundRunner {
public:
    explicit HeldBackgroundRunner(std::function<std::shared_ptr<BackgroundRunner>()> make);
    void post(std::function<void()> job) override;
    // Main thread; later calls do nothing.
    void release();
    bool released() const { return runner_ != nullptr; }

private:
    std::function<std::shared_ptr<BackgroundRunner>()> make_;
    std::vector<std::function<void()>> held_;
    std::shared_ptr<BackgroundRunner> runner_;
};

}  // namespace tj
