/*
 * Supplies the bridge used when no Java is present, whose calls all answer empty, and keeps the
 * pointer that decides whether javaBridge returns it or an installed one.
 */
#include "platform/JavaBridge.h"

namespace tj {

JavaRef JavaBridge::bindClass(std::string_view) { return {}; }

JavaValue JavaBridge::callStatic(JavaRef, std::string_view, std::string_view, std::span<const JavaValue>) {
    return {};
}

JavaValue JavaBridge::getStaticField(JavaRef, std::string_view, std::string_view) { return {}; }

JavaRef JavaBridge::newObject(JavaRef, std::string_view, std::span<const JavaValue>) { return {}; }

JavaValue JavaBridge::call(JavaRef, std::string_view, std::string_view, std::span<const JavaValue>) { return {}; }

JavaRef JavaBridge::currentActivity() { return {}; }

namespace {
JavaBridge* installed = nullptr;

// Built on first use, so it is ready even for a caller running during static initialisation.
JavaBridge& fallback() {
    static JavaBridge none;
    return none;
}
}  // namespace

JavaBridge& javaBridge() { return installed ? *installed : fallback(); }

JavaBridge* setJavaBridge(JavaBridge* bridge) {
    JavaBridge* before = installed;
    installed = bridge;
    return before;
}

// Does not convert: an int32_t 5 gives an empty string, not "5".
std::string javaString(const JavaValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

}  // namespace tj
