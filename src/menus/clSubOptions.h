#pragma once
// The options screen: the sound and music switches (shown full when on,
// dimmed when off), the three assists (each a row that says whether it is
// on), the piece set (the chosen one full, the others dimmed), the tutorial
// reset, the purchase restore where a store exists, the back button and the
// credits line. The assists and the piece set are kept by the player's
// records.

#include <array>

#include <glm/glm.hpp>

#include "persistence/clPlayerRecords.h"

#include "menus/clSubMenu.h"

namespace tj {
class SpriteRenderer;
class TextLabel;
}  // namespace tj

class clSubOptions : public clSubMenu {
public:
    // The credits line; it carries the game's version.
    static const std::string cCREDITS_LINE;

    tj::SpriteRenderer* btnMusic = nullptr;         // template: coloured by the music switch
    tj::SpriteRenderer* btnSfx = nullptr;           // template: coloured by the sound switch
    tj::TextLabel* txtCopyright = nullptr;          // template
    glm::vec4 soundColorOnState{1.0f};              // template
    glm::vec4 soundColorOffState{1.0f, 1.0f, 1.0f, 0.35f};  // template
    // The assists in the order undo, still solvable, hint.
    enum enAssist { ASSIST_UNDO, ASSIST_SOLVABLE, ASSIST_HINT, ASSIST_COUNT };
    std::array<tj::SpriteRenderer*, ASSIST_COUNT> btnAssists{};   // template: plate, full when on
    std::array<tj::TextLabel*, ASSIST_COUNT> txtAssists{};        // template: "On" / "Off"
    // By piece set (random, wood, marble).
    std::array<tj::SpriteRenderer*, clPlayerRecords::cPIECE_SET_COUNT> btnPieces{};  // template
    glm::vec4 choiceColorOnState{1.0f};                            // template
    glm::vec4 choiceColorOffState{0.6f, 0.55f, 0.5f, 1.0f};       // template

    void onStart() override;

    void SetSfxState();
    void SetMusicState();
    // The assists' rows and the piece set as the records hold them.
    void SetChoicesState();

    void NTF_SOUND_BTN() { mChangeSoundSetting(); }
    void NTF_MUSIC_BTN() { mChangeMusicSetting(); }
    void NTF_BACK_BTN_PRESSED();
    void NTF_RESET_TUTORIAL_BTN() { mChangeTutorialSetting(); }
    void NTF_RESTORE_PURCHASES_BTN() { mRestorePurchases(); }
    void NTF_ASSIST_UNDO_BTN() { mFlipAssist(ASSIST_UNDO); }
    void NTF_ASSIST_SOLVABLE_BTN() { mFlipAssist(ASSIST_SOLVABLE); }
    void NTF_ASSIST_HINT_BTN() { mFlipAssist(ASSIST_HINT); }
    void NTF_PIECES_RANDOM_BTN() { mChoosePieces(clPlayerRecords::enPieceSet::Random); }
    void NTF_PIECES_WOOD_BTN() { mChoosePieces(clPlayerRecords::enPieceSet::Wood); }
    void NTF_PIECES_MARBLE_BTN() { mChoosePieces(clPlayerRecords::enPieceSet::Marble); }
    TJ_HANDLERS(clSubOptions, TJ_HANDLER(clSubOptions, NTF_SOUND_BTN), TJ_HANDLER(clSubOptions, NTF_MUSIC_BTN),
                TJ_HANDLER(clSubOptions, NTF_BACK_BTN_PRESSED), TJ_HANDLER(clSubOptions, NTF_RESET_TUTORIAL_BTN),
                TJ_HANDLER(clSubOptions, NTF_RESTORE_PURCHASES_BTN), TJ_HANDLER(clSubOptions, NTF_ASSIST_UNDO_BTN),
                TJ_HANDLER(clSubOptions, NTF_ASSIST_SOLVABLE_BTN), TJ_HANDLER(clSubOptions, NTF_ASSIST_HINT_BTN),
                TJ_HANDLER(clSubOptions, NTF_PIECES_RANDOM_BTN), TJ_HANDLER(clSubOptions, NTF_PIECES_WOOD_BTN),
                TJ_HANDLER(clSubOptions, NTF_PIECES_MARBLE_BTN))

    void mChangeSoundSetting();
    void mChangeMusicSetting();
    void mChangeTutorialSetting();
    void mRestorePurchases();
    void mRestorePurchasesCallback(int aResult);
    void mFlipAssist(enAssist aAssist);
    void mChoosePieces(clPlayerRecords::enPieceSet aSet);
};
