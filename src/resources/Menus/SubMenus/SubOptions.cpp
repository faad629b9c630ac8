// "Menus/SubMenus/SubOptions": the options screen on a tall walnut panel.
// Two round switches, sound and music, whose icons are drawn full when on
// and dimmed when off; the tutorial reset; the purchase restore, left
// inactive where no store is present; back; and the credits line.
//
// The content comes in from the right and leaves to the right.

#include "menus/clSubOptions.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "resources/Menus/SubMenus/ScreenKit.h"

namespace {

// A round switch with its icon (the sprite the screen colours) and its name
// under it.
tj::SpriteRenderer& addSwitch(tj::SceneObject& aParent, const std::string& aName, const std::string& aNotification,
                              const std::string& aIcon, const std::string& aText, float aX) {
    using namespace screens;
    constexpr float row = 2.15f;
    tj::SceneObject& button = addButton(aParent, aName, aNotification, "", glm::vec3(aX, row, 0.0f),
                                        glm::vec2(1.4f), ButtonLook::Round);
    tj::SceneObject& icon = addNode(button, "Icon", glm::vec3(0.0f, 0.0f, -0.05f));
    tj::SpriteRenderer& sprite = addSprite(icon, aIcon, glm::vec2(0.92f), kInk);
    addLabel(aParent, aName + "Label", aText, glm::vec3(aX, row - 1.0f, -0.05f), 0.34f, kCream);
    return sprite;
}

}  // namespace

TJ_TEMPLATE("Menus/SubMenus/SubOptions", root) {
    using namespace screens;
    auto [screen, content] = addMenuScreen<clSubOptions>(root, "Options", glm::vec3(9.0f, 0.0f, 0.0f));
    addCaptionedPanel(content, glm::vec3(0.0f, 0.1f, 0.0f), glm::vec2(4.3f, 8.3f), "Options", 3.55f, 0.62f);

    // Full for on, a faint ghost for off: told apart by brightness, not hue.
    screen.soundColorOnState = glm::vec4(1.0f);
    screen.soundColorOffState = glm::vec4(1.0f, 1.0f, 1.0f, 0.3f);
    screen.btnSfx = &addSwitch(content, "BtnSound", "NTF_SOUND_BTN", "screen_icon_sound", "Sound", -0.95f);
    screen.btnMusic = &addSwitch(content, "BtnMusic", "NTF_MUSIC_BTN", "screen_icon_music", "Music", 0.95f);

    const glm::vec2 wide(3.4f, 0.85f);
    addButton(content, "BtnResetTutorial", "NTF_RESET_TUTORIAL_BTN", "Reset tutorial", glm::vec3(0.0f, 0.05f, 0.0f),
              wide, ButtonLook::Wide, 0.36f);
    tj::SceneObject& restore = addButton(content, "BtnRestore", "NTF_RESTORE_PURCHASES_BTN", "Restore purchases",
                                         glm::vec3(0.0f, -1.05f, 0.0f), wide, ButtonLook::Wide, 0.33f);
    const bool store = storeAvailable();
    restore.setActive(store);
    // Back takes the restore's place when there is none, so no gap is left.
    addButton(content, "BtnBack", "NTF_BACK_BTN_PRESSED", "Back", glm::vec3(0.0f, store ? -2.25f : -1.6f, 0.0f),
              glm::vec2(2.6f, 0.9f));

    tj::TextLabel& credits = addLabel(content, "Credits", "", glm::vec3(0.0f, -3.4f, -0.05f), 0.2f, kCreamSoft);
    credits.wrapWidth = 3.7f;
    screen.txtCopyright = &credits;

    finish(root);
}
