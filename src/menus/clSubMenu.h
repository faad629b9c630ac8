#pragma once
// Base of the six full-screen menus. The menu manager makes a screen from
// its template, then springs it in and has it observe its buttons'
// notifications; when it lets the screen go it springs it out and has it
// stop observing, in that same frame.
//
// What the screens share lives here once: springing slides the content on
// pMainPivot, and a screen shown over the board (pause, game over, victory)
// also puts the menu manager's shadow behind itself and fades it out again;
// a screen observes exactly the names in its handler table, in their order,
// so a handler is listed once, in TJ_HANDLERS.

#include <string>

#include "platform/Handle.h"
#include "platform/Script.h"

class clFadeShadow;
class clGameManager;
class clMenuPositionComponent;

class clSubMenu : public tj::Script {
public:
    std::string pMenuName;                          // template; no behaviour uses it
    clMenuPositionComponent* pMainPivot = nullptr;  // template: slides the content
    tj::Weak<clFadeShadow> pShadowInstance;         // made by AttachShadow, or none

    virtual void SpringInComponents();
    virtual void SpringOutComponents();
    virtual void RegisterObservers();
    virtual void UnRegisterObservers();

    // Instantiates the menu manager's shadow template 10 units behind its
    // template position; the shadow fades in by itself.
    void AttachShadow();
    // Asks the shadow, if it still exists, to fade out and remove itself.
    void RemoveShadow();

    // Escape on this screen: goes back where the screen's own back leads and
    // answers true, or answers false when the screen has no way back (the
    // main screen quits instead; the pause resumes before it is asked). By
    // default the screen's "BtnBack" button is pressed, else its "BtnMenu"
    // (the end screens' way to the main menu), when it has one.
    virtual bool mBack();

protected:
    enum class eBacking { OWN, SHADOW };  // a screen's own backdrop, or the shadow over the board

    clSubMenu() = default;
    explicit clSubMenu(eBacking aBacking) : mBacking(aBacking) {}

    // Leaving the menus for the game: the clear request first, then aCall on
    // the game manager.
    static void mLeaveMenus(void (clGameManager::*aCall)());

private:
    eBacking mBacking = eBacking::OWN;
};
