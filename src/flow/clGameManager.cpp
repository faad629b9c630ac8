/*
 * Takes the player from the menu through a game to its end and back, as nested state machines:
 * pPrgCtrl picks the sequence that onUpdate steps once a frame, and pMainMenu, pStartSeq or
 * pResetGame holds the step inside it. Button and engine events do their immediate work, then set
 * these states and leave the rest to later updates. The engine and HUD are built and torn down
 * behind a black cover. pGameOpen is raised when a game begins and lowered by the first record
 * made of it, so no game is counted twice.
 */
#include "flow/clGameManager.h"

#include <cstdint>
#include <limits>

#include "audio/clSoundManager.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "core/clPlayfield.h"
#include "fader/clScreenFader.h"
#include "flow/clHUD.h"
#include "flow/clMainCamera.h"
#include "menus/clMenuManager.h"
#include "menus/clPopupManager.h"
#include "messaging/clNotificationCenter.h"
#include "persistence/clPlayerRecords.h"
#include "persistence/clProfileManager.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "services/clAdManager.h"
#include "services/clGameCenterWrapper.h"

namespace {

// The fades here share one depth, and clScreenFader keys its fades by depth; that lets a fade in
// take over the black cover a fade out left standing.
constexpr int cFADE_DEPTH = -10;
const glm::vec4 cBLACK(0.0f, 0.0f, 0.0f, 1.0f);

clMenuManager* menuManager() {
    return clGameRefs::pMenuManager ? clGameRefs::pMenuManager->pScript : nullptr;
}

void requestMenu(int aIndex) {
    if (clMenuManager* menus = menuManager()) menus->RequestMenuIndex(aIndex);
}

void requestClear() {
    if (clMenuManager* menus = menuManager()) menus->RequestClearMenu();
}

void playSound(int aIdx) {
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlaySound(aIdx);
}

// A template made into a root object and held in its registry slot.
template <class T>
void createHeld(const std::string& aPath, std::unique_ptr<clGenericHolder<T>>& aSlot, tj::SceneObject*& aObject) {
    // When the template cannot be loaded, aObject stays null and the registry slot keeps what it
    // held, so callers must check aObject.
    aObject = nullptr;
    const tj::Template* t = tj::world().resources().load(aPath);
    if (!t) return;
    aObject = &tj::world().resources().instantiate(*t);
    aSlot = std::make_unique<clGenericHolder<T>>();
    aSlot->mAssign(*aObject);
}

}  // namespace

void clGameManager::onCreate() { clNotificationCenter::AddObserver(this, "NTF_PAUSE"); }

// The Null state does nothing in onUpdate; the manager rests until mStart or another call sets a
// sequence.
void clGameManager::onStart() {
    clGameRefs::pGameManager = this;
    pEnabled = true;
    pPrgCtrl = enPrgCtrl::Null;
}

// Its sequences go one step a frame.
double clGameManager::dueIn() const {
    // The answers mirror onUpdate: states with work each frame are due at once, while those
    // waiting for a button, an advert or the engine are never due. A new sequence has to be added
    // in both places.
    if (!pEnabled || clGameData::pPaused) return tj::kNeverDue;
    switch (pPrgCtrl) {
        case enPrgCtrl::Start:
        case enPrgCtrl::GameOver:
        case enPrgCtrl::Victory:
        case enPrgCtrl::Reset: return 0.0;
        case enPrgCtrl::MainMenu:
            return pMainMenu == enMenuCtrl::FadeIn || pMainMenu == enMenuCtrl::FadeOut ? 0.0 : tj::kNeverDue;
        case enPrgCtrl::Null:
        case enPrgCtrl::Idle:
        case enPrgCtrl::Game: break;
    }
    return tj::kNeverDue;
}

void clGameManager::onUpdate() {
    if (!pEnabled || clGameData::pPaused) return;
    pDeltaTime = tj::world().time().deltaTime;
    switch (pPrgCtrl) {
        case enPrgCtrl::Start: mStartSequence(); break;
        case enPrgCtrl::MainMenu: mMainMenu(); break;
        case enPrgCtrl::GameOver: mGameOver(); break;
        case enPrgCtrl::Victory: mVictory(); break;
        case enPrgCtrl::Reset: mResetGame(); break;
        case enPrgCtrl::Null:
        case enPrgCtrl::Idle:
        case enPrgCtrl::Game: break;
    }
}

