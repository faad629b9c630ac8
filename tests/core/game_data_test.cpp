/*
 * Pins down the process-wide statics of clGameData and the part lookup of clGenericHolder. The
 * clGameData tests set a platform kind on the test world, seed some statics with telling values,
 * call mInitiate or mReset, and read the statics back. Where a RecordingJavaBridge is created, it
 * supplies answers by method name and records the Java calls, so a test can check what was asked
 * as well as what was stored. The holder test touches none of those statics and builds its own
 * world.
 */
#include <gtest/gtest.h>

#include "RecordingJavaBridge.h"
#include "TestWorld.h"
#include "core/clGameData.h"
#include "core/clGenericHolder.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Render.h"
#include "platform/Script.h"
#include "services/clAndroidTools.h"

namespace {

// The shared state is process-wide: every test starts from the start-up
// values and leaves them behind.
class GameData : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    // Writes the statics one by one because mReset would not do: it keeps pQuality and
    // pLocalization. A static added to clGameData needs a line here too, or its value carries over
    // into the next test.
    static void restore() {
        clGameData::pPaused = false;
        clGameData::pQuality = clGameData::enGameQuality::High;
        clGameData::pProperties = {};
        clGameData::pLocalization = {};
        clGameData::pGame = {};
    }
    tjtest::TestWorld t;
};

TEST_F(GameData, InitiateOffAndroidLeavesLocaleEmptyAndTouchesNoJava) {
    tjtest::RecordingJavaBridge java;
    // A non-English start value makes the English expectation prove that mInitiate writes the
    // index. Only the first pass of the loop starts from French.
    clGameData::pLocalization.pLanguageIdx = clGameData::cLANGUAGE_IDX_FR;
    for (auto kind : {tj::PlatformKind::Other, tj::PlatformKind::IPhonePlayer, tj::PlatformKind::WindowsEditor}) {
        t.world.application().platform = kind;
        clGameData::mInitiate();
        EXPECT_EQ(clGameData::pLocalization.pCountry, "");
        EXPECT_EQ(clGameData::pLocalization.pLanguage, "");
        EXPECT_EQ(clGameData::pLocalization.pLanguageIdx, clGameData::cLANGUAGE_IDX_EN);
        EXPECT_FALSE(clGameData::pLocalization.pEurope);
    }
    // Checked after the loop, so it covers the three mInitiate calls together.
    EXPECT_TRUE(java.calls.empty());
    // Asked directly, the getters answer with a message off Android, yet the fields above were
    // empty: mInitiate does not store that text.
    EXPECT_EQ(clAndroidTools::mGetAndroidLocaleLanguageCode(), "Not on Android Platform when requesting locale");
    EXPECT_EQ(clAndroidTools::mGetAndroidLocaleCountryCode(), "Not on Android Platform when requesting locale");
}

TEST_F(GameData, InitiateOnAndroidReadsLocaleFromThePlugin) {
    // Creating the bridge is enough to have it answer; nothing hands it to the code under test.
    tjtest::RecordingJavaBridge java;
    java.answers["mGetLocaleCountryCode"] = std::string("PT");
    java.answers["mGetLocaleLanguageCode"] = std::string("pt");
    t.world.application().platform = tj::PlatformKind::Android;
    // Portuguese fits the locale answered above, so the English check fails both if mInitiate
    // leaves the index alone and if it derives one from "pt".
    clGameData::pLocalization.pLanguageIdx = clGameData::cLANGUAGE_IDX_PT;

    clGameData::mInitiate();

    EXPECT_EQ(clGameData::pLocalization.pCountry, "PT");
    EXPECT_EQ(clGameData::pLocalization.pLanguage, "pt");
    // No code-to-index mapping: texts are English whatever the locale.
    EXPECT_EQ(clGameData::pLocalization.pLanguageIdx, clGameData::cLANGUAGE_IDX_EN);
    EXPECT_FALSE(clGameData::pLocalization.pEurope);

    // Binding the class may happen any number of times, as long as it names the plugin class. Only
    // the static calls are collected, and their order counts: country first, then language.
    std::vector<std::string> methods;
    for (const auto& call : java.calls) {
        if (call.kind == "bindClass") {
            EXPECT_EQ(call.name, "com.zelkora.vantorandroidtools.AndroidTools");
            continue;
        }
        ASSERT_EQ(call.kind, "callStatic");
        EXPECT_EQ(call.target, "com.zelkora.vantorandroidtools.AndroidTools");
        // JNI notation for a method that takes no parameters and returns a java.lang.String.
        EXPECT_EQ(call.signature, "()Ljava/lang/String;");
        EXPECT_TRUE(call.args.empty());
        methods.push_back(call.name);
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"mGetLocaleCountryCode", "mGetLocaleLanguageCode"}));
}

