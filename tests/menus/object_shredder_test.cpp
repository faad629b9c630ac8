#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "support/TempDir.h"
#include "menus/components/clObjectShredder.h"
#include "platform/Application.h"
#include "platform/Background.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/World.h"

namespace {

using Shredder = clObjectShredder;

// Owns a shredder and steps it once a frame, as the menu manager does.
struct ShredderHost : tj::Script {
    Shredder shredder;
    void onUpdate() override { shredder.Process(); }
};

class ObjectShredder : public ::testing::Test {
protected:
    tjtest::TestWorld t;
    tjtest::TempDir tmp;
    ShredderHost* host = nullptr;

    void SetUp() override {
        const std::string dir = tmp.str() + "/";
        std::filesystem::create_directories(dir + "Textures");
        for (const char* name : {"a", "b", "c", "d"}) {
            tj::Texture png(2, 2);
            const auto bytes = png.encodeToPNG();
            std::ofstream(dir + "Textures/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        t.world.resources().setAssetRoot(dir);
        host = &t.world.createObject("Host").addComponent<ShredderHost>();
    }
    Shredder& shredder() { return host->shredder; }

    tj::TextureRef texture(const char* name) { return t.world.resources().loadTexture(std::string("Textures/") + name); }
    // An object under `parent`, with a sprite of the texture when one is named.
    tj::SceneObject& node(const char* name, tj::SceneObject* parent, const char* tex = nullptr) {
        tj::SceneObject& o = t.world.createObject(name, parent);
        if (tex) o.addComponent<tj::SpriteRenderer>().texture = texture(tex);
        return o;
    }
    std::vector<std::string> names(const std::vector<tj::TextureRef>& list) const {
        std::vector<std::string> out;
        for (const auto& tex : list) out.push_back(tex->name);
        return out;
    }
};

TEST_F(ObjectShredder, EntryStepsThroughItsStatesOnePerFrame) {
    tj::Weak<tj::SceneObject> target = &node("Screen", nullptr);
    shredder().RegisterForDestruction("Screen", target.get(), 0.5f, true);
    auto state = [&] { return shredder().shredList.at(0).currentState; };

    t.step(2, 0.2f);
    EXPECT_EQ(state(), Shredder::TARGET_STATE_WAIT);
    EXPECT_FLOAT_EQ(shredder().shredList[0].elapsedTime, 0.4f);
    t.step(1, 0.2f);  // 0.6 s: the wait is over
    EXPECT_EQ(state(), Shredder::TARGET_STATE_DESTROY_INSTANCE);
    EXPECT_EQ(shredder().shredList[0].elapsedTime, 0.0f);
    EXPECT_NE(target.get(), nullptr);
    t.step(1, 0.2f);
    EXPECT_EQ(target.get(), nullptr);
    EXPECT_EQ(state(), Shredder::TARGET_STATE_UNLOAD_RESOURCE);
    t.step(1, 0.2f);
    EXPECT_EQ(state(), Shredder::TARGET_STATE_REMOVE_ENTRY);
    t.step(1, 0.2f);
    EXPECT_TRUE(shredder().shredList.empty());
}

TEST_F(ObjectShredder, WaitRunsOnGameTimeAndSkipsGoneInstances) {
    tj::SceneObject& gone = node("Gone", nullptr);
    tj::Weak<tj::SceneObject> kept = &node("Kept", nullptr);
    shredder().RegisterForDestruction("Gone", &gone, 0.0f, false);
    shredder().RegisterForDestruction("Kept", kept.get(), 0.5f, false);
    t.world.destroy(&gone);
    t.world.time().timeScale = 0.0f;
    t.step(30, 0.2f);
    // A zero delay still waits one call; then the gone instance is skipped.
    ASSERT_EQ(shredder().shredList.size(), 1u);
    EXPECT_EQ(shredder().shredList[0].objectName, "Kept");
    EXPECT_EQ(shredder().shredList[0].elapsedTime, 0.0f);
    EXPECT_NE(kept.get(), nullptr);
    t.world.time().timeScale = 1.0f;
    t.step(4, 0.2f);
    EXPECT_EQ(kept.get(), nullptr);
}

TEST_F(ObjectShredder, CollectsDescendantSpritesDepthFirst) {
    tj::SceneObject& root = node("Root", nullptr, "d");  // its own sprite is not collected
    tj::SceneObject& first = node("First", &root, "a");
    node("Deep", &first, "b");
    node("Label", &root).addComponent<tj::TextLabel>().text = "no sprite";
    node("Blank", &root).addComponent<tj::SpriteRenderer>();  // no texture
    node("Last", &root, "a");
    shredder().RegisterForDestruction("Root", &root, 0.5f, true);
    EXPECT_EQ(names(shredder().textureShredList),
              (std::vector<std::string>{"Textures/a", "Textures/b", "Textures/a"}));

    // Without unloading nothing is collected.
    shredder().RegisterForDestruction("Root", &root, 0.5f, false);
    EXPECT_EQ(shredder().textureShredList.size(), 3u);
}

TEST_F(ObjectShredder, RescueKeepsSharedTexturesLoadedAndFreesTheRest) {
    std::weak_ptr<tj::Texture> a = texture("a"), b = texture("b"), c = texture("c");
    tj::SceneObject& old = node("Old", nullptr);
    node("One", &old, "a");
    node("Two", &old, "b");
    node("Three", &old, "a");
    node("Four", &old, "c");
    shredder().RegisterForDestruction("Old", &old, 0.0f, true);
    tj::SceneObject& incoming = node("New", nullptr);
    node("Shared", &incoming, "a");
    shredder().DoRescueTextures(incoming.transform());
    // Both occurrences of "a" leave the list; the scratch list is emptied.
    EXPECT_EQ(names(shredder().textureShredList), (std::vector<std::string>{"Textures/b", "Textures/c"}));
    EXPECT_TRUE(shredder().textureRescueList.empty());

    t.step(3);  // wait, destroy, unload
    EXPECT_TRUE(shredder().textureShredList.empty());
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(c.expired());
    const auto kept = a.lock();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->unloaded());
}

// The list is shared by every entry, and an unloaded texture is not drawn:
// textures that a live object still shows (a screen still sliding out, a
// popup) must survive another entry's unload step.
TEST_F(ObjectShredder, UnloadSparesTexturesStillShownElsewhere) {
    std::weak_ptr<tj::Texture> a = texture("a"), b = texture("b");
    tj::SceneObject& first = node("First", nullptr);
    node("Own", &first, "a");
    node("Common", &first, "b");
    tj::SceneObject& second = node("Second", nullptr);
    node("Common", &second, "b");
    shredder().RegisterForDestruction("First", &first, 0.0f, true);
    shredder().RegisterForDestruction("Second", &second, 5.0f, true);
    t.step(3);
    EXPECT_TRUE(a.expired());
    const auto kept = b.lock();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->unloaded());
    EXPECT_TRUE(shredder().textureShredList.empty());
}

// Art preloaded where a backend draws stays loaded and cached through a
// screen's unload step and the cache's clean-up: showing it again decodes
// nothing. The rest is freed as before. Its decoded pixels are handed on
// for upload once.
TEST_F(ObjectShredder, PreloadedArtOutlivesTheUnloadStep) {
    tj::Resources& resources = t.world.resources();
    t.world.application().setBackgroundRunner(tj::makeInlineRunner());
    resources.setDecodeAhead(true);
    const tj::TextureRef a = resources.preloadTexture("Textures/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(resources.preloadTexture("Textures/a", false), nullptr);
    std::vector<tj::TextureRef> decoded;
    resources.takeDecodedPreloads(decoded);
    resources.takeDecodedPreloads(decoded);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], a);
    decoded.clear();

