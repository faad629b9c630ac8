// The gauge bar: clamped values scale one axis of the bar's sprite object.

#include <gtest/gtest.h>

#include "../../TestWorld.h"
#include "menus/components/clMenuGauge.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace {

// Gives a gauge values inside and outside its range and reads the resulting scale off the bar
// object. The value is clamped first, 1.7 to 1 and -3 to 0, then blended between scaleEmpty and
// scaleFull. The result replaces the bar's scale on one axis and is not multiplied into it: 0.1 +
// 0.5 * 1.9 = 1.05 takes the place of y = 3.
TEST(MenuGauge, ClampsAndScalesOneAxis) {
    struct Case {
        clMenuGauge::GAUGE_TYPE type;
        float empty, full, set, stored;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {clMenuGauge::HORIZONTAL, 0.0f, 1.0f, 1.7f, 1.0f, {1.0f, 3.0f, 4.0f}},
        {clMenuGauge::HORIZONTAL, 0.0f, 1.0f, -3.0f, 0.0f, {0.0f, 3.0f, 4.0f}},
        {clMenuGauge::VERTICAL, 0.1f, 2.0f, 0.5f, 0.5f, {2.0f, 1.05f, 4.0f}},
    };
    for (const Case& c : cases) {
        tjtest::TestWorld t;
        t.world.beginBuild();
        tj::SceneObject& bar = t.world.createObject("Bar");
        bar.addComponent<tj::SpriteRenderer>();
        bar.transform().localScale = {2.0f, 3.0f, 4.0f};
        auto& g = t.world.createObject("Gauge").addComponent<clMenuGauge>();
        g.target = &bar;
        g.gaugeType = c.type;
        g.scaleEmpty = c.empty;
        g.scaleFull = c.full;
        t.world.endBuild();
        // A frame alone must not touch the scale; SetValue is what writes it.
        t.step();
        EXPECT_EQ(bar.transform().localScale, glm::vec3(2.0f, 3.0f, 4.0f));  // template scale until a value
        g.SetValue(c.set);
        EXPECT_EQ(g.value, c.stored);
        const glm::vec3 s = bar.transform().localScale;
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s[i], c.scale[i]) << c.set << " axis " << i;
    }
}

TEST(MenuGauge, WithoutSpriteLogsAndOnlyStoresTheValue) {
    tjtest::TestWorld t;
    auto& g = t.world.createObject("Gauge").addComponent<clMenuGauge>();
    EXPECT_TRUE(t.logged("ERROR: No target sprite assigned, or the gameobject does not have a sprite renderer component!"));
    g.SetValue(2.0f);
    EXPECT_EQ(g.value, 1.0f);
    // Without a target the gauge must not fall back to scaling its own object.
    EXPECT_EQ(g.transform().localScale, glm::vec3(1.0f));
}

}  // namespace