// The pause flag is shared by the whole process: a manager that goes while
// paused must not leave the next one frozen.
void clGameManager::onDestroy() {
    if (pPaused) clGameData::pPaused = false;
}

// --- main menu ---------------------------------------------------------------

void clGameManager::mStart() {
    mCreateMainMenu();
    pMainMenu = enMenuCtrl::FadeIn;
    pPrgCtrl = enPrgCtrl::MainMenu;
}

void clGameManager::mCreateMainMenu() {
    // Later visits only ask the known menu manager for the main menu. The first visit finds the
    // scene's object, registers it and initialises it instead.
    if (clGameRefs::pMenuManager && clGameRefs::pMenuManager->pScript) {
        requestMenu(clMenuManager::SUB_IDX_MAIN_MENU);
    } else if (tj::SceneObject* object = tj::world().find("MenuManager")) {
        clGameRefs::pMenuManager = std::make_unique<clGenericHolder<clMenuManager>>();
        clGameRefs::pMenuManager->mAssign(*object);
        if (clMenuManager* menus = menuManager()) menus->Initialize();
    }
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPlayMusic(clGameDefs::cMUSIC_DEFAULT, true, 0);
}

void clGameManager::mMainMenu() {
    switch (pMainMenu) {
        case enMenuCtrl::FadeIn:
            if (!clScreenFader::mFade(cFADE_DEPTH, cBLACK, 1.0f, 0.0f, 1.0f, true)) pMainMenu = enMenuCtrl::Idle;
            break;
        case enMenuCtrl::FadeOut:
            // Not killed when done: the screen stays black while mPlayGame builds the engine and
            // HUD, and the fade in of mStartSequence then takes the cover over.
            if (!clScreenFader::mFade(cFADE_DEPTH, cBLACK, 0.0f, 1.0f, 0.5f, false)) {
                pMainMenu = enMenuCtrl::Null;
                mPlayGame();
            }
            break;
        case enMenuCtrl::Null:
        case enMenuCtrl::Idle: break;
    }
}

// The tutorial flag is cleared and saved before the tutorial shows, so it comes up once even if
// the game is closed during it. That branch starts no fade out; mStartGame does so later. Without
// a profile the game starts as a normal one.
void clGameManager::mMenuPlay() {
    clProfileManager* profile = clGameRefs::pProfileManager.get();
    const bool tutorial = profile && profile->mGetTutorial();
    clGameData::pGame.pStart = tutorial ? clGameData::enGameStart::Tutorial : clGameData::enGameStart::Normal;
    if (tutorial) {
        profile->mSetTutorial(false);
        profile->mSaveData();
        requestMenu(clMenuManager::SUB_IDX_TUTORIAL);
    } else {
        requestClear();
        pMainMenu = enMenuCtrl::FadeOut;
    }
}

// Has an effect only while pPrgCtrl is MainMenu, since the fade out is stepped by mMainMenu.
void clGameManager::mStartGame() { pMainMenu = enMenuCtrl::FadeOut; }

// --- a game --------------------------------------------------------------------

void clGameManager::mPlayGame() {
    // Comes before the score and assists are written below, so that the reset cannot undo them.
    clGameData::mReset();
    if (clProfileManager* profile = clGameRefs::pProfileManager.get()) {
        // The counter stops at its largest value instead of wrapping round.
        const int score = profile->mGetScore();
        const int attempt = score < std::numeric_limits<int32_t>::max() ? score + 1 : score;
        clGameData::pProperties.pScore = attempt;
        // The score counts games started, not points: a stored 4 becomes 5 here and is saved at
        // once, however the game ends.
        profile->mSetScore(attempt);
        profile->mSaveData();
    }
    const clPlayerRecords* records = clGameRefs::pPlayerRecords.get();
    // Without player records, pAssistSettings keeps the values it had.
    if (records) {
        const clPlayerRecords::Settings& chosen = records->settings();
        pAssistSettings = {chosen.assistUndo, chosen.assistSolvable, chosen.assistHint};
    }
    // A game keeps the assists it started with.
    clGameData::pAssists = pAssistSettings;
    pGameOpen = true;
    mCreateEngine();
    mCreateHUD();
    pPrgCtrl = enPrgCtrl::Start;
    pStartSeq = enStartSeq::FadeIn;
}

