/*
 * Checks the draw list that the world rebuilds when it steps: which sprites, labels and meshes get
 * in, in what order, and with what corners, colours and textures. Tests set up objects, call
 * step() and only then read renderFrame(), because a change shows in the next frame. A frame holds
 * one flat list of items and a list of camera passes, each of which names its stretch of items by
 * first and count. Items point at textures and labels, so these are compared by address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace {

using tj::SpriteRenderer;

// gtest builds a new fixture for each test, so objects and layer names of one test never reach
// another.
struct RenderTest : ::testing::Test {
    tjtest::TestWorld t;

    tj::Camera& camera(const std::string& name, float depth = 0.0f) {
        auto& cam = t.world.createObject(name).addComponent<tj::Camera>();
        // The camera stands back at z -20 and looks along +z, so a larger z is farther away.
        cam.object().transform().localPosition = glm::vec3(0.0f, 0.0f, -20.0f);
        cam.depth = depth;
        return cam;
    }
    SpriteRenderer& sprite(const std::string& name, std::string_view layer = "Default", int order = 0,
                           float z = 0.0f) {
        auto& o = t.world.createObject(name);
        o.transform().localPosition = glm::vec3(0.0f, 0.0f, z);
        auto& s = o.addComponent<SpriteRenderer>();
        s.setSortingLayerName(layer);
        s.sortingOrder = order;
        return s;
    }
    // Object names of one pass, in drawing order.
    std::vector<std::string> drawn(size_t pass = 0) {
        std::vector<std::string> out;
        const tj::RenderFrame& f = t.world.renderFrame();
        // A missing pass gives an empty list, so the comparison fails instead of reading out of
        // bounds.
        if (pass >= f.passes.size()) return out;
        const tj::CameraPass& p = f.passes[pass];
        for (uint32_t i = p.first; i < p.first + p.count; ++i) out.push_back(f.items[i].renderer->object().name());
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenFartherFirstThenCreation) {
    camera("Cam");
    // Layers rank in the order they were first named, not by name.
    sprite("top", "Layer_1");
    // Default has rank 0, Layer_1 now has 1 and Background gets 2, so this sprite is drawn last
    // although its layer's name sorts first.
    sprite("back", "Background");
    sprite("order5", "Default", 5);
    sprite("near", "Default", 0, -1.0f);
    sprite("far", "Default", 0, 1.0f);
    sprite("far2", "Default", 0, 1.0f);
    // Sorting order outranks distance: at z -5 this is the nearest sprite of all, yet its order of
    // -3 puts it first.
    sprite("orderMinus", "Default", -3, -5.0f);
    sprite("top0", "Layer_1", 0, 2.0f);
    t.step();
    EXPECT_EQ(drawn(), (Names{"orderMinus", "far", "far2", "near", "order5", "top0", "top", "back"}));

    // Moving an object re-sorts it the next frame.
    tj::SceneObject* near = t.world.find("near");
    ASSERT_NE(near, nullptr);
    // At z 3 it is now farther away than "far" and "far2" at 1, but it stays behind "orderMinus",
    // whose order is lower.
    near->transform().localPosition.z = 3.0f;
    t.step();
    EXPECT_EQ(drawn(), (Names{"orderMinus", "near", "far", "far2", "order5", "top0", "top", "back"}));
}

TEST_F(RenderTest, SortingLayerNames) {
    tj::SortingLayers layers;
    // Asking for an unknown name registers it under the next free id, and asking again gives the
    // same id. An empty name counts as Default, and nameOf() gives an empty string for an id that
    // was not handed out.
    EXPECT_EQ(layers.idOf("Default"), 0);
    EXPECT_EQ(layers.idOf("Layer_1"), 1);
    EXPECT_EQ(layers.idOf("Back"), 2);
    EXPECT_EQ(layers.idOf("Layer_1"), 1);
    EXPECT_EQ(layers.idOf(""), 0);
    EXPECT_EQ(layers.nameOf(2), "Back");
    EXPECT_EQ(layers.nameOf(7), "");

    camera("Cam");
    auto& s = sprite("s", "Layer_1");
    EXPECT_EQ(s.sortingLayerName(), "Layer_1");
}

TEST_F(RenderTest, SkipsCulledInactiveDisabledAndUnloaded) {
    auto& cam = camera("Cam");
    const int uiLayer = t.world.layerFromName("UI");
    cam.cullingMask = (1 << 0) | (1 << uiLayer);

    sprite("plain");
    sprite("ui").object().setLayer(uiLayer);
    sprite("otherLayer").object().setLayer(8);
    sprite("inactive").object().setActive(false);
    sprite("disabled").enabled = false;
    auto& parent = t.world.createObject("parent");
    // The child itself is active and is hidden only by its parent, so it shows up once the parent
    // is active again.
    auto& child = t.world.createObject("underInactive", &parent);
    child.addComponent<SpriteRenderer>();
    parent.setActive(false);
    auto tex = std::make_shared<tj::Texture>(2, 2);
    sprite("unloaded").texture = tex;
    // The sprite still holds the texture object, so the renderer has to ask whether it is loaded;
    // a null check would not do. Having no texture at all is different: "plain" has none and is
    // drawn.
    tex->unload();
    auto& gone = sprite("destroyed");
    t.step();
    EXPECT_EQ(drawn(), (Names{"plain", "ui", "destroyed"}));

    t.world.destroy(&gone.object());
    parent.setActive(true);
    tj::SceneObject* disabled = t.world.find("disabled");
    ASSERT_NE(disabled, nullptr);
    disabled->getComponent<SpriteRenderer>()->enabled = true;
    t.step(2);
    EXPECT_EQ(drawn(), (Names{"plain", "ui", "disabled", "underInactive"}));

    // A camera that is off draws nothing.
    cam.enabled = false;
    t.step();
    EXPECT_TRUE(t.world.renderFrame().passes.empty());
    EXPECT_TRUE(t.world.renderFrame().items.empty());
}

TEST_F(RenderTest, CamerasDrawByDepthEachWithItsOwnMask) {
    auto& menu = camera("MenuCam", 1.0f);
    menu.cullingMask = 1 << 5;
    menu.clearColor = false;
    auto& game = camera("GameCam", -1.0f);
    game.cullingMask = 1 << 0;
    auto& same = camera("SameDepthLater", 1.0f);
    // A mask of 0 matches no layer, but the camera still gets its pass, with no items in it.
    same.cullingMask = 0;
    sprite("board");
    sprite("button").object().setLayer(5);
    t.step();

    const tj::RenderFrame& f = t.world.renderFrame();
    ASSERT_EQ(f.passes.size(), 3u);
    EXPECT_EQ(f.passes[0].camera, &game);
    EXPECT_EQ(f.passes[1].camera, &menu);
    EXPECT_EQ(f.passes[2].camera, &same);  // equal depth: creation order
    EXPECT_TRUE(f.passes[0].clear);
    EXPECT_FALSE(f.passes[1].clear);
    EXPECT_EQ(drawn(0), Names{"board"});
    EXPECT_EQ(drawn(1), Names{"button"});
    EXPECT_EQ(f.passes[2].count, 0u);
    EXPECT_EQ(f.screen, glm::ivec2(768, 1024));

    // Depth is read every frame.
    game.depth = 5.0f;
    t.step();
    EXPECT_EQ(t.world.renderFrame().passes.back().camera, &game);
}

TEST_F(RenderTest, PropertyBlockOverridesTextureAndTintsColour) {
    camera("Cam");
    auto own = std::make_shared<tj::Texture>(4, 4);
    auto other = std::make_shared<tj::Texture>(8, 8);

    auto& plain = sprite("plain");
    plain.texture = own;
    plain.color = glm::vec4(0.5f, 1.0f, 1.0f, 1.0f);

    auto& swapped = sprite("swapped");
    swapped.texture = own;
    swapped.color = glm::vec4(0.5f, 1.0f, 1.0f, 1.0f);
    tj::MaterialPropertyBlock block;
    block.setTexture("_MainTex", other);
    // The block's texture takes the place of the sprite's own, while its colour is multiplied in:
    // (0.5, 1, 1, 1) * (1, 0.5, 0, 0.5) = (0.5, 0.5, 0, 0.5).
    block.setColor("_Color", glm::vec4(1.0f, 0.5f, 0.0f, 0.5f));
    swapped.setPropertyBlock(block);

    auto& onlyColour = sprite("onlyColour");
    tj::MaterialPropertyBlock tint;
    tint.setColor("_Color", glm::vec4(0.25f));
    tint.setColor("_Color", glm::vec4(0.5f));  // replaces, not appends
    tint.setTexture("_OtherTex", other);       // not a property sprites read
    onlyColour.setPropertyBlock(tint);
    t.step();

    const auto& items = t.world.renderFrame().items;
    ASSERT_EQ(items.size(), 3u);
    // The three sprites tie on layer, order and z, so the items follow creation order.
    EXPECT_EQ(items[0].texture, own.get());
    EXPECT_EQ(items[0].color, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(items[1].texture, other.get());
    EXPECT_EQ(items[1].color, glm::vec4(0.5f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(items[2].texture, nullptr);  // flat rectangle
    // The sprite's own colour is white, so the tint comes through as it is. Had both tints been
    // multiplied in, this would be 0.125.
    EXPECT_EQ(items[2].color, glm::vec4(0.5f));

    // A new block replaces the old one; an empty block restores the sprite's own look.
    swapped.setPropertyBlock(tj::MaterialPropertyBlock{});
    t.step();
    EXPECT_EQ(t.world.renderFrame().items[1].texture, own.get());
    EXPECT_EQ(t.world.renderFrame().items[1].color, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
}

TEST_F(RenderTest, SpriteCornersFollowTheObjectSizeAndPivot) {
    camera("Cam");
    auto& parent = t.world.createObject("parent");
    parent.transform().localPosition = glm::vec3(1.0f, 2.0f, 0.0f);
    parent.transform().localScale = glm::vec3(2.0f);
    auto& o = t.world.createObject("quad", &parent);
    o.transform().localPosition = glm::vec3(0.0f, 0.0f, 3.0f);
    auto& s = o.addComponent<SpriteRenderer>();
    // setTexture() also sets the size, at 100 pixels per unit: 200 by 100 pixels give 2 by 1.
    s.setTexture(std::make_shared<tj::Texture>(200, 100));
    EXPECT_EQ(s.size, glm::vec2(2.0f, 1.0f));
    s.pivot = glm::vec2(0.0f, 0.0f);
    s.flipX = true;
    t.step();

    const tj::DrawItem& item = t.world.renderFrame().items.at(0);
    EXPECT_EQ(item.kind, tj::DrawItem::Kind::Sprite);
    // A pivot of (0, 0) puts the lower left corner on the object's origin, which is at (1, 2) with
    // z = 2 * 3 = 6 through the parent's scale. That scale also makes the quad 4 by 2, so the
    // corners run counter-clockwise from (1, 2) by way of (5, 4).
    EXPECT_EQ(item.corners[0], glm::vec3(1.0f, 2.0f, 6.0f));
    EXPECT_EQ(item.corners[1], glm::vec3(5.0f, 2.0f, 6.0f));
    EXPECT_EQ(item.corners[2], glm::vec3(5.0f, 4.0f, 6.0f));
    EXPECT_EQ(item.corners[3], glm::vec3(1.0f, 4.0f, 6.0f));
    // flipX mirrors only the texture: u runs from 1 down to 0 while the corners stay in place.
    EXPECT_EQ(item.uv[0], glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(item.uv[2], glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(item.z, 6.0f);
}

TEST_F(RenderTest, TextAndMeshItems) {
    camera("Cam");
    auto& labelObject = t.world.createObject("label");
    labelObject.transform().localPosition = glm::vec3(0.0f, 1.0f, 0.0f);
    auto& label = labelObject.addComponent<tj::TextLabel>();
    label.text = "You solved the triangle in";
    label.color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    // The label is made first and would win a tie with the mesh; this order moves it behind, to
    // item 1.
    label.sortingOrder = 1;
    auto& meshObject = t.world.createObject("mesh");
    meshObject.transform().localScale = glm::vec3(4.0f, 2.0f, 1.0f);
    meshObject.addComponent<tj::MeshRenderer>();
    t.step();

    const auto& items = t.world.renderFrame().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, tj::DrawItem::Kind::Mesh);
    // The mesh covers a 1 by 1 square around its origin, here scaled to 4 by 2.
    EXPECT_EQ(items[0].corners[0], glm::vec3(-2.0f, -1.0f, 0.0f));
    EXPECT_EQ(items[0].corners[2], glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(items[1].kind, tj::DrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, &label);
    EXPECT_EQ(items[1].color, label.color);
    // glm stores matrices by column, so column 3 holds the translation.
    EXPECT_EQ(items[1].model[3], glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(RenderTest, SteadyFramesReuseTheDrawListStorage) {
    camera("Cam");
    // Two alternating layers and three orders make the creation order differ from the drawing
    // order, so the list has to be sorted, too, without changing its buffer.
    for (int i = 0; i < 20; ++i) sprite("s" + std::to_string(i), i % 2 ? "Default" : "Layer_1", i % 3);
    t.step();
    // The first step may still grow the lists; after it the same content has to fit the buffers
    // that exist.
    const tj::DrawItem* items = t.world.renderFrame().items.data();
    const tj::CameraPass* passes = t.world.renderFrame().passes.data();
    t.step(3);
    EXPECT_EQ(t.world.renderFrame().items.data(), items);
    EXPECT_EQ(t.world.renderFrame().passes.data(), passes);
    EXPECT_EQ(t.world.renderFrame().items.size(), 20u);
}

}  // namespace
