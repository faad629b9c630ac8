// The SDL window backend, drawn by SDL's offscreen driver (no display):
// a tiny scene's pixels where the cameras put them, screenshots, input
// through the window, the start-up failures, and which addresses reach the
// system's opener.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "TestWorld.h"
#include "app/Autoplay.h"
#include "app/DesktopRunner.h"
#include "app/GameProbe.h"
#include "app/Driver.h"
#include "backends/sdl/SdlBackend.h"
#include "menus/clMenuManager.h"
#include "platform/Background.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/Url.h"
#include "support/DriverBackend.h"
#include "support/HeldRunner.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The font the build copies beside the executable.
std::string fontPath() {
    return (fs::path(TRIJUMP_EXE).parent_path() / "assets" / tj::Driver::kFontFile).string();
}

std::unique_ptr<tj::SdlBackend> startOffscreen(tj::SdlOptions options = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (options.fontPath.empty()) options.fontPath = fontPath();
    std::string error;
    auto backend = tj::SdlBackend::create(std::move(options), error);
    EXPECT_TRUE(backend) << error;
    return backend;
}

// A 120 x 160 window that keeps its frames, at a fixed frame time.
std::unique_ptr<tj::SdlBackend> startCapturing() {
    tj::SdlOptions options;
    options.window = {120, 160};
    options.captureFrames = true;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    return startOffscreen(std::move(options));
}

