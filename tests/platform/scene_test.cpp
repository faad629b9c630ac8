// Scene objects: hierarchy, finding, layers, templates, invoke by name and
// transforms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>

#include "TestWorld.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

namespace {

// Exercises the scene tree and what hangs on it: lookup, parenting, layers, local frames, template
// instances, and reaching scripts by name or by type. Each test builds a small tree in its own
// TestWorld, so names, layers and log lines do not carry over between tests. Positions and scales
// go through a tolerance of 1e-4, as rotations leave rounding errors that an exact comparison
// would trip on. The small script classes record what was called on them, and the tests read those
// fields back.
bool near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

TEST(Hierarchy, FindByNameOrPathSkipsInactiveObjects) {
    tjtest::TestWorld t;
    auto& root = t.world.createObject("Menu");
    auto& pivot = t.world.createObject("Pivot", &root);
    auto& button = t.world.createObject("Button", &pivot);
    EXPECT_EQ(t.world.find("Button"), &button);
    EXPECT_EQ(t.world.find("/Menu/Pivot/Button"), &button);
    EXPECT_EQ(t.world.find("Menu/Pivot"), &pivot);
    EXPECT_EQ(root.findPath("Pivot/Button"), &button);
    EXPECT_EQ(t.world.find("/Pivot/Button"), nullptr) << "paths start at a root";
    // Only the pivot is switched off: the button keeps its own flag but counts as inactive through
    // its parent, which hides it from the world's search.
    pivot.setActive(false);
    EXPECT_FALSE(button.activeInHierarchy());
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(t.world.find("Button"), nullptr);
    EXPECT_EQ(root.findPath("Pivot/Button"), &button) << "relative lookup sees inactive children";
}

TEST(Hierarchy, ReparentingKeepsWorldPlacementAndRefusesCycles) {
    tjtest::TestWorld t;
    auto& a = t.world.createObject("A");
    a.transform().localPosition = {10, 0, 0};
    a.transform().localScale = {2, 2, 1};
    a.transform().setLocalEulerAngles({0, 0, 90});
    auto& b = t.world.createObject("B");
    b.transform().localPosition = {10, 4, 0};
    // By default the world placement stays and the local values are worked out anew. The offset
    // from A is (0, 4, 0); undoing the 90 degree turn gives (4, 0, 0), and dividing by the scale
    // of 2 gives (2, 0, 0). The scale becomes 1 / 2 in x and y.
    b.setParent(&a);
    EXPECT_TRUE(near(b.transform().position(), {10, 4, 0}));
    EXPECT_TRUE(near(b.transform().localPosition, {2, 0, 0}));
    EXPECT_TRUE(near(b.transform().localScale, {0.5f, 0.5f, 1}));
    b.setParent(nullptr);
    EXPECT_TRUE(near(b.transform().position(), {10, 4, 0}));

    b.setParent(&a, false);
    // B is under A here, so this call would close a loop. It is refused with a logged error and
    // changes nothing: A stays the only root, with B still below it.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(t.logged("ERROR: cannot parent an object under its own descendant: A"));
    std::vector<tj::SceneObject*> roots;
    t.world.roots(roots);
    EXPECT_EQ(roots, (std::vector<tj::SceneObject*>{&a}));
}

TEST(Hierarchy, LayersByName) {
    tjtest::TestWorld t;
    EXPECT_EQ(t.world.layerFromName("Default"), 0);
    EXPECT_EQ(t.world.layerFromName("UI"), 5);
    const int holes = t.world.layerFromName("Holes");
    // The exact number is left open. What counts is that it lies at 8 or above, that asking again
    // gives the same one, and that it leads back to the name.
    EXPECT_GE(holes, 8);
    EXPECT_EQ(t.world.layerFromName("Holes"), holes);
    EXPECT_EQ(t.world.layerName(holes), "Holes");
    EXPECT_EQ(t.world.layerFromName(""), -1);
}

TEST(Transforms, LocalFrameMappingAndLocalTranslation) {
    tjtest::TestWorld t;
    auto& parent = t.world.createObject("P");
    parent.transform().localPosition = {1, 2, 0};
    parent.transform().setLocalEulerAngles({0, 0, 90});
    auto& child = t.world.createObject("C", &parent);
    child.transform().localPosition = {1, 0, 0};
    // The parent's 90 degree turn takes the child's (1, 0, 0) to (0, 1, 0), and adding the
    // parent's (1, 2, 0) gives (1, 3, 0). The inverse below runs the same steps backwards.
    EXPECT_TRUE(near(child.transform().position(), {1, 3, 0}));
    EXPECT_TRUE(near(parent.transform().inverseTransformPoint({1, 3, 0}), {1, 0, 0}));
    child.transform().translateLocal({1, 0, 0});  // the child's x axis points up
    EXPECT_TRUE(near(child.transform().position(), {1, 4, 0}));
    EXPECT_NEAR(parent.transform().localEulerAngles().z, 90.0f, 1e-3f);
}

// A script that looks at its template's children when it is created.
class Counter : public tj::Script {
public:
    // Starts at -1 so that an onCreate that never ran differs from one that found no children.
    int children = -1;
    int created = 0;
    void onCreate() override {
        ++created;
        children = static_cast<int>(object().children().size());
    }
};

TEST(Templates, OnCreateRunsAfterTheWholeTreeIsBuilt) {
    tjtest::TestWorld t;
    t.world.resources().registerTemplate("Menus/Popups/Thing", [](tj::SceneObject& root) {
        // The script goes on before the children exist. Were onCreate called right here it would
        // count 0, so the 2 expected below shows that it waits for the builder to finish.
        root.addComponent<Counter>();
        root.world().createObject("Child", &root);
        root.world().createObject("Other", &root);
    });
    const tj::Template* tpl = t.world.resources().load("Menus/Popups/Thing");
    ASSERT_NE(tpl, nullptr);
    auto& a = t.world.resources().instantiate(*tpl, glm::vec3(3, 4, 0));
    auto& b = t.world.resources().instantiate(*tpl);
    // The name comes from the last part of the template's path, with "(Clone)" added.
    EXPECT_EQ(a.name(), "Thing(Clone)");
    EXPECT_EQ(a.getComponent<Counter>()->children, 2);
    EXPECT_EQ(a.getComponent<Counter>()->created, 1);
    EXPECT_TRUE(near(a.transform().position(), {3, 4, 0}));
    EXPECT_NE(&a, &b) << "each instance is a fresh tree";
    EXPECT_EQ(t.world.resources().load("Nope"), nullptr);
}

// Handlers with and without an argument, and a name the class lacks.
class Listener : public tj::Script {
public:
    int bare = 0;
    std::string got;
    void NTF_BARE() { ++bare; }
    // The pointer can be null, as when invoke is given no argument, so it is tested before it is
    // read.
    void NTF_DATA(const std::shared_ptr<std::string>& s) { got = s ? *s : "<none>"; }
    TJ_HANDLERS(Listener, TJ_HANDLER(Listener, NTF_BARE), TJ_HANDLER(Listener, NTF_DATA))
};
class Quiet : public tj::Script {};

TEST(InvokeByName, ReachesEveryScriptWithAHandler) {
    tjtest::TestWorld t;
    auto& o = t.world.createObject("O");
    auto& l1 = o.addComponent<Listener>();
    o.addComponent<Quiet>();
    auto& l2 = o.addComponent<Listener>();
    // The result counts the scripts that have a handler for the name: both Listeners, but not the
    // Quiet between them.
    EXPECT_EQ(o.invoke("NTF_BARE"), 2);
    EXPECT_EQ(l1.bare, 1);
    EXPECT_EQ(l2.bare, 1);

    // The any has to hold the very type the handler takes, here a shared_ptr to a string.
    const std::any data = std::make_shared<std::string>("hello");
    EXPECT_EQ(o.invoke("NTF_DATA", &data), 2);
    EXPECT_EQ(l1.got, "hello");
    EXPECT_EQ(o.invoke("NTF_DATA"), 2);
    EXPECT_EQ(l1.got, "<none>") << "no argument: the handler gets an empty value";
    const std::any wrongType = 42;
    o.invoke("NTF_DATA", &wrongType);
    EXPECT_EQ(l2.got, "<none>");

    EXPECT_EQ(o.invoke("NTF_UNKNOWN"), 0);
    EXPECT_TRUE(t.lines().empty()) << "unknown names are ignored silently";
}

TEST(Components, GetOrAddAndSearchChildren) {
    tjtest::TestWorld t;
    auto& o = t.world.createObject("O");
    auto& c = t.world.createObject("C", &o);
    auto& q = c.addComponent<Quiet>();
    // A plain getComponent looks at the object alone; the script sits on its child.
    EXPECT_EQ(o.getComponent<Quiet>(), nullptr);
    EXPECT_EQ(o.getComponentInChildren<Quiet>(), &q);
    c.setActive(false);
    EXPECT_EQ(o.getComponentInChildren<Quiet>(), nullptr);
    // Passing true lets the search enter inactive children, which it otherwise skips.
    EXPECT_EQ(o.getComponentInChildren<Quiet>(true), &q);
    auto& added = o.getOrAddComponent<Quiet>();
    // The first call had to add the script, since O had none of its own; the second must return
    // that one, not add another.
    EXPECT_EQ(&o.getOrAddComponent<Quiet>(), &added);
}

}  // namespace
