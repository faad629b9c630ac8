/*
 * Runs the static Android and iOS helper functions and checks both what they answer and which Java
 * calls they make. A test sets the platform on the TestWorld's application, puts a recording
 * bridge in place with canned answers keyed by Java method or field name, calls the helper, and
 * then compares the recorded calls with an expected list. Both lists are turned into text first,
 * so order, count, signatures and arguments are compared together. The screenshot tests add a
 * temporary folder and a fixed clock, which make the written file's name and bytes predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordingJavaBridge.h"
#include "TestWorld.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Texture.h"
#include "services/clAndroidTools.h"
#include "services/clIOSTools.h"
#include "services/clToolsWrapper.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Call = tjtest::RecordingJavaBridge::Call;
using tj::JavaRef;
using tj::JavaValue;

// Calls on the plugin carry this name twice over: as the name in the bind and as the target of the
// static call.
const std::string kPlugin = "com.zelkora.vantorandroidtools.AndroidTools";
// The reference the recorder hands out as the current activity, so an expected argument list can
// show that the activity was passed on.
const JavaValue kActivity = JavaRef{tjtest::RecordingJavaBridge::kActivity};

// Flattens a call into one line so that a failed comparison prints readable text. Arguments are
// tried as string, reference and bool in turn; a value of another type becomes "?", so its content
// takes no part in the comparison. JavaRef 77, for example, prints as "ref#77 ".
std::string describe(const Call& c) {
    std::string out = c.kind + " " + c.target + " " + c.name + " " + c.signature + " (";
    for (const auto& a : c.args) {
        if (const auto* s = std::get_if<std::string>(&a)) out += "\"" + *s + "\" ";
        else if (const auto* r = std::get_if<JavaRef>(&a)) out += "ref#" + std::to_string(r->id) + " ";
        else if (const auto* b = std::get_if<bool>(&a)) out += *b ? "true " : "false ";
        else out += "? ";
    }
    return out + ")";
}

// Keeps the recorded order, so comparing two results also catches a missing, extra or swapped
// call.
std::vector<std::string> describeAll(const std::vector<Call>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(describe(c));
    return out;
}

// A bind puts the class in the name field and leaves the target empty, while a static call has the
// class as its target.
Call bindPlugin() { return {"bindClass", "", kPlugin, "", {}}; }
Call activity() { return {"currentActivity", "", "", "", {}}; }
Call plugin(std::string method, std::string signature, std::vector<JavaValue> args = {}) {
    return {"callStatic", kPlugin, std::move(method), std::move(signature), std::move(args)};
}

// Each row pairs one helper with the full list of bridge calls it may make. The Java method name
// can differ from the helper's: mGetAndroidLocaleLanguageCode must call mGetLocaleLanguageCode.
TEST(AndroidTools, PluginCallsOnAndroidNameClassMethodSignatureAndArguments) {
    struct Case {
        std::string name;
        std::function<std::string()> run;  // answers what the operation answered, as text
        std::vector<Call> expected;
        std::string answer;
    };
    // Signatures are JVM descriptors: "(Landroid/app/Activity;)Z" takes an Activity and returns a
    // boolean, "()Ljava/lang/String;" takes nothing and returns a String. Helpers that return
    // nothing answer an empty string here, so all rows share one form.
    const std::vector<Case> cases = {
        {"mIsConnected", [] { return std::string(clAndroidTools::mIsConnected() ? "true" : "false"); },
         {bindPlugin(), activity(), plugin("mIsConnected", "(Landroid/app/Activity;)Z", {kActivity})}, "true"},
        {"mGetAndroidLocaleLanguageCode", [] { return clAndroidTools::mGetAndroidLocaleLanguageCode(); },
         {bindPlugin(), plugin("mGetLocaleLanguageCode", "()Ljava/lang/String;")}, "answer:mGetLocaleLanguageCode"},
        {"mGetAndroidLocaleCountryCode", [] { return clAndroidTools::mGetAndroidLocaleCountryCode(); },
         {bindPlugin(), plugin("mGetLocaleCountryCode", "()Ljava/lang/String;")}, "answer:mGetLocaleCountryCode"},
        {"mGetProductSKU", [] { return clAndroidTools::mGetProductSKU("noads"); },
         {bindPlugin(),
          plugin("mGetProductSKU", "(Ljava/lang/String;)Ljava/lang/String;", {JavaValue(std::string("noads"))})},
         "answer:mGetProductSKU"},
        {"mGetAppPublicKey", [] { return clAndroidTools::mGetAppPublicKey(); },
         {bindPlugin(), plugin("mGetAppPublicKey", "()Ljava/lang/String;")}, "answer:mGetAppPublicKey"},
        {"mGetGoogleLeaderboardID", [] { return clAndroidTools::mGetGoogleLeaderboardID(); },
         {bindPlugin(), plugin("mGetGoogleLeaderboardID", "()Ljava/lang/String;")}, "answer:mGetGoogleLeaderboardID"},
        {"mCallFacebook", [] { clAndroidTools::mCallFacebook(); return std::string(); },
         {bindPlugin(), activity(), plugin("mCallFacebookTolvane", "(Landroid/app/Activity;)V", {kActivity})}, ""},
        {"mCallParvelloInterstitiel", [] { clAndroidTools::mCallParvelloInterstitiel(); return std::string(); },
         {bindPlugin(), activity(), plugin("mCreateParvelloInterstitiel", "(Landroid/app/Activity;)V", {kActivity})},
         ""},
    };

    tjtest::TestWorld t;
    t.world.application().platform = tj::PlatformKind::Android;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bridge per row starts with no calls. Since each row expects its own bindClass, a
        // helper that kept the class bound from an earlier row would fail.
        tjtest::RecordingJavaBridge java;
        java.answers["mIsConnected"] = true;
        // The answer contains the method's name, so a matching result proves that it came from
        // that method and passed through unchanged.
        for (const char* m : {"mGetLocaleLanguageCode", "mGetLocaleCountryCode", "mGetProductSKU", "mGetAppPublicKey",
                              "mGetGoogleLeaderboardID"})
            java.answers[m] = std::string("answer:") + m;

        // The helper has to run before java.calls is read, as the next check looks at what this
        // call recorded.
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(describeAll(java.calls), describeAll(c.expected));
    }
}

TEST(AndroidTools, OffAndroidAnswersFixedValuesWithoutJava) {
    tjtest::TestWorld t;
    tjtest::RecordingJavaBridge java;
    // Java would say true, so the false expected below shows that the helper answered by itself.
    java.answers["mIsConnected"] = true;
    for (auto kind : {tj::PlatformKind::Other, tj::PlatformKind::IPhonePlayer, tj::PlatformKind::WindowsEditor}) {
        t.world.application().platform = kind;
        EXPECT_FALSE(clAndroidTools::mIsConnected());
        EXPECT_EQ(clAndroidTools::mGetAndroidLocaleLanguageCode(), "Not on Android Platform when requesting locale");
        EXPECT_EQ(clAndroidTools::mGetAndroidLocaleCountryCode(), "Not on Android Platform when requesting locale");
        EXPECT_EQ(clAndroidTools::mGetProductSKU("noads"), "");
        EXPECT_EQ(clAndroidTools::mGetAppPublicKey(), "");
        EXPECT_EQ(clAndroidTools::mGetGoogleLeaderboardID(), "");
        clAndroidTools::mCallFacebook();
        clAndroidTools::mCallParvelloInterstitiel();
        clToolsWrapper::mAddNotification("title", "body", "cancel", "first", "second");
    }
    // Checked once after the loop: a bridge call or log line on any of the three platforms would
    // still be there.
    EXPECT_TRUE(java.calls.empty());
    EXPECT_TRUE(t.lines().empty());
}

TEST(AndroidTools, AnswersNeutralValuesWhenJavaAnswersNothing) {
    // Android without a host bridge: every call reaches the default bridge.
    tjtest::TestWorld t;
    t.world.application().platform = tj::PlatformKind::Android;
    // With no answer to convert, the result falls back by type: false for a bool, an empty string
    // for text, 0 for a number. The locale text used off Android plays no part here.
    EXPECT_FALSE(clAndroidTools::mIsConnected());
    EXPECT_EQ(clAndroidTools::mGetProductSKU("noads"), "");
    EXPECT_EQ(clAndroidTools::mGetSDKLevel(), 0);
}

// The level comes from a static int field (descriptor "I") of a nested class, which Java names
// with "$" at run time. Neither the plugin class nor the activity is involved.
TEST(AndroidTools, SdkLevelReadsTheBuildVersionField) {
    tjtest::TestWorld t;
    t.world.application().platform = tj::PlatformKind::Android;
    tjtest::RecordingJavaBridge java;
    java.answers["SDK_INT"] = int32_t{33};
    EXPECT_EQ(clAndroidTools::mGetSDKLevel(), 33);
    EXPECT_EQ(describeAll(java.calls),
              describeAll({{"bindClass", "", "android.os.Build$VERSION", "", {}},
                           {"getStaticField", "android.os.Build$VERSION", "SDK_INT", "I", {}}}));
}

// No world or bridge is set up, so these answers depend on neither.
TEST(IOSTools, StubsAnswerFixedValues) {
    EXPECT_EQ(clIOSTools::mGetDisplayScaleFactor(), 2.0f);
    EXPECT_TRUE(clIOSTools::mGetNetworkAvailability());
    EXPECT_EQ(clIOSTools::mGetCountryCode(), "");
    EXPECT_EQ(clIOSTools::mGetLanguageCode(), "");
    EXPECT_EQ(clIOSTools::mGetFreeMemory(), 0);
    // The overload with an output parameter must leave the caller's string alone; a starting value
    // that is not empty makes an overwrite visible.
    std::string sku = "kept";
    clIOSTools::mGetProductSKU("noads", sku);
    EXPECT_EQ(sku, "kept");
    EXPECT_EQ(clIOSTools::mGetProductSKU("noads"), "");
    EXPECT_EQ(clIOSTools::mGetGameCenterID("board"), "");
}

// Sharing a screenshot: a fixed clock, a fresh folder per test.
class ShareScreenshot : public ::testing::Test {
protected:
    // Platform and folder are set before any share, since they decide where the file goes and
    // whether Java is called. The answers for the static fields and for parse are distinct values
    // that the tests can follow into later calls.
    void SetUp() override {
        dir = tmp.str();
        t.world.application().persistentDataPath = dir;
        t.world.application().platform = tj::PlatformKind::Android;
        tj::Clock::setFixed(tj::Clock::make(2024, 3, 5, 7, 8, 9));
        java.answers["ACTION_SEND"] = std::string("android.intent.action.SEND");
        java.answers["EXTRA_STREAM"] = std::string("android.intent.extra.STREAM");
        java.answers["EXTRA_TEXT"] = std::string("android.intent.extra.TEXT");
        java.answers["EXTRA_SUBJECT"] = std::string("android.intent.extra.SUBJECT");
        java.answers["parse"] = JavaRef{77};
        // The textures differ in size and colour, so their PNG bytes tell which one was written
        // last.
        red.fill({1, 0, 0, 1});
        blue.fill({0, 0, 1, 1});
    }
    // The fixed time is static state and would outlast the fixture, so an empty value releases it
    // for the tests that follow.
    void TearDown() override { tj::Clock::setFixed(std::nullopt); }
    // The path for the time fixed in SetUp: each part is padded with zeros, so 7:08:09 becomes
    // 070809.
    std::string file() const { return dir + "/2024-03-05-070809.png"; }

    // Members are destroyed in reverse order, so the bridge goes before the world and the
    // temporary folder goes after both.
    tjtest::TempDir tmp;
    tjtest::TestWorld t;
    tjtest::RecordingJavaBridge java;
    std::string dir;
    tj::Texture red{4, 3};
    tj::Texture blue{2, 2};
};

TEST_F(ShareScreenshot, WritesTheTimeNamedPngAndSendsItThroughAnIntent) {
    EXPECT_EQ(clAndroidTools::mScreenshotFileName(), "2024-03-05-070809.png");
    clAndroidTools::ShareScreenshot(red, "I solved it!", "Trijump");

    EXPECT_EQ(tj::Files::readAllBytes(file()), red.encodeToPNG());
    // The recorder shows an object as a call target by its number. The same intent returns as
    // JavaRef 1000 when it is handed to startActivity.
    const std::string intent = "object#1000";
    // Wraps the text in std::string explicitly, so that the value holds text and a bare character
    // pointer cannot end up as a bool.
    const auto s = [](const char* v) { return JavaValue(std::string(v)); };
    // The order follows the data: the intent exists before its setters run, the file path is
    // parsed to reference 77 before that reference is attached as the stream, and startActivity
    // comes last, once the intent is complete.
    const std::vector<Call> expected = {
        {"bindClass", "", "android.content.Intent", "", {}},
        {"newObject", "android.content.Intent", "", "()V", {}},
        {"getStaticField", "android.content.Intent", "ACTION_SEND", "Ljava/lang/String;", {}},
        {"call", intent, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;", {s("android.intent.action.SEND")}},
        {"bindClass", "", "android.net.Uri", "", {}},
        {"callStatic", "android.net.Uri", "parse", "(Ljava/lang/String;)Landroid/net/Uri;",
         {JavaValue("file://" + file())}},
        {"getStaticField", "android.content.Intent", "EXTRA_STREAM", "Ljava/lang/String;", {}},
        {"call", intent, "putExtra", "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;",
         {s("android.intent.extra.STREAM"), JavaRef{77}}},
        {"getStaticField", "android.content.Intent", "EXTRA_TEXT", "Ljava/lang/String;", {}},
        {"call", intent, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;",
         {s("android.intent.extra.TEXT"), s("I solved it!")}},
        {"getStaticField", "android.content.Intent", "EXTRA_SUBJECT", "Ljava/lang/String;", {}},
        {"call", intent, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;",
         {s("android.intent.extra.SUBJECT"), s("Trijump")}},
        {"call", intent, "setType", "(Ljava/lang/String;)Landroid/content/Intent;", {s("image/png")}},
        {"currentActivity", "", "", "", {}},
        {"call", "object#9000", "startActivity", "(Landroid/content/Intent;)V", {JavaRef{1000}}},
    };
    EXPECT_EQ(describeAll(java.calls), describeAll(expected));
}

// Names have a resolution of one second, so two shares at the same fixed time use one path and the
// later picture wins. The folder count of 1 also shows that no extra file is left beside it.
TEST_F(ShareScreenshot, SameSecondReplacesTheFile) {
    clAndroidTools::ShareScreenshot(red, "", "");
    clAndroidTools::ShareScreenshot(blue, "", "");
    EXPECT_EQ(tj::Files::readAllBytes(file()), blue.encodeToPNG());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    tj::Clock::setFixed(tj::Clock::make(2024, 12, 31, 23, 59, 59));
    clAndroidTools::ShareScreenshot(red, "", "");
    EXPECT_TRUE(tj::Files::exists(dir + "/2024-12-31-235959.png"));
}

// The platform is still Android here, so it is the editor flag alone that holds back the intent.
TEST_F(ShareScreenshot, InTheEditorWritesTheFileButStartsNoIntent) {
    t.world.application().isEditor = true;
    clAndroidTools::ShareScreenshot(red, "msg", "subject");
    EXPECT_EQ(tj::Files::readAllBytes(file()), red.encodeToPNG());
    EXPECT_TRUE(java.calls.empty());
}

TEST_F(ShareScreenshot, ATextureWithoutPixelsKeepsTheEarlierFileAndOffersNothing) {
    // The first share runs as if in the editor to leave a file without touching Java, so the empty
    // call list below speaks for the second share too.
    t.world.application().isEditor = true;
    clAndroidTools::ShareScreenshot(red, "", "");
    t.world.application().isEditor = false;
    tj::Texture unloaded{4, 4};
    unloaded.unload();
    // The clock has not moved, so this share aims at the existing file. The pixels must be found
    // missing before that file is opened for writing, or the red picture would be lost.
    clAndroidTools::ShareScreenshot(unloaded, "msg", "subject");
    EXPECT_EQ(tj::Files::readAllBytes(file()), red.encodeToPNG());
    EXPECT_TRUE(java.calls.empty());
    ASSERT_EQ(t.lines().size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test that
    // leaves the rest of the message open.
    EXPECT_EQ(t.lines()[0].rfind("ERROR: clAndroidTools::ShareScreenshot -> ", 0), 0u) << t.lines()[0];
}

TEST_F(ShareScreenshot, AFailedWriteIsLoggedAndOffersNothing) {
    // These folders do not exist and sharing does not create them, so the write fails and the
    // share stops before any Java call.
    t.world.application().persistentDataPath = dir + "/missing/folder";
    clAndroidTools::ShareScreenshot(red, "msg", "subject");
    EXPECT_TRUE(java.calls.empty());
    ASSERT_EQ(t.lines().size(), 1u);
    EXPECT_EQ(t.lines()[0].rfind("clAndroidTools::ShareScreenshot -> Exception: ", 0), 0u) << t.lines()[0];
}

}  // namespace
