#include "services/clAndroidTools.h"

#include <string_view>

#include "platform/Application.h"
#include "platform/JavaBridge.h"
#include "platform/World.h"

namespace {

bool onAndroid() { return tj::world().application().platform == tj::PlatformKind::Android; }

// A static plug-in method that takes nothing and answers a String.
std::string callPluginString(std::string_view aMethod) {
    tj::JavaBridge& bridge = tj::javaBridge();
    const tj::JavaRef plugin = bridge.bindClass(clAndroidTools::cPLUGIN_CLASS);
    return tj::javaString(bridge.callStatic(plugin, aMethod, "()Ljava/lang/String;", {}));
}

}  // namespace

std::string clAndroidTools::mGetAndroidLocaleLanguageCode() {
    if (!onAndroid()) return cNOT_ON_ANDROID_LOCALE;
    return callPluginString("mGetLocaleLanguageCode");
}

std::string clAndroidTools::mGetAndroidLocaleCountryCode() {
    if (!onAndroid()) return cNOT_ON_ANDROID_LOCALE;
    return callPluginString("mGetLocaleCountryCode");
}