// Colours compared at 8 bits, with room for the renderer's rounding.
::testing::AssertionResult near(const glm::vec4& got, const glm::vec4& want) {
    const glm::vec4 d = glm::abs(got - want);
    if (d.r <= 0.02f && d.g <= 0.02f && d.b <= 0.02f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

constexpr glm::vec4 kBackground{0.1f, 0.2f, 0.8f, 1.0f};
constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

// A GUI texture over the top-left corner of the screen.
class CornerGui : public tj::Script {
public:
    tj::TextureRef white;
    void onGui() override {
        tj::Gui& gui = tj::world().gui();
        gui.color = kGreen;
        gui.drawTexture({0.0f, 0.0f, 20.0f, 16.0f}, white);
    }
};

// The camera of the test scenes: ortho size 5, 16 pixels a unit on a
// 160-pixel-high screen.
void addCamera(tj::World& w) {
    auto& cam = w.createObject("MainCamera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0.0f, 0.0f, -10.0f};
    auto& camera = cam.addComponent<tj::Camera>();
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = kBackground;
}

// The driver's frame: poll, size, frame, present.
void runFrames(tj::World& w, tj::SdlBackend& backend, int frames) {
    std::vector<tj::InputEvent> events;
    for (int i = 0; i < frames; ++i) {
        events.clear();
        ASSERT_TRUE(backend.pollEvents(events));
        w.setScreenSize(backend.screenSize());
        w.frame(backend.frameSeconds(), events);
        backend.present(w.renderFrame());
        backend.frameDone();
    }
}

// The camera, a red square turned by 45 degrees and scaled by 1.5, a
// half-transparent white square beside it, and a GUI texture.
struct TinyScene {
    tjtest::TestWorld t;
    TinyScene() {
        tj::World& w = t.world;
        addCamera(w);

        auto& red = w.createObject("Red");
        red.transform().localRotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
        red.transform().localScale = glm::vec3(1.5f);
        auto& sprite = red.addComponent<tj::SpriteRenderer>();
        sprite.size = {2.0f, 2.0f};
        sprite.color = kRed;

        auto& veil = w.createObject("Veil");
        veil.transform().localPosition = {0.0f, -3.5f, 0.0f};
        auto& half = veil.addComponent<tj::SpriteRenderer>();
        half.color = {1.0f, 1.0f, 1.0f, 0.5f};

        auto& gui = w.createObject("Gui").addComponent<CornerGui>();
        gui.white = std::make_shared<tj::Texture>(2, 2);
        gui.white->fill(glm::vec4(1.0f));
    }

    void run(tj::SdlBackend& backend, int frames) { runFrames(t.world, backend, frames); }
};

// World point to the captured pixel (bottom-left origin), screen centred.
glm::vec4 pixelAt(const tj::Texture& frame, glm::vec2 world, float pixelsPerUnit) {
    const int x = static_cast<int>(std::floor(static_cast<float>(frame.width()) * 0.5f + world.x * pixelsPerUnit));
    const int y = static_cast<int>(std::floor(static_cast<float>(frame.height()) * 0.5f + world.y * pixelsPerUnit));
    return frame.getPixel(x, y);
}

TEST(SdlBackend, DrawsTheSceneWhereTheCameraPutsIt) {
    TinyScene scene;
    auto backend = startCapturing();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->videoDriver(), "offscreen");
    EXPECT_TRUE(backend->softwareRenderer());
    EXPECT_EQ(backend->screenSize(), glm::ivec2(120, 160));
    EXPECT_EQ(backend->lastFramePixels(), nullptr);

    scene.run(*backend, 2);
    const tj::Texture* frame = backend->lastFramePixels();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 120);
    ASSERT_EQ(frame->height(), 160);
    const float ppu = 16.0f;
    // Turned and scaled: a diamond reaching 1.5 * sqrt(2) = 2.12 along the
    // axes, and not into the corners of the unturned square.
    EXPECT_TRUE(near(pixelAt(*frame, {0.0f, 0.0f}, ppu), kRed));
    EXPECT_TRUE(near(pixelAt(*frame, {1.9f, 0.0f}, ppu), kRed));
    EXPECT_TRUE(near(pixelAt(*frame, {0.0f, -1.9f}, ppu), kRed));
    EXPECT_TRUE(near(pixelAt(*frame, {1.25f, 1.25f}, ppu), kBackground));
    EXPECT_TRUE(near(pixelAt(*frame, {3.0f, 4.5f}, ppu), kBackground));
    // Half-transparent white over the background.
    EXPECT_TRUE(near(pixelAt(*frame, {0.0f, -3.5f}, ppu), glm::mix(kBackground, glm::vec4(1.0f), 0.5f)));
    // The GUI's origin is the top-left: its texture is tinted green there.
    EXPECT_TRUE(near(frame->getPixel(5, 155), kGreen));
    EXPECT_TRUE(near(frame->getPixel(5, 5), kBackground));

    // The screenshot is the same frame, as a PNG of the window's pixels.
    const tjtest::TempDir dir;
    const std::string path = (dir / "tiny.png").string();
    std::string error;
    ASSERT_TRUE(backend->writeScreenshot(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tj::Texture decoded(1, 1);
    ASSERT_TRUE(decoded.loadImage(png));
    EXPECT_EQ(decoded.width(), 120);
    EXPECT_EQ(decoded.height(), 160);
    EXPECT_TRUE(near(decoded.getPixel(60, 80), kRed));
    EXPECT_TRUE(near(decoded.getPixel(5, 155), kGreen));
    EXPECT_FALSE(backend->writeScreenshot((dir / "no-such-folder" / "x.png").string(), error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

TEST(SdlBackend, CamerasFollowTheWindowSize) {
    TinyScene scene;
    tj::SdlOptions options;
    options.window = {120, 160};
    options.captureFrames = true;
    auto backend = startOffscreen(std::move(options));
    ASSERT_TRUE(backend);
    scene.run(*backend, 1);

    backend->resizeWindow({90, 160});
    scene.run(*backend, 1);
    EXPECT_EQ(backend->screenSize(), glm::ivec2(90, 160)) << "a narrower upright window is all game";
    EXPECT_EQ(scene.t.world.screenSize(), glm::ivec2(90, 160));

    // Wider than 3:4: the game keeps that shape in the middle, 75 x 100,
    // with bars beside it.
    backend->resizeWindow({200, 100});
    scene.run(*backend, 1);
    EXPECT_EQ(backend->screenSize(), glm::ivec2(75, 100));
    EXPECT_EQ(backend->gameArea().origin, glm::ivec2(62, 0));
    EXPECT_EQ(scene.t.world.screenSize(), glm::ivec2(75, 100));
    const tj::Texture* frame = backend->lastFramePixels();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 200) << "the picture is the whole window";
    ASSERT_EQ(frame->height(), 100);
    // Now 10 pixels a unit, centred on the diamond.
    EXPECT_TRUE(near(pixelAt(*frame, {0.0f, 0.0f}, 10.0f), kRed));
    EXPECT_TRUE(near(pixelAt(*frame, {1.9f, 0.0f}, 10.0f), kRed));
    EXPECT_TRUE(near(pixelAt(*frame, {3.0f, 0.0f}, 10.0f), kBackground));
    const glm::vec4 bar(22.0f / 255.0f, 14.0f / 255.0f, 9.0f / 255.0f, 1.0f);
    EXPECT_TRUE(near(pixelAt(*frame, {6.0f, 0.0f}, 10.0f), bar));
    EXPECT_TRUE(near(pixelAt(*frame, {-6.0f, 0.0f}, 10.0f), bar));
}

// A picture of four colours, set the way the game counts (y up): red at the
// top-left, green top-right, blue bottom-left, white bottom-right.
constexpr glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
tj::TextureRef quarters(int side) {
    auto t = std::make_shared<tj::Texture>(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool right = x >= side / 2, top = y >= side / 2;
            t->setPixel(x, y, top ? (right ? kGreen : kRed) : (right ? kWhite : kBlue));
        }
    t->apply();
    return t;
}

class QuartersGui : public tj::Script {
public:
    tj::TextureRef picture;
    void onGui() override { tj::world().gui().drawTexture({0.0f, 0.0f, 24.0f, 24.0f}, picture); }
};

// Every way a picture reaches the window shows it the right way up: upright,
// mirrored, turned, larger than the software renderer takes (shrunk on the
// way), and as a GUI texture.
TEST(SdlBackend, PicturesShowTheirTopRowAtTheTop) {
    struct Case {
        const char* what;
        bool flipX, flipY;
        float degrees;
        int side;
        glm::vec4 topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"upright", false, false, 0.0f, 4, kRed, kGreen, kBlue, kWhite},
        {"mirrored", true, false, 0.0f, 4, kGreen, kRed, kWhite, kBlue},
        {"upside down", false, true, 0.0f, 4, kBlue, kWhite, kRed, kGreen},
        {"turned a quarter left", false, false, 90.0f, 4, kGreen, kWhite, kRed, kBlue},
        {"large", false, false, 0.0f, 1100, kRed, kGreen, kBlue, kWhite},
        {"large, mirrored both ways", true, true, 0.0f, 1100, kWhite, kBlue, kGreen, kRed},
    };
    // Two columns of three, 1.5 units (24 pixels) each, below the GUI's corner.
    auto placeOf = [](size_t i) {
        return glm::vec2(i % 2 ? 1.8f : -1.8f, 2.5f - 2.5f * static_cast<float>(i / 2));
    };
    tjtest::TestWorld t;
    tj::World& w = t.world;
    addCamera(w);
    const tj::TextureRef small = quarters(4), large = quarters(1100);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto& o = w.createObject(c.what);
        o.transform().localPosition = glm::vec3(placeOf(i), 0.0f);
        o.transform().localRotation = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
        auto& s = o.addComponent<tj::SpriteRenderer>();
        s.texture = c.side == 4 ? small : large;
        s.size = {1.5f, 1.5f};
        s.flipX = c.flipX;
        s.flipY = c.flipY;
    }
    w.createObject("Gui").addComponent<QuartersGui>().picture = small;

    auto backend = startCapturing();
    ASSERT_TRUE(backend);
    runFrames(w, *backend, 1);
    const tj::Texture* frame = backend->lastFramePixels();
    ASSERT_NE(frame, nullptr);

    const float ppu = 16.0f, q = 0.375f;  // a quarter's middle, from the centre
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const glm::vec2 at = placeOf(i);
        EXPECT_TRUE(near(pixelAt(*frame, at + glm::vec2(-q, q), ppu), c.topLeft));
        EXPECT_TRUE(near(pixelAt(*frame, at + glm::vec2(q, q), ppu), c.topRight));
        EXPECT_TRUE(near(pixelAt(*frame, at + glm::vec2(-q, -q), ppu), c.bottomLeft));
        EXPECT_TRUE(near(pixelAt(*frame, at + glm::vec2(q, -q), ppu), c.bottomRight));
    }
    // The GUI's 24-pixel square at the top-left corner (y up in the capture).
    SCOPED_TRACE("GUI");
    EXPECT_TRUE(near(frame->getPixel(6, 160 - 6), kRed));
    EXPECT_TRUE(near(frame->getPixel(18, 160 - 6), kGreen));
    EXPECT_TRUE(near(frame->getPixel(6, 160 - 18), kBlue));
    EXPECT_TRUE(near(frame->getPixel(18, 160 - 18), kWhite));
}

TEST(SdlBackend, DeliversWindowInputAndKeysAndQuitsOnClose) {
    auto backend = startOffscreen();
    ASSERT_TRUE(backend);
    const glm::ivec2 screen = backend->screenSize();
    EXPECT_EQ(screen, glm::ivec2(540, 720));

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 700;
    ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
    std::vector<tj::InputEvent> events;
    EXPECT_TRUE(backend->pollEvents(events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, tj::InputEvent::Type::MouseDown);
    EXPECT_FLOAT_EQ(events[0].position.y, 19.5f);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    events.clear();
    EXPECT_TRUE(backend->pollEvents(events)) << "the game decides what Escape does";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, tj::InputEvent::Type::KeyDown);
    EXPECT_EQ(events[0].key, tj::Key::Escape);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(backend->pollEvents(events));
    EXPECT_TRUE(backend->pollEvents(events));  // nothing more asked for
}

// With --device handheld the window tells the game it is a handheld and
// the mouse reaches it as the first touch.
TEST(SdlBackend, AsAHandheldTheMouseTouches) {
    tj::SdlOptions options;
    options.device = tj::DeviceType::Handheld;
    auto backend = startOffscreen(std::move(options));
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->deviceType(), tj::DeviceType::Handheld);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 700;
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    drag.motion.state = SDL_BUTTON_LMASK;
    drag.motion.x = 120;
    drag.motion.y = 650;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    for (SDL_Event* e : {&down, &drag, &up}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();

    tjtest::TestWorld t;
    t.world.input().deviceType = backend->deviceType();
    std::vector<tj::InputEvent> events;
    ASSERT_TRUE(backend->pollEvents(events));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, tj::InputEvent::Type::TouchDown);
    EXPECT_EQ(events[1].type, tj::InputEvent::Type::TouchMove);
    EXPECT_EQ(events[2].type, tj::InputEvent::Type::TouchUp);
    // The game sees one touch: down (and dragged) in this frame, up in the next.
    t.step(1, 1.0f / 60.0f, events);
    ASSERT_EQ(t.world.input().touchCount(), 1);
    EXPECT_EQ(t.world.input().getTouch(0).phase, tj::TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.world.input().getTouch(0).position.x, 120.5f);
    EXPECT_FALSE(t.world.input().getMouseButton(0));
    t.step();
    ASSERT_EQ(t.world.input().touchCount(), 1);
    EXPECT_EQ(t.world.input().getTouch(0).phase, tj::TouchPhase::Ended);
}

// A small offscreen window at a fixed frame time, on the built assets, its
// save folder in `tmp`.
tj::Options smallWindow(const tjtest::TempDir& tmp) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    tj::Options o;
    o.window = {90, 160};
    o.dtGiven = true;
    o.saveDir = (tmp / "save").string();
    o.dataDir = (fs::path(TRIJUMP_EXE).parent_path() / "assets").string();
    return o;
}

