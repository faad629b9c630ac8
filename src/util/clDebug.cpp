#include "util/clDebug.h"

#include "platform/Gui.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

tj::Weak<clDebug> clDebug::pInstance;

clDebug* clDebug::Instance() {
    if (!pInstance) {
        clDebug& overlay = tj::world().createObject("Debug").addComponent<clDebug>();
        pInstance = &overlay;
        overlay.pEntries.clear();
        overlay.pIndex.clear();
    }
    return pInstance.get();
}

void clDebug::mLog(const std::string& aName, const std::string& aValue) {
    clDebug* overlay = Instance();
    const auto [it, added] = overlay->pIndex.try_emplace(aName, overlay->pEntries.size());
    if (added) overlay->pEntries.emplace_back(aName);
    overlay->pEntries[it->second].mLog(aValue);
}

void clDebug::onCreate() {
    if (pInstance && pInstance.get() != this) {
        // One overlay only; this one must not draw in the frame it has left.
        enabled = false;
        world().destroy(&object());
        return;
    }
    pInstance = this;
    object().keepAcrossScenes();
}

void clDebug::onUpdate() {
    // The two line feeds keep the lines clear of the box's title.
    pResults = "\n\n";
    for (const clDebugEntry& entry : pEntries) {
        pResults += entry.pName;
        pResults += " Value: ";
        pResults += entry.pValue;
        pResults += '\n';
    }
}

void clDebug::onGui() {
    tj::Gui& gui = world().gui();
    gui.box(pDisplayRect, "Debug");
    // From the top left, where the two leading line feeds leave room for the
    // title; the lines that do not fit in the box are left out, since the
    // label would otherwise run on below it.
    tj::GuiStyle style = gui.labelStyle;
    style.alignment = 0;
    style.wordWrap = false;
    const int fitting = style.fontSize > 0.0f ? static_cast<int>(pDisplayRect.height / style.fontSize) : 0;
    size_t end = 0;
    for (int line = 0; line < fitting && end < pResults.size(); ++line) {
        const size_t feed = pResults.find('\n', end);
        end = feed == std::string::npos ? pResults.size() : feed + 1;
    }
    gui.label(pDisplayRect, std::string_view(pResults).substr(0, end), style);
}

void clDebug::onApplicationQuit() {
    if (pInstance.get() == this) pInstance.reset();
}

void clDEBUG_DisableOnAwake::onCreate() { object().setActive(false); }
