// Background work held back: nothing runs and no runner is made until the
// hold is let go; then the held jobs run in the order posted, and later
// ones go straight on.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Background.h"
#include "support/HeldRunner.h"

namespace {

TEST(HeldBackgroundRunner, KeepsJobsUntilReleasedThenPassesThemOnInOrder) {
    auto inner = std::make_shared<tjtest::HeldRunner>();
    int made = 0;
    tj::HeldBackgroundRunner held([&] {
        ++made;
        return inner;
    });
    std::vector<int> ran;
    held.post([&] { ran.push_back(1); });
    held.post(nullptr);
    held.post([&] { ran.push_back(2); });
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(held.released());

    held.release();
    held.release();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(inner->held(), 2u);
    held.post([&] { ran.push_back(3); });
    inner->release();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // Without a runner to make, the jobs run on the caller's thread.
    tj::HeldBackgroundRunner none([] { return std::shared_ptr<tj::BackgroundRunner>(); });
    none.post([&] { ran.push_back(4); });
    none.release();
    EXPECT_EQ(ran.back(), 4);
}

}  // namespace