// The touch path played to the end in a window, as a player on a phone would.
TEST(SdlBackend, HandheldWindowGameIsPlayedByTouchToTheVictory) {
    const tjtest::TempDir tmp;
    tj::Options o = smallWindow(tmp);
    o.device = tj::DeviceType::Handheld;
    o.autoplay = tj::Options::Autoplay::Win;
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    testing::internal::CaptureStdout();
    const int code = tj::runOnDesktop(driver);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, tj::kExitOk);
    EXPECT_EQ(printed.rfind("You solved the triangle \nin 1 attempt!\n", 0), 0u) << printed;
    EXPECT_NO_THROW(tjtest::backendAs<tj::SdlBackend>(driver));
    EXPECT_EQ(driver.world().input().deviceType, tj::DeviceType::Handheld);
}

// In a window every picture is decoded during the boot, ahead of the frame
// that first shows it: once the main menu is up, a whole game to the
// victory decodes nothing, and no upload waits for a decode. The runner
// decodes inline, as the browser's does, so the boot's rhythm shows.
TEST(SdlBackend, PicturesAreDecodedDuringTheBootAndNeverAfterTheMenuIsUp) {
    const tjtest::TempDir tmp;
    const tj::Options o = smallWindow(tmp);
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    driver.world().application().setBackgroundRunner(tj::makeInlineRunner());
    const uint64_t before = tj::Texture::picturesDecoded();
    ASSERT_TRUE(driver.start());
    tj::Autoplay player(tj::Autoplay::Goal::Win);
    std::vector<tj::InputEvent> events;
    uint64_t atMenu = 0, waitedAtMenu = 0;
    bool menuUp = false;
    while (!player.finished() && !player.failed() && driver.framesRun() < tj::Autoplay::kFrameBudget) {
        events.clear();
        player.beforeFrame(driver.world(), events);
        ASSERT_TRUE(driver.step(events));
        if (!menuUp && tj::probe::screenOnShow(clMenuManager::SUB_IDX_MAIN_MENU)) {
            menuUp = true;
            atMenu = tj::Texture::picturesDecoded();
            waitedAtMenu = tj::Texture::decodesWaitedFor();
        }
        player.afterFrame(driver.world());
    }
    ASSERT_TRUE(player.finished()) << player.unfinished(driver.framesRun());
    EXPECT_GT(atMenu - before, 30u) << "the game's art, decoded during the boot";
    EXPECT_EQ(tj::Texture::picturesDecoded(), atMenu);
    EXPECT_EQ(tj::Texture::decodesWaitedFor(), waitedAtMenu);
}

