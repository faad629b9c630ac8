#pragma once
// The game flow: brings up the main menu after loading, starts a game
// (counting the attempt, making the engine and the in-game display), reveals
// and covers the screen, asks for the victory and game-over screens, pauses
// and resumes, and tears a game down for the menu or another attempt.
//
// It lives on the "GameManager" object the boot loader makes and reaches the
// rest only through the registry, the menu manager's requests, the screen
// fader and the managers' operations. Calls from other scripts only set
// states; the work happens in the manager's own frame step (the pause alone
// takes effect at once).

#include <memory>

#include "core/clGameData.h"
#include "messaging/clNotification.h"
#include "platform/Script.h"

class clGameManager : public tj::Script {
public:
    enum class enPrgCtrl { Null = 0, Idle = 1, Start = 2, MainMenu = 3, Game = 4, GameOver = 5, Victory = 6, Reset = 7 };
    enum class enStartSeq { Null = 0, FadeIn = 1, Enter = 2, PlayerControl = 3 };
    enum class enResetGame { Null = 0, FadeOut = 1, ResetData = 2, DestroyObjs = 3, MainMenu = 4, PlayLevel = 5 };
    enum class enMenuCtrl { Null = 0, FadeIn = 1, Idle = 2, FadeOut = 3 };
    enum class enTutorialState { Null = 0, Begin = 1, End = 2 };

    static constexpr float cGAMEOVER_TIMEOUT_INTERSTITIAL = 8.0f;
    static constexpr float cGAMEOVER_TIMEOUT_POPMSG = 1.0f;
    // Seconds of game time the won board celebrates (chips and sparks from
    // the last peg, the fanfare) before the victory screen is asked for.
    static constexpr float cVICTORY_CELEBRATION_TIME = 1.2f;

    bool pEnabled = false;
    enPrgCtrl pPrgCtrl = enPrgCtrl::Null;
    enStartSeq pStartSeq = enStartSeq::Null;
    enResetGame pResetGame = enResetGame::Null;
    enResetGame pResetTarget = enResetGame::Null;
    enMenuCtrl pMainMenu = enMenuCtrl::Null;
    enTutorialState pTutorialState = enTutorialState::Null;
    float pDelayCounter = 0.0f;
    float pDeltaTime = 0.0f;
    bool pPaused = false;
    int32_t pPopUpInterID = 0;
    // The assists chosen in Options, taken by every game at its start: the
    // one place where they come in.
    clGameData::stAssists pAssistSettings;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    double dueIn() const override;
    void onDestroy() override;

    // From the boot loader, once loading is done.
    void mStart();
    // From the screens' buttons.
    void mMenuPlay();
    void mStartGame();
    void mEventBtMenu();
    void mEventBtPlayAgain();
    void mEventBtRetry();
    void mEventBtContinue();
    // From the engine, once per game. Virtual so that tests can watch them.
    virtual void mEventPlayerVictory();
    virtual void mEventPlayerGameOver();
    // The way out of Idle, for whatever shows an interstitial.
    void mShowGameResults();
    void mGameCenterPostScore();
    void mInitiate();

    void NTF_PAUSE(const std::shared_ptr<clNotification>& aNotification);
    TJ_HANDLERS(clGameManager, TJ_HANDLER(clGameManager, NTF_PAUSE))

private:
    void mCreateEngine();
    void mCreateHUD();
    void mCreateMainMenu();
    void mHoldersEnabled(bool aEnable);
    void mHoldersDestroy();
    void mSetPause(bool aPaused);
    void mPlayGame();
    void mMainMenu();
    void mStartSequence();
    void mResetGame();
    void mVictory();
    void mGameOver();
    void mRequestGameOverMenu();
    void mStopEngine();
    // The one place where a game's end goes out: won or lost, the pegs
    // left, and whether an assist was on.
    void mGameEnded(bool aWon);
    void mResetStates();
    // The player's records learn how each game ended, once.
    void mRecordResult(int aPegsLeft);
    void mRecordLeftUnfinished();

    bool pGameOpen = false;  // a game started and its end not yet recorded
};
