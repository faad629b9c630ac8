#pragma once
// Routines: work that resumes across frames, written as C++20 coroutines.
//
//   tj::Routine fadeOut(float seconds) {
//       while (...) { ...; co_await tj::NextFrame{}; }
//       co_await tj::WaitForSeconds{0.5f};   // game time: stands still at time scale 0
//   }
//   script.startRoutine(fadeOut(1.0f));
//
// A started routine runs at once up to its first wait; afterwards the World
// resumes it in the routine pass of the frame loop once its wait is over.
// A routine ends when its body returns, when it is stopped, or when the
// object of the script that started it is destroyed.

#include <cstdint>
#include <utility>

#include "platform/Compat.h"

namespace tj {

// Wait in game time (scaled by the time scale).
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Wait in real time (ignores the time scale).
struct WaitForRealSeconds {
    float seconds = 0.0f;
};
// Resume in the next frame's routine pass.
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait : uint8_t { None, Frame, GameTime, RealTime };
        Wait wait = Wait::None;
        double until = 0.0;     // game or real time to resume at
        uint64_t frame = 0;     // frame number the wait was made in
        double* clockGame = nullptr;
        double* clockReal = nullptr;
        const uint64_t* clockFrame = nullptr;

        Routine get_return_object() { return Routine(compat::coroutine_handle<promise_type>::from_promise(*this)); }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        auto await_transform(WaitForSeconds w) { return awaiter{this, Wait::GameTime, w.seconds}; }
        auto await_transform(WaitForRealSeconds w) { return awaiter{this, Wait::RealTime, w.seconds}; }
        auto await_transform(NextFrame) { return awaiter{this, Wait::Frame, 0.0f}; }

        struct awaiter {
            promise_type* p;
            Wait kind;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(compat::coroutine_handle<>) const noexcept {
                p->wait = kind;
                p->frame = *p->clockFrame;
                if (kind == Wait::GameTime) p->until = *p->clockGame + seconds;
                if (kind == Wait::RealTime) p->until = *p->clockReal + seconds;
            }
            void await_resume() const noexcept {}
        };
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// Identifies a started routine, to stop it. 0: none.
using RoutineId = uint64_t;

}  // namespace tj