// The boot's first frame reaches the screen before any picture is decoded
// for the frames after it: the decodes begin once it is shown.
TEST(SdlBackend, TheFirstFrameIsShownBeforeAnyPictureIsDecoded) {
    const tjtest::TempDir tmp;
    const tj::Options o = smallWindow(tmp);
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    auto runner = std::make_shared<tjtest::HeldRunner>();
    driver.world().application().setBackgroundRunner(runner);
    const uint64_t before = tj::Texture::picturesDecoded();
    ASSERT_TRUE(driver.start());
    EXPECT_EQ(runner->held(), 0u) << "nothing reached the runner before the first frame";
    ASSERT_TRUE(driver.step());
    EXPECT_EQ(driver.framesPresented(), 1);
    EXPECT_EQ(tj::Texture::picturesDecoded(), before) << "the first frame waited for no decode";
    EXPECT_GE(runner->held(), 1u) << "the splash and the first art went to the runner after it";
    runner->release();
    EXPECT_GT(tj::Texture::picturesDecoded(), before);
}

TEST(SdlBackend, WithoutTheFontTheWindowDoesNotStart) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const tjtest::TempDir tmp;
    const fs::path data = tmp / "empty-data";
    fs::create_directories(data);
    tj::Options o;
    o.frames = 1;
    o.saveDir = (tmp / "save").string();
    o.dataDir = data.string();
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    EXPECT_EQ(tj::runOnDesktop(driver), tj::kExitFailed);
    EXPECT_EQ(driver.backend(), nullptr);
    EXPECT_EQ(driver.framesRun(), 0);
    const auto& lines = driver.world().log().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ERROR: cannot start the window: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find((data / tj::Driver::kFontFile).string()), std::string::npos) << lines[0];
}

