#pragma once
// A developer aid: named values logged from anywhere with one static call
// show in a small box at the top left of the screen, one line per name in
// the order the names first came, refreshed every frame. Nothing in the game
// logs to it, so it never shows unless a developer adds a call.
//
// clDEBUG_DisableOnAwake switches off the object it is put on as soon as the
// object is made: objects placed in templates for development only.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Camera.h"
#include "platform/Handle.h"
#include "platform/Script.h"

class clDebugEntry {
public:
    explicit clDebugEntry(std::string aName) : pName(std::move(aName)) {}

    std::string pName;
    std::string pValue;  // the last value logged

    void mLog(const std::string& aValue) { pValue = aValue; }
};

class clDebug : public tj::Script {
public:
    // The one overlay; made on first use.
    static clDebug* Instance();
    // Adds the entry on first use of the name, then sets its value.
    static void mLog(const std::string& aName, const std::string& aValue);

    std::string pResults;  // the text shown, rebuilt every frame
    // Screen pixels from the top left.
    tj::Rect pDisplayRect{10.0f, 50.0f, 400.0f, 100.0f};
    // In the order the names were first logged, with an index by name.
    std::vector<clDebugEntry> pEntries;

    void onCreate() override;
    void onUpdate() override;
    void onGui() override;
    void onApplicationQuit() override;

private:
    static tj::Weak<clDebug> pInstance;
    std::unordered_map<std::string, size_t> pIndex;
};

class clDEBUG_DisableOnAwake : public tj::Script {
public:
    void onCreate() override;
};
