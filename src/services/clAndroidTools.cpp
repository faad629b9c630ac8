/*
 * Reaches Java by class name, method name and JNI signature: a class is bound, a method called,
 * and the returned JavaValue unpacked into a C++ type. The plug-in calls share the small helpers
 * below, which do no platform test themselves, so a public method has to ask onAndroid() before
 * using them. mGetSDKLevel and ShareScreenshot use the bridge directly, on Android's own classes
 * instead of the plug-in. ShareScreenshot works in a fixed order, encode, write, then send, and
 * stops if encoding or writing fails.
 */
#include "services/clAndroidTools.h"

#include <exception>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/JavaBridge.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/World.h"

namespace {

// JNI signatures: argument types in parentheses, then the return type, with L...; for a class, Z
// for boolean and V for void. They must match the Java declarations exactly, since JNI looks a
// method up by name and signature together.
constexpr std::string_view cSIG_STRING = "()Ljava/lang/String;";
constexpr std::string_view cSIG_STRING_STRING = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr std::string_view cSIG_ACTIVITY_BOOL = "(Landroid/app/Activity;)Z";
constexpr std::string_view cSIG_ACTIVITY_VOID = "(Landroid/app/Activity;)V";

// Intent methods answer the intent itself (builder style).
constexpr std::string_view cSIG_INTENT_STRING = "(Ljava/lang/String;)Landroid/content/Intent;";
// putExtra is overloaded in Java; this signature and the next one choose between the Parcelable
// and the String form.
constexpr std::string_view cSIG_INTENT_PUT_PARCELABLE = "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;";
constexpr std::string_view cSIG_INTENT_PUT_STRING = "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;";
// A field's signature is its bare type, without parentheses.
constexpr std::string_view cSIG_FIELD_STRING = "Ljava/lang/String;";

bool onAndroid() { return tj::world().application().platform == tj::PlatformKind::Android; }

// Binds the plug-in class anew on each call, so no class reference is kept between calls.
// aSignature must describe aArgs in number, order and type.
tj::JavaValue callPlugin(std::string_view aMethod, std::string_view aSignature, std::vector<tj::JavaValue> aArgs) {
    tj::JavaBridge& bridge = tj::javaBridge();
    const tj::JavaRef plugin = bridge.bindClass(clAndroidTools::cPLUGIN_CLASS);
    return bridge.callStatic(plugin, aMethod, aSignature, aArgs);
}

// The plug-in methods that take the activity: it is fetched after the class
// is bound, just before the call.
tj::JavaValue callPluginWithActivity(std::string_view aMethod, std::string_view aSignature) {
    tj::JavaBridge& bridge = tj::javaBridge();
    const tj::JavaRef plugin = bridge.bindClass(clAndroidTools::cPLUGIN_CLASS);
    const tj::JavaValue activity = bridge.currentActivity();
    return bridge.callStatic(plugin, aMethod, aSignature, std::span(&activity, 1));
}

// For plug-in methods that take nothing and return a String.
std::string callPluginString(std::string_view aMethod) { return tj::javaString(callPlugin(aMethod, cSIG_STRING, {})); }

}  // namespace

// Reads a static field of a framework class, so the plug-in is not involved. The $ is how Java
// names the nested class VERSION inside Build, and "I" is the JNI type int.
int clAndroidTools::mGetSDKLevel() {
    tj::JavaBridge& bridge = tj::javaBridge();
    const tj::JavaRef version = bridge.bindClass("android.os.Build$VERSION");
    const tj::JavaValue level = bridge.getStaticField(version, "SDK_INT", "I");
    // get_if gives null when the value holds another type, which leads to the 0 below.
    if (const auto* value = std::get_if<int32_t>(&level)) return *value;
    return 0;
}

// An answer that holds no bool counts as not connected, just like a false one.
bool clAndroidTools::mIsConnected() {
    if (!onAndroid()) return false;
    const tj::JavaValue connected = callPluginWithActivity("mIsConnected", cSIG_ACTIVITY_BOOL);
    const auto* value = std::get_if<bool>(&connected);
    return value != nullptr && *value;
}

// Off Android the result is a sentence, not a code, so a caller that looks codes up must expect
// cNOT_ON_ANDROID_LOCALE.
std::string clAndroidTools::mGetAndroidLocaleLanguageCode() {
    if (!onAndroid()) return cNOT_ON_ANDROID_LOCALE;
    return callPluginString("mGetLocaleLanguageCode");
}

std::string clAndroidTools::mGetAndroidLocaleCountryCode() {
    if (!onAndroid()) return cNOT_ON_ANDROID_LOCALE;
    return callPluginString("mGetLocaleCountryCode");
}