void clGameManager::mCreateEngine() {
    tj::SceneObject* object = nullptr;
    createHeld(clGameDefs::cPREFAB_ENGINE_NAME, clGameRefs::pEngine, object);
    if (object) object->setName(clGameDefs::cPREFAB_ENGINE_NAME);
}

void clGameManager::mCreateHUD() {
    tj::SceneObject* object = nullptr;
    createHeld(clGameDefs::cPREFAB_HUD_NAME, clGameRefs::pHUD, object);
}

void clGameManager::mStartSequence() {
    switch (pStartSeq) {
        case enStartSeq::FadeIn:
            if (!clScreenFader::mFade(cFADE_DEPTH, cBLACK, 1.0f, 0.0f, 0.4f, true)) {
                // The game is marked running only when the cover has gone; control passes to the
                // Game state one frame later.
                clGameData::pGame.pRunning = true;
                pStartSeq = enStartSeq::PlayerControl;
            }
            break;
        case enStartSeq::PlayerControl:
            pPrgCtrl = enPrgCtrl::Game;
            pStartSeq = enStartSeq::Null;
            break;
        case enStartSeq::Null:
        case enStartSeq::Enter: break;
    }
}

// --- the end of a game -----------------------------------------------------------

// The end for the display, and once for the player's records: a win leaves
// one peg; a loss counts where the board says how many are left.
void clGameManager::mGameEnded(bool aWon) {
    const clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr;
    const int pegsLeft = engine ? engine->pBallCount : 0;
    clGameData::pGameEnd = {aWon, pegsLeft, clGameData::pAssists.mAny()};
    // A win is recorded as one peg even without an engine. A loss without one is not recorded,
    // because pegsLeft would then be a 0 that no board showed.
    if (aWon) mRecordResult(1);
    else if (engine) mRecordResult(pegsLeft);
}

// The result is taken first, while the engine still holds the final board. The zeroed counter then
// lets mVictory time the celebration from this moment.
void clGameManager::mEventPlayerVictory() {
    mGameEnded(true);
    playSound(clGameDefs::cSOUND_VICTORY);
    if (clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr) engine->mCelebrateLastPeg();
    mHoldersEnabled(false);
    pPopUpInterID = 0;
    pDelayCounter = 0.0f;
    pPrgCtrl = enPrgCtrl::Victory;
}

void clGameManager::mEventPlayerGameOver() {
    mGameEnded(false);
    // Runs before the GameOver state is first stepped, where mGameOver reads the advert request.
    if (clAdManager* ads = clGameRefs::pAdManager.get()) ads->mAvaliate();
    playSound(clGameDefs::cSOUND_GAME_OVER);
    mHoldersEnabled(false);
    pPopUpInterID = 0;
    pDelayCounter = 0.0f;
    pPrgCtrl = enPrgCtrl::GameOver;
}

void clGameManager::mRecordResult(int aPegsLeft) {
    if (!pGameOpen) return;
    // Closing the game here means that leaving for the menu after a win or loss does not also
    // count it as abandoned.
    pGameOpen = false;
    if (clPlayerRecords* records = clGameRefs::pPlayerRecords.get()) records->recordResult(aPegsLeft, clGameData::pAssists.mAny());
}

// A game left before its first jump was not played: it counts nothing.
void clGameManager::mRecordLeftUnfinished() {
    if (!pGameOpen) return;
    pGameOpen = false;
    const clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr;
    // The peg count tells whether the game was played, so this must run while the engine still
    // exists; the buttons call it well before mHoldersDestroy.
    if (!engine || engine->pBallCount >= clEngine::cSTART_BALL_COUNT) return;
    if (clPlayerRecords* records = clGameRefs::pPlayerRecords.get()) records->recordAbandoned();
}

