#pragma once
// A World on which tests step real frames: fixed 1/60 s frames, log lines
// kept and not echoed.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace tjtest {

struct TestWorld {
    tj::World world;

    TestWorld() { world.log().setEcho(false); }

    // Runs `n` frames of `dt` seconds; the events go to the first one.
    void step(int n = 1, float dt = 1.0f / 60.0f, std::span<const tj::InputEvent> events = {}) {
        for (int i = 0; i < n; ++i) world.frame(dt, i == 0 ? events : std::span<const tj::InputEvent>{});
    }
    const std::vector<std::string>& lines() const { return world.log().lines(); }
    bool logged(std::string_view line) const { return world.log().contains(line); }
    size_t linesStartingWith(std::string_view prefix) const {
        size_t n = 0;
        for (const auto& line : lines()) n += line.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

}  // namespace tjtest
