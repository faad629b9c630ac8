#pragma once
// Base of the six full-screen menus. The menu manager makes a screen from
// its template, then springs it in and has it observe its buttons'
// notifications; when it lets the screen go it springs it out and has it
// stop observing, in that same frame. What springing means is each screen's
// own business: the base does nothing. Some screens put the manager's
// shadow template behind themselves (AttachShadow / RemoveShadow).

#include <string>

#include "platform/Handle.h"
#include "platform/Script.h"

class clFadeShadow;

class clSubMenu : public tj::Script {
public:
    std::string pMenuName;                  // template; no behaviour uses it
    tj::Weak<clFadeShadow> pShadowInstance;  // made by AttachShadow, or none

    virtual void SpringInComponents() {}
    virtual void SpringOutComponents() {}
    virtual void RegisterObservers() {}
    virtual void UnRegisterObservers() {}

    // Instantiates the menu manager's shadow template 10 units behind its
    // template position; the shadow fades in by itself.
    void AttachShadow();
    // Asks the shadow, if it still exists, to fade out and remove itself.
    void RemoveShadow();
};