TEST(SdlBackend, OpensOnlyWebAddressesAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.org", true},
        {"https://example.org/privacy-policy/?a=1&b=%20", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://x", true},
        {"https://x; rm -rf ~", false},  // white space: not one address
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"", false},
        {"http:/x", false},
        {"https://", false},
        {" https://x", false},
        {"https://x\nrm", false},
        {"-https://x", false},
    };
    std::vector<std::string> launched;
    tj::SdlOptions options;
    options.launcher = [&](const std::string& url) {
        launched.push_back(url);
        return true;
    };
    auto backend = startOffscreen(std::move(options));
    ASSERT_TRUE(backend);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(tj::isWebAddress(c.url), c.opened);
        EXPECT_EQ(backend->openURL(c.url), c.opened);
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(launched, expected);
}

TEST(SdlBackend, RefusedAndFailedOpensAreLoggedWithTheReason) {
    tjtest::TestWorld t;
    bool starts = false;
    tj::SdlOptions options;
    options.launcher = [&](const std::string&) { return starts; };
    auto backend = startOffscreen(std::move(options));
    ASSERT_TRUE(backend);
    tj::Application& app = t.world.application();
    app.setOpener([&](const std::string& url) { return backend->openURL(url); });

    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    EXPECT_TRUE(t.logged("WARNING: refused to open address, only http and https addresses are opened: file:///etc/passwd"));
    EXPECT_FALSE(app.openURL("https://example.org"));
    EXPECT_TRUE(t.logged("WARNING: could not open address, the system's opener did not start: https://example.org"));
    starts = true;
    EXPECT_TRUE(app.openURL("https://example.org"));
    EXPECT_EQ(t.lines().size(), 2u);
}

}  // namespace
