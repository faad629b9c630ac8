// "Menus/SubMenus/SubOptions": the options screen on a tall walnut panel.
// Two round switches, sound and music, whose icons are drawn full when on
// and dimmed when off; the three assists, each a row whose plate is full
// when on and says "On" or "Off"; the piece set, three plates of which the
// chosen one is full; the tutorial reset; the purchase restore, left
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
    constexpr float row = 2.98f;
    tj::SceneObject& button = addButton(aParent, aName, aNotification, "", glm::vec3(aX, row, 0.0f),
                                        glm::vec2(0.98f), ButtonLook::Round);
    tj::SceneObject& icon = addNode(button, "Icon", glm::vec3(0.0f, 0.0f, -0.05f));
    tj::SpriteRenderer& sprite = addSprite(icon, aIcon, glm::vec2(0.64f), kInk);
    addLabel(aParent, aName + "Label", aText, glm::vec3(aX, row - 0.68f, -0.05f), 0.26f, kCream);
    return sprite;
}

// A small cream heading over a group of rows.
void addHeading(tj::SceneObject& aParent, const std::string& aText, float aY) {
    using namespace screens;
    addLabel(aParent, aText + "Heading", aText, glm::vec3(0.0f, aY, -0.05f), 0.24f, kCreamSoft);
}

// An assist's row: its name on the left of the plate, "On" or "Off" on the
// right.
void addAssistRow(tj::SceneObject& aParent, clSubOptions& aScreen, clSubOptions::enAssist aAssist,
                  const std::string& aName, const std::string& aNotification, const std::string& aText, float aY) {
    using namespace screens;
    tj::SceneObject& button = addButton(aParent, aName, aNotification, "", glm::vec3(0.0f, aY, 0.0f),
                                        glm::vec2(3.6f, 0.56f));
    tj::TextLabel& name = addLabel(button, "Label", aText, glm::vec3(-1.5f, -0.01f, -0.05f), 0.27f, kInk);
    name.anchor = tj::TextAnchor::MiddleLeft;
    name.bold = true;
    tj::TextLabel& state = addLabel(button, "State", "Off", glm::vec3(1.5f, -0.01f, -0.05f), 0.27f, kInk);
    state.anchor = tj::TextAnchor::MiddleRight;
    const auto i = static_cast<size_t>(aAssist);
    aScreen.btnAssists[i] = button.getComponent<tj::SpriteRenderer>();
    aScreen.txtAssists[i] = &state;
}

}  // namespace

TJ_TEMPLATE("Menus/SubMenus/SubOptions", root) {
    using namespace screens;
    auto [screen, content] = addMenuScreen<clSubOptions>(root, "Options", glm::vec3(9.0f, 0.0f, 0.0f));
    addCaptionedPanel(content, glm::vec3(0.0f, 0.05f, 0.0f), glm::vec2(4.3f, 8.6f), "Options", 3.75f, 0.56f);

    // Full for on, a faint ghost for off: told apart by brightness, not hue.
    screen.soundColorOnState = glm::vec4(1.0f);
    screen.soundColorOffState = glm::vec4(1.0f, 1.0f, 1.0f, 0.3f);
    screen.btnSfx = &addSwitch(content, "BtnSound", "NTF_SOUND_BTN", "screen_icon_sound", "Sound", -0.95f);
    screen.btnMusic = &addSwitch(content, "BtnMusic", "NTF_MUSIC_BTN", "screen_icon_music", "Music", 0.95f);

    // The plates keep their text legible when off: darker, not faded.
    screen.choiceColorOnState = glm::vec4(1.0f);
    screen.choiceColorOffState = glm::vec4(0.62f, 0.56f, 0.5f, 1.0f);
    addHeading(content, "Assists", 1.9f);
    addAssistRow(content, screen, clSubOptions::ASSIST_UNDO, "BtnAssistUndo", "NTF_ASSIST_UNDO_BTN", "Undo", 1.42f);
    addAssistRow(content, screen, clSubOptions::ASSIST_SOLVABLE, "BtnAssistSolvable", "NTF_ASSIST_SOLVABLE_BTN",
                 "Still solvable", 0.8f);
    addAssistRow(content, screen, clSubOptions::ASSIST_HINT, "BtnAssistHint", "NTF_ASSIST_HINT_BTN", "Hint", 0.18f);

    addHeading(content, "Pieces", -0.36f);
    struct stPieces {
        const char* name;
        const char* notification;
        const char* text;
    };
    const stPieces pieces[clPlayerRecords::cPIECE_SET_COUNT] = {
        {"BtnPiecesRandom", "NTF_PIECES_RANDOM_BTN", "Random"},
        {"BtnPiecesWood", "NTF_PIECES_WOOD_BTN", "Wood"},
        {"BtnPiecesMarble", "NTF_PIECES_MARBLE_BTN", "Marble"},
    };
    for (int i = 0; i < clPlayerRecords::cPIECE_SET_COUNT; ++i) {
        const float x = static_cast<float>(i - 1) * 1.22f;
        tj::SceneObject& button = addButton(content, pieces[i].name, pieces[i].notification, pieces[i].text,
                                            glm::vec3(x, -0.86f, 0.0f), glm::vec2(1.16f, 0.56f),
                                            ButtonLook::Wide, 0.25f);
        screen.btnPieces[static_cast<size_t>(i)] = button.getComponent<tj::SpriteRenderer>();
    }

    const glm::vec2 wide(3.4f, 0.62f);
    addButton(content, "BtnResetTutorial", "NTF_RESET_TUTORIAL_BTN", "Reset tutorial", glm::vec3(0.0f, -1.65f, 0.0f),
              wide, ButtonLook::Wide, 0.3f);
    tj::SceneObject& restore = addButton(content, "BtnRestore", "NTF_RESTORE_PURCHASES_BTN", "Restore purchases",
                                         glm::vec3(0.0f, -2.35f, 0.0f), wide, ButtonLook::Wide, 0.28f);
    const bool store = storeAvailable();
    restore.setActive(store);
    // Back takes the restore's place when there is none, so no gap is left.
    addButton(content, "BtnBack", "NTF_BACK_BTN_PRESSED", "Back", glm::vec3(0.0f, store ? -3.1f : -2.5f, 0.0f),
              glm::vec2(2.6f, 0.72f));

    tj::TextLabel& credits = addLabel(content, "Credits", "", glm::vec3(0.0f, -3.78f, -0.05f), 0.19f, kCreamSoft);
    credits.wrapWidth = 3.7f;
    screen.txtCopyright = &credits;

    finish(root);
}
