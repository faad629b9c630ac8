// The ambient world: whatever order worlds go in, tj::world() is a live one
// (the newest still alive), or there is none.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>

#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace {

std::unique_ptr<tj::World> quietWorld() {
    auto w = std::make_unique<tj::World>();
    w->log().setEcho(false);
    return w;
}

TEST(CurrentWorld, IsTheNewestLiveWorldWhateverOrderTheyGoIn) {
    tj::World* const outer = tj::World::currentOrNull();
    std::array<int, 3> order{0, 1, 2};
    do {
        std::ostringstream trace;
        trace << "destroyed in the order " << order[0] << order[1] << order[2];
        SCOPED_TRACE(trace.str());
        std::array<std::unique_ptr<tj::World>, 3> worlds;
        std::array<tj::Weak<tj::SceneObject>, 3> marks;
        for (size_t i = 0; i < worlds.size(); ++i) {
            worlds[i] = quietWorld();
            marks[i] = &worlds[i]->createObject("Mark");
        }
        for (const int gone : order) {
            worlds[static_cast<size_t>(gone)].reset();
            size_t newest = worlds.size();
            for (size_t i = 0; i < worlds.size(); ++i)
                if (worlds[i]) newest = i;
            if (newest == worlds.size()) {
                EXPECT_EQ(tj::World::currentOrNull(), outer);
                continue;
            }
            EXPECT_EQ(tj::World::currentOrNull(), worlds[newest].get());
            // Handles resolve in the current world: the newest one's own.
            EXPECT_TRUE(marks[newest]) << "world " << newest;
            EXPECT_EQ(&tj::world().createObject("Reached").world(), worlds[newest].get());
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// Records, as its world tears down, which world is current and whether a
// handle to its sibling still resolves.
struct TeardownProbe : tj::Script {
    tj::Weak<tj::SceneObject> sibling;
    tj::World** currentAtDestroy = nullptr;
    bool* siblingAtDestroy = nullptr;
    void onDestroy() override {
        *currentAtDestroy = tj::World::currentOrNull();
        *siblingAtDestroy = sibling.get() != nullptr;
    }
};

TEST(CurrentWorld, AWorldGoingWhileANewerOneIsCurrentIsCurrentForItsOwnTeardown) {
    tj::World* currentAtDestroy = nullptr;
    bool siblingAtDestroy = false;
    auto older = quietWorld();
    auto& probe = older->createObject("Probe").addComponent<TeardownProbe>();
    probe.sibling = &older->createObject("Sibling");
    probe.currentAtDestroy = &currentAtDestroy;
    probe.siblingAtDestroy = &siblingAtDestroy;
    older->frame(1.0f / 60.0f, {});  // the probe starts

    auto newer = quietWorld();
    tj::World* const olderAddress = older.get();
    older.reset();
    EXPECT_EQ(currentAtDestroy, olderAddress);
    EXPECT_TRUE(siblingAtDestroy);
    EXPECT_EQ(tj::World::currentOrNull(), newer.get());
}

}  // namespace