    const std::weak_ptr<tj::Texture> b = texture("b");
    tj::SceneObject& old = node("Old", nullptr);
    node("One", &old, "a");
    node("Two", &old, "b");
    shredder().RegisterForDestruction("Old", &old, 0.0f, true);
    t.step(3);  // wait, destroy, unload
    EXPECT_TRUE(b.expired());
    EXPECT_FALSE(a->unloaded());
    resources.unloadUnused();
    EXPECT_EQ(texture("a"), a);
}

TEST_F(ObjectShredder, SingleRescueByNameRemovesOnlyTheLastMatch) {
    auto same1 = std::make_shared<tj::Texture>(1, 1);
    auto same2 = std::make_shared<tj::Texture>(1, 1);
    auto other = std::make_shared<tj::Texture>(1, 1);
    same1->name = same2->name = "dup";
    other->name = "dup2";
    shredder().textureShredList = {same1, other, same2};
    shredder().SingleRescueTextureByName("dup");
    EXPECT_EQ(shredder().textureShredList, (std::vector<tj::TextureRef>{same1, other}));
    shredder().SingleRescueTextureByName("DUP");  // exact comparison
    shredder().SingleRescueTextureByName("missing");
    EXPECT_EQ(shredder().textureShredList.size(), 2u);
}

}  // namespace