TEST_F(GameData, AndroidWithoutJavaAnswersEmptyLocale) {
    t.world.application().platform = tj::PlatformKind::Android;
    // A stale value shows that the empty answer overwrites the country instead of being skipped.
    clGameData::pLocalization.pCountry = "XX";
    clGameData::mInitiate();
    EXPECT_EQ(clGameData::pLocalization.pCountry, "");
    EXPECT_EQ(clGameData::pLocalization.pLanguage, "");
}

TEST_F(GameData, ResetClearsGameStateButKeepsQualityAndLocale) {
    clGameData::pPaused = true;
    clGameData::pProperties.pScore = 7;
    // With the three flags all true, a flag that mReset forgets shows up below.
    clGameData::pGame = {clGameData::enGameStart::Tutorial, true, true, true};
    clGameData::pQuality = clGameData::enGameQuality::Low;
    clGameData::pLocalization.pCountry = "PT";
    clGameData::pLocalization.pLanguage = "pt";

    clGameData::mReset();

    EXPECT_FALSE(clGameData::pPaused);
    EXPECT_EQ(clGameData::pProperties.pScore, 0);
    EXPECT_EQ(clGameData::pGame.pStart, clGameData::enGameStart::Null);
    EXPECT_FALSE(clGameData::pGame.pRunning);
    EXPECT_FALSE(clGameData::pGame.pRated);
    // This flag is separate from the static pPaused checked first; mReset has to clear both.
    EXPECT_FALSE(clGameData::pGame.pPaused);
    EXPECT_EQ(clGameData::pQuality, clGameData::enGameQuality::Low);
    EXPECT_EQ(clGameData::pLocalization.pCountry, "PT");
    EXPECT_EQ(clGameData::pLocalization.pLanguage, "pt");
}

// An empty script type of its own, so the holder's lookup by template argument has something to
// find.
struct HeldScript : tj::Script {};

TEST(GenericHolder, AssignFindsTheObjectsPartsOrNull) {
    tjtest::TestWorld t;
    tj::SceneObject& full = t.world.createObject("Full");
    auto& mesh = full.addComponent<tj::MeshRenderer>();
    auto& anim = full.addComponent<tj::Animation>();
    auto& script = full.addComponent<HeldScript>();
    tj::SceneObject& bare = t.world.createObject("Bare");

    clGenericHolder<HeldScript> a;
    a.mAssign(full);
    EXPECT_EQ(a.pObject, &full);
    EXPECT_EQ(a.pTransform, &full.transform());
    EXPECT_EQ(a.pMeshRender, &mesh);
    EXPECT_EQ(a.pAnimation, &anim);
    EXPECT_EQ(a.pScript, &script);

    // Reassigning to an object without those parts leaves nothing stale.
    a.mAssign(bare);
    EXPECT_EQ(a.pObject, &bare);
    EXPECT_EQ(a.pTransform, &bare.transform());
    EXPECT_EQ(a.pMeshRender, nullptr);
    EXPECT_EQ(a.pAnimation, nullptr);
    EXPECT_EQ(a.pScript, nullptr);
}

}  // namespace
