// The frame-loop driver on the real start scene: a run sets up the World
// from the options and stops at the asked-for frame count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Backends.h"
#include "app/DesktopRunner.h"
#include "app/Driver.h"
#include "app/ScriptedInput.h"
#include "backends/headless/HeadlessBackend.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "support/DriverBackend.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Options for a windowless run that stops after the given number of frames. The other fields keep
// their defaults until a test sets them.
tj::Options headless(int frames, const std::string& saveDir) {
    tj::Options o;
    o.headless = true;
    o.frames = frames;
    o.saveDir = saveDir;
    return o;
}

TEST(Driver, RunsTheStartSceneWithTheOptionsGiven) {
    const tjtest::TempDir tmp;
    const fs::path save = tmp / "save";
    // The slash at the end is deliberate: persistentDataPath is expected without it.
    tj::Options o = headless(30, save.string() + "/");
    o.screen = {540, 720};
    o.device = tj::DeviceType::Handheld;
    o.seed = 77;
    // One input, two forms: dataPath drops the slash at the end and assetRoot keeps it.
    o.dataDir = "/opt/trijump/assets/";
    // The event is due on frame 0, so a run of 30 frames has to use it up, which the check for no
    // pending events confirms.
    o.input = tj::parseScriptedInput("0 touch down 0 10 10\n", "t").events;

    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    EXPECT_EQ(tj::runOnDesktop(driver), tj::kExitOk);
    EXPECT_EQ(driver.framesRun(), 30);
    const tj::HeadlessBackend& backend = tjtest::backendAs<tj::HeadlessBackend>(driver);
    EXPECT_EQ(backend.presentedFrames(), 30);
    EXPECT_EQ(backend.pendingEvents(), 0u);
    EXPECT_EQ(backend.lastFrame().screen, glm::ivec2(540, 720));
    EXPECT_GT(backend.lastFrame().items, 0u);  // the start scene draws something

    tj::World& w = driver.world();
    // Reaching the frame count leaves the World quitting, just as if the game had asked to stop.
    EXPECT_TRUE(w.quitting());
    EXPECT_EQ(w.screenSize(), glm::ivec2(540, 720));
    EXPECT_EQ(w.input().deviceType, tj::DeviceType::Handheld);
    EXPECT_EQ(w.random().seed(), 77u);
    EXPECT_EQ(w.application().persistentDataPath, save.lexically_normal().string());
    EXPECT_TRUE(fs::is_directory(save));
    EXPECT_EQ(w.application().dataPath, "/opt/trijump/assets");
    EXPECT_EQ(w.resources().assetRoot(), "/opt/trijump/assets/");
}

TEST(Driver, OpensOnlyWebAddressesThroughTheBackend) {
    const tjtest::TempDir tmp;
    const fs::path save = tmp / "open";
    tj::Driver driver(headless(1, save.string()));
    driver.world().log().setEcho(false);
    // The addresses are opened after this one-frame run has ended, when the World is still
    // expected to reach the backend.
    ASSERT_EQ(tj::runOnDesktop(driver), tj::kExitOk);
    tj::Application& app = driver.world().application();
    EXPECT_TRUE(app.openURL("https://example.org/privacy"));
    EXPECT_TRUE(app.openURL("HTTP://example.org"));
    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    EXPECT_FALSE(app.openURL("javascript:alert(1)"));
    EXPECT_FALSE(app.openURL("https://"));
    EXPECT_EQ(tjtest::backendAs<tj::HeadlessBackend>(driver).openedURLs(),
              (std::vector<std::string>{"https://example.org/privacy", "HTTP://example.org"}));
    // All five requests are recorded, including the three refused, while openedURLs holds the two
    // that passed, in order.
    EXPECT_EQ(tjtest::backendAs<tj::HeadlessBackend>(driver).requestedURLs().size(), 5u);
}

// The options name an entry of the table whatever was built; a backend
// left out of the build stays there, unavailable.
TEST(BackendTable, EveryRunFindsItsEntryAndLeftOutBackendsAreUnavailable) {
    for (bool headlessRun : {true, false}) {
        tj::Options o;
        o.headless = headlessRun;
        EXPECT_NE(tj::findBackend(tj::backendName(o)), nullptr) << tj::backendName(o);
    }
    EXPECT_TRUE(tj::findBackend("headless")->available());
    // The lookup itself must succeed in both kinds of build. Only the answer of available()
    // follows the build setting.
    EXPECT_EQ(tj::findBackend("sdl")->available(), TRIJUMP_WITH_SDL == 1);
    EXPECT_EQ(tj::findBackend("no-such-backend"), nullptr);
}

TEST(Driver, DefaultSaveFolderFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg/data/", 1);
    EXPECT_EQ(tj::defaultSaveDir(), "/xdg/data/trijump");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // With HOME unset or empty there is no fixed folder to compare with, so the fallback is left
    // unchecked.
    if (!home.empty()) {
        // Slashes at the end of HOME are trimmed, so /home/x/ is expected to give
        // /home/x/.local/share/trijump.
        std::string h = home;
        while (h.size() > 1 && h.back() == '/') h.pop_back();
        EXPECT_EQ(tj::defaultSaveDir(), h + "/.local/share/trijump");
    }
    // The pointer is tested, not the text, so a variable that was set but empty is restored as
    // empty and one that was unset is removed again. Later tests in this process see the same
    // environment.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// The expected folder comes from the link to the running program, here the test binary, so the
// result must not depend on the working directory.
TEST(Driver, DataFolderIsBesideTheExecutable) {
    const std::string data = tj::defaultDataDir();
    EXPECT_EQ(fs::path(data).filename(), "assets");
    EXPECT_EQ(fs::path(data).parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
