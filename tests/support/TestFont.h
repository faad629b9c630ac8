#pragma once
// The game's font from the build's assets, loaded once per test program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Font.h"

namespace tjtest {

inline tj::Font& gameFont() {
    static std::shared_ptr<tj::Font> font = [] {
        std::string error;
        auto f = tj::Font::load(std::string(TRIJUMP_ASSETS) + "/fonts/DejaVuSans.ttf", error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return *font;
}

}  // namespace tjtest
