/*
 * Runs posted jobs either at once on the caller's thread or in turn on one worker thread, as the
 * build allows. The worker's loop and the threads that post share a queue and a stop flag under
 * one mutex, with a condition variable to wake the loop. The held runner stores jobs until
 * release() makes the real runner and passes them on. Application makes its runner on first use
 * unless one was set before.
 */
#include "platform/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Application.h"

namespace tj {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

class InlineRunner final : public BackgroundRunner {
public:
    void post(std::function<void()> job) override {
        if (job) job();
    }
};

class WorkerThreadRunner final : public BackgroundRunner {
public:
    WorkerThreadRunner() : thread_([this] { run(); }) {}
    // The queued jobs are swapped out under the lock but destroyed after the join, so whatever
    // they captured is freed without the mutex held.
    ~WorkerThreadRunner() override {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            dropped.swap(queue_);
        }
        wake_.notify_all();
        thread_.join();
    }
    WorkerThreadRunner(const WorkerThreadRunner&) = delete;
    WorkerThreadRunner& operator=(const WorkerThreadRunner&) = delete;

    void post(std::function<void()> job) override {
        // Calling an empty std::function throws, which on the worker thread would end the program.
        if (!job) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void run() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The predicate covers spurious wakeups and a notify sent before the wait began.
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs with the mutex released, so post() need not wait for a long job.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace

std::shared_ptr<BackgroundRunner> makeWorkerThreadRunner() { return std::make_shared<WorkerThreadRunner>(); }

std::shared_ptr<BackgroundRunner> makeInlineRunner() { return std::make_shared<InlineRunner>(); }

std::shared_ptr<BackgroundRunner> makeDefaultBackgroundRunner() {
    if constexpr (kHaveThreads) return makeWorkerThreadRunner();
    return makeInlineRunner();
}

HeldBackgroundRunner::HeldBackgroundRunner(std::function<std::shared_ptr<BackgroundRunner>()> make)
    : make_(std::move(make)) {}

void HeldBackgroundRunner::post(std::function<void()> job) {
    if (!job) return;
    if (runner_) runner_->post(std::move(job));
    else held_.push_back(std::move(job));
}

void HeldBackgroundRunner::release() {
    if (runner_) return;
    runner_ = make_ ? make_() : nullptr;
    if (!runner_) runner_ = makeInlineRunner();
    // Emptied before the hand-over: an inline job that posts here again goes straight to `runner_`
    // and cannot change the list being walked.
    std::vector<std::function<void()>> held;
    held.swap(held_);
    for (auto& job : held) runner_->post(std::move(job));
}

// Defined here rather than in Application.cpp so that the background
// service stays in one place.
BackgroundRunner& Application::background() {
    if (!background_) background_ = makeDefaultBackgroundRunner();
    return *background_;
}

// Drops the Application's hold on the previous runner, so references from background() may dangle.
// After a null, the next background() makes the default again.
void Application::setBackgroundRunner(std::shared_ptr<BackgroundRunner> runner) { background_ = std::move(runner); }

}  // namespace tj