// The celebration runs its time, then the victory screen comes up.
void clGameManager::mVictory() {
    pDelayCounter += pDeltaTime;
    if (pDelayCounter < cVICTORY_CELEBRATION_TIME) return;
    requestMenu(clMenuManager::SUB_IDX_VICTORY);
    // From here the manager waits for a button of the victory screen.
    pPrgCtrl = enPrgCtrl::Null;
}

// An advert is shown only if it was both requested and loaded. Idle then holds the manager, as
// onUpdate does nothing in that state, until mShowGameResults brings up the menu.
void clGameManager::mGameOver() {
    clAdManager* ads = clGameRefs::pAdManager.get();
    if (ads && ads->pRequest.pInterstitial && ads->mIsInterstitialLoaded()) {
        ads->mShowInterstitial();
        pPrgCtrl = enPrgCtrl::Idle;
    } else {
        mRequestGameOverMenu();
    }
}

void clGameManager::mRequestGameOverMenu() {
    if (pPopUpInterID > 0) {
        clMenuManager* menus = menuManager();
        if (clPopupManager* popups = menus ? menus->pPopupManager.get() : nullptr)
            popups->RequestDismissPopUp(pPopUpInterID);
        // Zero means no popup is open, so the same one is not dismissed twice.
        pPopUpInterID = 0;
    }
    requestMenu(clMenuManager::SUB_IDX_GAME_OVER);
    pPrgCtrl = enPrgCtrl::Null;
}

void clGameManager::mShowGameResults() {
    clMenuManager* menus = menuManager();
    // The Idle test makes repeated calls harmless: the first one moves the state to Null, and
    // later ones do nothing.
    if (pPrgCtrl == enPrgCtrl::Idle && (!menus || menus->activeSubMenuIndex != clMenuManager::SUB_IDX_GAME_OVER))
        mRequestGameOverMenu();
}

void clGameManager::mGameCenterPostScore() {
    clProfileManager* profile = clGameRefs::pProfileManager.get();
    // Reports the count of games started that mPlayGame keeps, or 0 without a profile.
    clGameCenterWrapper::pInstance().mReportScore(profile ? profile->mGetScore() : 0, "SCORE");
}

void clGameManager::mInitiate() {
    mResetStates();
    // Cleared separately, because mResetStates leaves the reset target alone.
    pResetTarget = enResetGame::Null;
}

// --- pause -------------------------------------------------------------------------

void clGameManager::mSetPause(bool aPaused) {
    // Two flags are kept in step: the shared one stops the sequences, and the manager's own tells
    // onDestroy whether this manager set the pause. Lifting a pause also clears the menu, even
    // when the game was not paused.
    pPaused = aPaused;
    clGameData::pPaused = aPaused;
    tj::world().time().timeScale = aPaused ? 0.0f : 1.0f;
    if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mPause(pPaused);
    if (aPaused)
        requestMenu(clMenuManager::SUB_IDX_PAUSE);
    else
        requestClear();
}

void clGameManager::NTF_PAUSE(const std::shared_ptr<clNotification>& /*aNotification*/) { mSetPause(!pPaused); }

void clGameManager::mEventBtContinue() { mSetPause(false); }

// --- leaving a game ------------------------------------------------------------------

void clGameManager::mStopEngine() {
    // The board stays on screen during the fade out but takes no more input; its object is
    // destroyed later, behind the cover.
    if (clEngine* engine = clGameRefs::pEngine ? clGameRefs::pEngine->pScript : nullptr) {
        engine->pEnabled = false;
        engine->mSetInput(false);
    }
}

void clGameManager::mEventBtMenu() {
    // Read before mSetPause clears it. The pause has to be lifted first, because onUpdate returns
    // early while paused and the reset would never advance.
    const bool wasPaused = pPaused;
    mSetPause(false);
    if (wasPaused) {
        if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mReset();
        playSound(clGameDefs::cSOUND_CLICK_TAP);
    }
    // Does nothing if the game's result has already been recorded.
    mRecordLeftUnfinished();
    mStopEngine();
    pPrgCtrl = enPrgCtrl::Reset;
    pResetGame = enResetGame::FadeOut;
    pResetTarget = enResetGame::MainMenu;
}

