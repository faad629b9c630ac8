#pragma once
// A background runner for tests that holds every job until the test lets
// it go, then runs it on the test's own thread: what a frame does while a
// job is still out can be checked frame by frame, without threads or time.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "platform/Background.h"

namespace tjtest {

class HeldRunner : public tj::BackgroundRunner {
public:
    void post(std::function<void()> job) override { held_.push_back(std::move(job)); }

    size_t held() const { return held_.size(); }
    // Runs the jobs held so far, oldest first.
    void release() {
        while (!held_.empty()) {
            std::function<void()> job = std::move(held_.front());
            held_.pop_front();
            job();
        }
    }

private:
    std::deque<std::function<void()>> held_;
};

}  // namespace tjtest
