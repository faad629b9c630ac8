// Point queries with layer masks and the rule for overlapping colliders;
// ray casts.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace {

// Places a box collider of default size, 1 by 1, so its edges lie 0.5 from the given point.
tj::BoxCollider2D& box(tj::World& w, const char* name, glm::vec3 at, int layer = 0) {
    auto& o = w.createObject(name);
    o.transform().localPosition = at;
    o.setLayer(layer);
    return o.addComponent<tj::BoxCollider2D>();
}

TEST(PointQuery, LayerMaskEnableFlagAndActivity) {
    tjtest::TestWorld t;
    auto& holes = box(t.world, "Hole", {0, 0, 0}, 8);
    auto& physics = t.world.physics();
    EXPECT_EQ(physics.overlapPoint({0.4f, 0.4f}), &holes);
    EXPECT_EQ(physics.overlapPoint({0.6f, 0.0f}), nullptr);
    // A mask has one bit per layer: bit 8 finds this box on layer 8, bit 9 does not. Without a
    // mask layer 8 is included.
    EXPECT_EQ(physics.overlapPoint({0, 0}, 1 << 8), &holes);
    EXPECT_EQ(physics.overlapPoint({0, 0}, 1 << 9), nullptr);
    holes.enabled = false;
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);
    holes.enabled = true;
    // The collider is enabled again first, so that only the inactive object can hide it.
    holes.object().setActive(false);
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);
}

TEST(PointQuery, NearestToTheViewerWinsThenTheLastMade) {
    tjtest::TestWorld t;
    auto& back = box(t.world, "Back", {0, 0, 1});
    auto& front = box(t.world, "Front", {0, 0, -1});
    EXPECT_EQ(t.world.physics().overlapPoint({0, 0}), &front);
    // A smaller z is nearer to the viewer. This box shares z -1 with Front, so the tie goes to the
    // one made later.
    auto& later = box(t.world, "Later", {0, 0, -1});
    EXPECT_EQ(t.world.physics().overlapPoint({0, 0}), &later);
    (void)back;
}

TEST(PointQuery, ShapesFollowScaleRotationAndOffset) {
    tjtest::TestWorld t;
    auto& b = box(t.world, "Wide", {5, 5, 0});
    b.size = {2, 1};
    // After the turn the 2 by 1 box reaches 1 up and down but only 0.5 sideways: y 5.9 is inside,
    // x 5.9 is not.
    b.transform().setLocalEulerAngles({0, 0, 90});  // now tall
    EXPECT_NE(t.world.physics().overlapPoint({5.0f, 5.9f}), nullptr);
    EXPECT_EQ(t.world.physics().overlapPoint({5.9f, 5.0f}), nullptr);

    auto& o = t.world.createObject("Round");
    o.transform().localScale = {2, 2, 1};
    auto& c = o.addComponent<tj::CircleCollider2D>();
    // The object's scale applies to the offset too: 1 becomes 2, so the centre is at (2, 0). The
    // first point is 0.9 away from it, the second 2.1.
    c.offset = {1, 0};
    EXPECT_EQ(t.world.physics().overlapPoint({2.9f, 0.0f}), &c);
    EXPECT_EQ(t.world.physics().overlapPoint({-0.1f, 0.0f}), nullptr);
}

TEST(RayCast, NearestBoxOnTheMaskWithinDistance) {
    tjtest::TestWorld t;
    auto& nearObj = t.world.createObject("Near");
    nearObj.transform().localPosition = {0, 0, 5};
    nearObj.setLayer(3);
    auto& nearBox = nearObj.addComponent<tj::BoxCollider>();
    auto& farObj = t.world.createObject("Far");
    farObj.transform().localPosition = {0, 0, 10};
    auto& farBox = farObj.addComponent<tj::BoxCollider>();

    // The direction has length 2, yet the distance comes in world units: the near face is at 5 -
    // 0.5 = 4.5.
    auto hit = t.world.physics().raycast({0, 0, 0}, {0, 0, 2}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &nearBox);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    hit = t.world.physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~(1 << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &farBox);
    // A reach of 4 ends before the face at 4.5; the next ray goes up and misses both boxes.
    EXPECT_FALSE(t.world.physics().raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(t.world.physics().raycast({0, 0, 0}, {0, 1, 0}, 100.0f));
}

}  // namespace
