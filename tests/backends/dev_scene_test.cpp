// The development scene in the window, drawn offscreen at two window sizes
// of different aspect: its pixels where the cameras put them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "app/DesktopRunner.h"
#include "app/Driver.h"
#include "backends/sdl/SdlBackend.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "resources/DevScene.h"
#include "support/DriverBackend.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace devscene;

// Under the fader's veil every colour of the scene is darkened.
glm::vec4 veiled(glm::vec4 c) { return glm::vec4(glm::vec3(c) * (1.0f - kFaderAlpha), 1.0f); }

struct Shot {
    tj::Driver driver;
    const tj::Texture* pixels = nullptr;
    tj::Camera* camera = nullptr;

    explicit Shot(tj::Options o) : driver(std::move(o)) {}

    // The game area's bottom-left corner in the window's pixels.
    glm::ivec2 offset{0};

    glm::vec4 at(glm::vec2 world) const {
        const glm::vec3 s = camera->worldToScreenPoint({world, 0.0f});
        return pixels->getPixel(static_cast<int>(s.x) + offset.x, static_cast<int>(s.y) + offset.y);
    }
    // Pixels of a game-area rectangle (bottom-left origin) brighter than `level`
    // in red and green (the texts are white and warm yellows).
    int brightPixels(int x0, int y0, int x1, int y1, float level) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::vec4 p = pixels->getPixel(x + offset.x, y + offset.y);
                n += p.r > level && p.g > level;
            }
        return n;
    }
};

::testing::AssertionResult near(const glm::vec4& got, const glm::vec4& want) {
    const glm::vec3 d = glm::abs(glm::vec3(got) - glm::vec3(want));
    if (d.r <= 0.025f && d.g <= 0.025f && d.b <= 0.025f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

class DevSceneShot : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(DevSceneShot, PixelsShowOrderLayersDepthTextAndTheVeil) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const glm::ivec2 window = GetParam();
    const tjtest::TempDir dir;

    tj::Options o;
    o.scene = "Dev";
    o.frames = 30;  // the veil (0.25 s) is long done
    o.dt = 1.0f / 60.0f;
    o.dtGiven = true;
    o.window = window;
    o.windowGiven = true;
    o.saveDir = (dir / "save").string();
    o.dataDir = TRIJUMP_ASSETS;
    o.screenshotPath = (dir / "shot.png").string();
    Shot shot(o);
    ASSERT_EQ(tj::runOnDesktop(shot.driver), tj::kExitOk);
    shot.pixels = tjtest::backendAs<tj::SdlBackend>(shot.driver).lastFramePixels();
    const tj::GameArea& area = tjtest::backendAs<tj::SdlBackend>(shot.driver).gameArea();
    shot.offset = {area.origin.x, window.y - area.origin.y - area.size.y};
    ASSERT_NE(shot.pixels, nullptr);
    EXPECT_EQ(glm::ivec2(shot.pixels->width(), shot.pixels->height()), window) << "offscreen draws 1:1";
    EXPECT_TRUE(fs::file_size(o.screenshotPath) > 1000);
    tj::SceneObject* cam = shot.driver.world().find("MainCamera");
    ASSERT_NE(cam, nullptr);
    shot.camera = cam->getComponent<tj::Camera>();

    // Sorting: order within a layer, layer over order, nearer z on a tie.
    EXPECT_TRUE(near(shot.at({-2.1f, 2.1f}), veiled(kRed)));
    EXPECT_TRUE(near(shot.at({-1.2f, 1.2f}), veiled(kBlue))) << "order 1 over order 0";
    EXPECT_TRUE(near(shot.at({1.2f, 1.2f}), veiled(kGreen))) << "layer Front over order 100";
    EXPECT_TRUE(near(shot.at({2.1f, 0.3f}), veiled(kYellow)));
    EXPECT_TRUE(near(shot.at({-1.2f, -1.2f}), veiled(kCyan))) << "nearer z over farther";
    EXPECT_TRUE(near(shot.at({-2.1f, -2.1f}), veiled(kMagenta)));
    // Rotation: inside the turned square's diamond, and outside it where the
    // square unturned would have been.
    EXPECT_TRUE(near(shot.at({2.25f, -1.2f}), veiled(glm::vec4(0.95f, 0.95f, 0.9f, 1.0f))));
    EXPECT_TRUE(near(shot.at({2.0f, -0.6f}), veiled(kBackdrop)));
    // The menu camera draws its layer over the game camera's picture.
    EXPECT_TRUE(near(shot.at({-3.0f, -4.3f}), veiled(kBar)));

    // Text: the title has glyph pixels (bright, veiled) over the backdrop.
    const glm::vec3 tl = shot.camera->worldToScreenPoint({-1.8f, 3.2f, 0.0f});
    const glm::vec3 br = shot.camera->worldToScreenPoint({1.8f, 4.2f, 0.0f});
    EXPECT_GT(shot.brightPixels(static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x),
                                static_cast<int>(br.y), 0.45f),
              100);

    // GUI depth: the label at -20 is over the veil (full brightness), the box
    // at 0 under it (nothing brighter than the veil lets through).
    const int w = area.size.x, h = area.size.y;
    const int guiTop = h - static_cast<int>(h * 0.85f), guiBottom = h - static_cast<int>(h * 0.78f);
    EXPECT_GT(shot.brightPixels(w / 2, guiTop, w - 1, guiBottom, 0.9f), 20) << "label over the fader";
    EXPECT_EQ(shot.brightPixels(static_cast<int>(w * 0.05f), guiTop, static_cast<int>(w * 0.45f), guiBottom, 0.7f), 0)
        << "box under the fader";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DevSceneShot, ::testing::Values(glm::ivec2(540, 720), glm::ivec2(900, 500)),
                         [](const auto& c) { return std::to_string(c.param.x) + "x" + std::to_string(c.param.y); });

}  // namespace
