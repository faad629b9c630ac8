#pragma once
// The bridge into Java on Android: bind a class by name, call its static
// methods and read its static fields, construct objects and call their
// methods, and reach the current activity. Methods are named with their JNI
// signature ("(Landroid/app/Activity;)Z").
//
// Our own platforms have no Java: the default bridge answers every call with
// "not available" (an empty value, a null reference). A host that has Java
// installs its own bridge, and tests install a recording fake to check the
// calls the game makes on Android.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tj {

// A Java class or object on the other side, as the bridge numbers it;
// id 0 is "none".
struct JavaRef {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(JavaRef, JavaRef) = default;
};

// An argument or result. monostate: void, or nothing came back.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaRef>;

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // False when there is no Java; every other call then answers empty.
    virtual bool available() const { return false; }

    // A class by its Java name ("android.os.Build$VERSION").
    virtual JavaRef bindClass(std::string_view className);
    virtual JavaValue callStatic(JavaRef javaClass, std::string_view method, std::string_view signature,
                                 std::span<const JavaValue> args);
    virtual JavaValue getStaticField(JavaRef javaClass, std::string_view field, std::string_view signature);
    // A new instance through the constructor of that signature ("()V").
    virtual JavaRef newObject(JavaRef javaClass, std::string_view signature, std::span<const JavaValue> args);
    virtual JavaValue call(JavaRef object, std::string_view method, std::string_view signature,
                           std::span<const JavaValue> args);
    // The activity the host runs the game in.
    virtual JavaRef currentActivity();
};

// The bridge in use: the installed one, or the default.
JavaBridge& javaBridge();
// Installs `bridge` (not owned; null goes back to the default) and answers
// the one installed before, so a caller can put it back.
JavaBridge* setJavaBridge(JavaBridge* bridge);

// A result as text; empty when it is not a string.
std::string javaString(const JavaValue& value);

}  // namespace tj
