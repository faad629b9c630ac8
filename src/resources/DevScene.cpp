// The development scene: what the renderer must get right, on one screen.
// Run it with `trijump --scene Dev`; the window tests check its pixels.
//
//   game camera (depth 0, everything but the UI layer), ortho size 5.12:
//     a board-coloured backdrop far behind (z 5)
//     red under blue          same layer, order 0 < order 1
//     yellow under green      green on layer "Front" beats yellow's order 100
//     magenta under cyan      same layer and order, cyan nearer (z 0 < z 1)
//     a square turned by 45 degrees
//     the title "Trijump" and a small caption
//   menu camera (depth 1, UI layer only, no clear): a bar across the bottom
//     with the label "Menu camera"
//   GUI: a box at depth 0, the fader at depth -10 (black, kept at 0.4), and a
//     label at depth -20 drawn over the fader.

#include "resources/DevScene.h"

#include "fader/clScreenFader.h"
#include "platform/Camera.h"
#include "platform/Gui.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"
#include "platform/World.h"


namespace {

using namespace devscene;

tj::SpriteRenderer& square(tj::World& w, const char* name, glm::vec3 at, float side, glm::vec4 color, int order = 0) {
    auto& o = w.createObject(name);
    o.transform().localPosition = at;
    auto& s = o.addComponent<tj::SpriteRenderer>();
    s.size = {side, side};
    s.color = color;
    s.sortingOrder = order;
    return s;
}

tj::TextLabel& label(tj::World& w, const char* name, glm::vec3 at, const char* text, float size, glm::vec4 color) {
    auto& o = w.createObject(name);
    o.transform().localPosition = at;
    auto& l = o.addComponent<tj::TextLabel>();
    l.text = text;
    l.characterSize = size;
    l.color = color;
    return l;
}

// Keeps the fader's veil asked for and draws the two GUI samples.
class DevSceneGui : public tj::Script {
public:
    void onUpdate() override { clScreenFader::mFade(-10, glm::vec4(0, 0, 0, 1), 0.0f, kFaderAlpha, 0.25f, false); }
    void onGui() override {
        tj::Gui& gui = world().gui();
        const glm::ivec2 screen = world().screenSize();
        const float w = static_cast<float>(screen.x);
        const float h = static_cast<float>(screen.y);
        gui.depth = 0;
        gui.box({w * 0.05f, h * 0.78f, w * 0.4f, h * 0.07f}, "GUI depth 0");
        gui.depth = -20;
        tj::GuiStyle style;
        style.fontSize = h * 0.035f;
        style.textColor = {1.0f, 1.0f, 0.8f, 1.0f};
        gui.label({w * 0.5f, h * 0.78f, w * 0.45f, h * 0.07f}, "GUI depth -20", style);
        gui.depth = 0;
    }
};

}  // namespace

TJ_SCENE("Dev", world) {
    const int ui = world.layerFromName("UI");

    auto& gameCam = world.createObject("MainCamera");
    gameCam.tag = "MainCamera";
    gameCam.transform().localPosition = {0, 0, -10};
    auto& game = gameCam.addComponent<tj::Camera>();
    game.orthographicSize = kOrthoSize;
    game.cullingMask = ~(1 << ui);
    game.backgroundColor = {0.1f, 0.07f, 0.05f, 1.0f};

    auto& menuCam = world.createObject("MenuCamera");
    menuCam.transform().localPosition = {0, 0, -10};
    auto& menu = menuCam.addComponent<tj::Camera>();
    menu.orthographicSize = kOrthoSize;
    menu.depth = 1;
    menu.cullingMask = 1 << ui;
    menu.clearColor = false;

    square(world, "Backdrop", {0, 0, 5}, 7.0f, kBackdrop, -10).size = {7.0f, 9.0f};
    square(world, "Red", {-1.6f, 1.6f, 0}, 1.6f, kRed, 0);
    square(world, "Blue", {-0.8f, 0.8f, 0}, 1.6f, kBlue, 1);
    square(world, "Yellow", {1.6f, 0.8f, 0}, 1.6f, kYellow, 100);
    square(world, "Green", {0.8f, 1.6f, 0}, 1.6f, kGreen, -5).setSortingLayerName("Front");
    square(world, "Magenta", {-1.6f, -1.6f, 1}, 1.6f, kMagenta, 2);
    square(world, "Cyan", {-0.8f, -0.8f, 0}, 1.6f, kCyan, 2);
    square(world, "Turned", {1.4f, -1.2f, 0}, 1.4f, glm::vec4(0.95f, 0.95f, 0.9f, 1.0f), 2)
        .object()
        .transform()
        .setLocalEulerAngles({0, 0, 45});

    label(world, "Title", {0, 3.7f, 0}, "Trijump", 1.1f, glm::vec4(1.0f, 0.9f, 0.6f, 1.0f));
    label(world, "Caption", {0, 2.85f, 0}, "order, layers, depth and text", 0.32f, glm::vec4(1.0f));

    auto& bar = square(world, "MenuBar", {0, -4.3f, 0}, 1.0f, kBar, 0);
    bar.size = {8.0f, 1.0f};
    bar.object().setLayer(ui);
    label(world, "MenuLabel", {0, -4.3f, -1}, "Menu camera", 0.5f, glm::vec4(1.0f)).object().setLayer(ui);

    world.createObject("DevSceneGui").addComponent<DevSceneGui>();
}