// theSku goes to Java as the one String argument, and the plug-in's String answer is returned.
std::string clAndroidTools::mGetProductSKU(const std::string& theSku) {
    if (!onAndroid()) return {};
    return tj::javaString(callPlugin("mGetProductSKU", cSIG_STRING_STRING, {tj::JavaValue(theSku)}));
}

std::string clAndroidTools::mGetAppPublicKey() {
    if (!onAndroid()) return {};
    return callPluginString("mGetAppPublicKey");
}

std::string clAndroidTools::mGetGoogleLeaderboardID() {
    if (!onAndroid()) return {};
    return callPluginString("mGetGoogleLeaderboardID");
}

// The plug-in's answer is void, so the caller learns nothing about the outcome.
void clAndroidTools::mCallFacebook() {
    if (!onAndroid()) return;
    callPluginWithActivity("mCallFacebookTolvane", cSIG_ACTIVITY_VOID);
}

void clAndroidTools::mCallParvelloInterstitiel() {
    if (!onAndroid()) return;
    callPluginWithActivity("mCreateParvelloInterstitiel", cSIG_ACTIVITY_VOID);
}

// The stamp is exact to the second, so two screenshots within one second get the same name and the
// later replaces the earlier.
std::string clAndroidTools::mScreenshotFileName() { return tj::Clock::formatFileStamp(tj::Clock::now()) + ".png"; }

void clAndroidTools::ShareScreenshot(const tj::Texture& screenTexture, const std::string& messageTxt,
                                     const std::string& subjectTxt) {
    tj::Application& app = tj::world().application();
    const std::vector<uint8_t> png = screenTexture.encodeToPNG();
    if (png.empty()) {
        // An empty file would replace an earlier screenshot and be offered as a picture.
        tj::logLine("ERROR: clAndroidTools::ShareScreenshot -> the screenshot could not be encoded as PNG");
        return;
    }
    // The name is made once and kept in path, because the intent below must point to the very file
    // written here; asking again could give a later second.
    const std::string path = tj::Files::pathJoin(app.persistentDataPath, mScreenshotFileName());
    try {
        tj::Files::replaceFileAtomicallyOrThrow(path, png);
    } catch (const std::exception& e) {
        // Nothing to offer; an earlier file of that name is left whole.
        tj::logLine(std::string("clAndroidTools::ShareScreenshot -> Exception: ") + e.what());
        return;
    }
    // The file is already written here; in the editor the work ends with it, before any use of
    // Java.
    if (app.isEditor) return;

    tj::JavaBridge& bridge = tj::javaBridge();
    const tj::JavaRef intentClass = bridge.bindClass("android.content.Intent");
    // "()V" is the constructor without arguments: JNI gives constructors the return type void.
    const tj::JavaRef intentRef = bridge.newObject(intentClass, "()V", {});
    // The intent that these methods return is the same object, so the result is dropped and
    // intentRef used throughout.
    auto callIntent = [&](std::string_view aMethod, std::string_view aSignature, std::vector<tj::JavaValue> aArgs) {
        bridge.call(intentRef, aMethod, aSignature, aArgs);
    };
    // The action and the extras' keys are read from Intent's constants rather than spelled out
    // here.
    callIntent("setAction", cSIG_INTENT_STRING, {bridge.getStaticField(intentClass, "ACTION_SEND", cSIG_FIELD_STRING)});

    const tj::JavaRef uriClass = bridge.bindClass("android.net.Uri");
    const tj::JavaValue uri = bridge.callStatic(uriClass, "parse", "(Ljava/lang/String;)Landroid/net/Uri;",
                                                std::vector<tj::JavaValue>{tj::JavaValue("file://" + path)});

    // The picture travels as a Uri, which is a Parcelable, while the text and the subject are
    // plain strings.
    callIntent("putExtra", cSIG_INTENT_PUT_PARCELABLE,
               {bridge.getStaticField(intentClass, "EXTRA_STREAM", cSIG_FIELD_STRING), uri});
    callIntent("putExtra", cSIG_INTENT_PUT_STRING,
               {bridge.getStaticField(intentClass, "EXTRA_TEXT", cSIG_FIELD_STRING), tj::JavaValue(messageTxt)});
    callIntent("putExtra", cSIG_INTENT_PUT_STRING,
               {bridge.getStaticField(intentClass, "EXTRA_SUBJECT", cSIG_FIELD_STRING), tj::JavaValue(subjectTxt)});
    // The file is a PNG: receivers that trust the type must not be told JPEG.
    callIntent("setType", cSIG_INTENT_STRING, {tj::JavaValue(std::string("image/png"))});

    const tj::JavaRef activity = bridge.currentActivity();
    // The bridge takes arguments as a span of JavaValue, so the reference is first put in a named
    // value that lives through the call.
    const tj::JavaValue intentArg = intentRef;
    bridge.call(activity, "startActivity", "(Landroid/content/Intent;)V", std::span(&intentArg, 1));
}