void clGameManager::mEventBtRetry() {
    mSetPause(false);
    mRecordLeftUnfinished();
    mStopEngine();
    pPrgCtrl = enPrgCtrl::Reset;
    pResetGame = enResetGame::FadeOut;
    pResetTarget = enResetGame::PlayLevel;
}

// Unlike mEventBtRetry, it neither lifts a pause nor records anything, which suits a game whose
// end event has already done the recording.
void clGameManager::mEventBtPlayAgain() {
    pPrgCtrl = enPrgCtrl::Reset;
    pResetGame = enResetGame::FadeOut;
    pResetTarget = enResetGame::PlayLevel;
}

void clGameManager::mHoldersEnabled(bool aEnable) {
    // Switches only the HUD; the engine is handled by mStopEngine.
    if (clHUD* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr) hud->pEnabled = aEnable;
}

// Each object is destroyed before its holder is released, since the pointer to it lives in the
// holder. A second call finds the slots empty and does nothing.
void clGameManager::mHoldersDestroy() {
    if (clGameRefs::pEngine) {
        if (clGameRefs::pEngine->pObject) tj::world().destroy(clGameRefs::pEngine->pObject);
        clGameRefs::pEngine.reset();
    }
    if (clGameRefs::pHUD) {
        if (clGameRefs::pHUD->pObject) tj::world().destroy(clGameRefs::pHUD->pObject);
        clGameRefs::pHUD.reset();
    }
}

void clGameManager::mResetStates() {
    pDelayCounter = 0.0f;
    pResetGame = enResetGame::Null;
    pMainMenu = enMenuCtrl::Null;
    pTutorialState = enTutorialState::Null;
    pPrgCtrl = enPrgCtrl::Null;
    pStartSeq = enStartSeq::Null;
}

// One step a frame once the fade out ends: data, then objects, then the target. The black cover is
// not killed, so it hides all of this until the next fade in, either the menu's or the new game's.
void clGameManager::mResetGame() {
    switch (pResetGame) {
        case enResetGame::FadeOut:
            if (!clScreenFader::mFade(cFADE_DEPTH, cBLACK, 0.0f, 1.0f, 0.4f, false)) {
                mHoldersEnabled(false);
                pResetGame = enResetGame::ResetData;
            }
            break;
        case enResetGame::ResetData:
            clGameData::mReset();
            if (clMainCamera* camera = clGameRefs::pMainCamera ? clGameRefs::pMainCamera->pScript : nullptr)
                camera->mReset();
            // Only on the way to the menu, where mCreateMainMenu starts the music again. A retry
            // starts no music, so its sound is left running.
            if (pResetTarget == enResetGame::MainMenu)
                if (clSoundManager* sound = clGameRefs::pSoundManager.get()) sound->mReset();
            if (clPlayfield* playfield = clGameRefs::pPlayfield ? clGameRefs::pPlayfield->pScript : nullptr)
                playfield->mReset();
            pResetGame = enResetGame::DestroyObjs;
            break;
        case enResetGame::DestroyObjs:
            mHoldersDestroy();
            tj::world().resources().unloadUnused();
            // Targets and steps share one enum, so the chosen target simply becomes the next step.
            pResetGame = pResetTarget;
            break;
        case enResetGame::MainMenu:
            // Must precede the assignments below, as it sets pMainMenu and pPrgCtrl to Null.
            mResetStates();
            mCreateMainMenu();
            pMainMenu = enMenuCtrl::FadeIn;
            pPrgCtrl = enPrgCtrl::MainMenu;
            break;
        case enResetGame::PlayLevel:
            // Must precede mPlayGame for the same reason: afterwards it would wipe the Start state
            // that mPlayGame sets, and the new game would never fade in.
            mResetStates();
            mPlayGame();
            break;
        case enResetGame::Null: break;
    }
}
