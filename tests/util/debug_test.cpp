// The debug overlay through the frame loop: one line per logged name in the
// GUI pass, one overlay only, and the script that hides development objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/Gui.h"
#include "platform/SceneObject.h"
#include "util/clDebug.h"

namespace {

struct DebugTest : ::testing::Test {
    tjtest::TestWorld t;

    const tj::GuiCommand* command(tj::GuiCommand::Kind kind) {
        for (const tj::GuiCommand& c : t.world.gui().commands())
            if (c.kind == kind) return &c;
        return nullptr;
    }
};

TEST_F(DebugTest, ShowsOneLinePerNameInTheOrderFirstLogged) {
    clDebug::mLog("fps", "60");
    clDebug::mLog("pegs", "14");
    clDebug::mLog("fps", "59");  // keeps its line and its place
    clDebug::mLog("empty", "");
    t.step();

    const std::string expected = "\n\nfps Value: 59\npegs Value: 14\nempty Value: \n";
    EXPECT_EQ(clDebug::Instance()->pResults, expected);
    const tj::GuiCommand* box = command(tj::GuiCommand::Kind::Box);
    const tj::GuiCommand* label = command(tj::GuiCommand::Kind::Label);
    ASSERT_TRUE(box && label);
    EXPECT_EQ(box->text, "Debug");
    EXPECT_EQ(label->text, expected);
    for (const tj::GuiCommand* c : {box, label}) {
        EXPECT_FLOAT_EQ(c->rect.x, 10.0f);
        EXPECT_FLOAT_EQ(c->rect.y, 50.0f);
        EXPECT_FLOAT_EQ(c->rect.width, 400.0f);
        EXPECT_FLOAT_EQ(c->rect.height, 100.0f);
    }
    // The label draws over the box.
    EXPECT_LT(box->sequence, label->sequence);

    clDebug::mLog("pegs", "13");
    t.step();
    label = command(tj::GuiCommand::Kind::Label);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "\n\nfps Value: 59\npegs Value: 13\nempty Value: \n");
}

TEST_F(DebugTest, LinesBeyondTheBoxAreCutOff) {
    std::string all = "\n\n";
    for (int i = 0; i < 12; ++i) {
        clDebug::mLog("n" + std::to_string(i), std::to_string(i * i));
        all += "n" + std::to_string(i) + " Value: " + std::to_string(i * i) + "\n";
    }
    t.step();
    EXPECT_EQ(clDebug::Instance()->pResults, all);

    const tj::GuiCommand* label = command(tj::GuiCommand::Kind::Label);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->style.alignment, 0);  // from the top left, under the title
    // As many whole lines as the 100-pixel box holds, the two blank ones
    // included.
    const int fitting = static_cast<int>(100.0f / label->style.fontSize);
    ASSERT_GT(fitting, 2);
    ASSERT_LT(fitting, 14);
    std::string shown = "\n\n";
    for (int i = 0; i < fitting - 2; ++i) shown += "n" + std::to_string(i) + " Value: " + std::to_string(i * i) + "\n";
    EXPECT_EQ(label->text, shown);
}

TEST_F(DebugTest, OneOverlaySurvivesScenesAndASecondOneRemovesItself) {
    clDebug* overlay = clDebug::Instance();
    EXPECT_EQ(overlay->object().name(), "Debug");
    EXPECT_TRUE(overlay->object().keptAcrossScenes());
    EXPECT_EQ(clDebug::Instance(), overlay);

    tj::SceneObject& second = t.world.createObject("Debug");
    second.addComponent<clDebug>();
    const tj::ObjectId secondId = second.id();
    t.step();
    EXPECT_EQ(t.world.get(secondId), nullptr);
    EXPECT_EQ(clDebug::Instance(), overlay);
    int boxes = 0;
    for (const tj::GuiCommand& c : t.world.gui().commands()) boxes += c.kind == tj::GuiCommand::Kind::Box ? 1 : 0;
    EXPECT_EQ(boxes, 1);

    // Quitting forgets it: the next call makes a new one.
    t.world.quit();
    clDebug* fresh = clDebug::Instance();
    EXPECT_NE(fresh, overlay);
    EXPECT_TRUE(fresh->pEntries.empty());
}

TEST_F(DebugTest, DisableOnAwakeSwitchesItsObjectOff) {
    tj::SceneObject& dev = t.world.createObject("DevOnly");
    tj::SceneObject& child = t.world.createObject("Marker", &dev);
    dev.addComponent<clDEBUG_DisableOnAwake>();
    EXPECT_FALSE(dev.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    t.step();
    EXPECT_EQ(t.world.find("DevOnly"), nullptr);
}

}  // namespace
