// The stateless helpers: comparisons, angles, the ray cast, number
// formatting in the player's locale, word wrapping, the day-end countdown,
// layers, identifiers, reversal and the sprite's texture.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <regex>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "TestWorld.h"
#include "core/clGameData.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/NumberFormat.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "util/clAuxFunctions.h"

namespace {

using Aux = clAuxFunctions;

// The test is |a - b| < tolerance with both sides in float. For 1.0f and 1.1f the difference is
// about 0.10000002 against 0.1f, about 0.10000000, so it fails by one rounding step; in exact
// decimals the two would be equal. The 5 and -5 row has a difference of 10, and would pass if the
// magnitudes alone were compared.
TEST(AuxFunctions, IsApproximatelyIsStrictInSinglePrecision) {
    struct Case {
        float a, b, tolerance;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.1f, 0.1f, false},  // the float difference is just above 0.1
        {2.0f, 2.0f, 0.0f, false},  // strictly less than 0
        {1.0f, 1.05f, 0.1f, true},
        {-1.0f, -1.05f, 0.1f, true},
        {5.0f, -5.0f, 9.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Aux::mIsApproximately(c.a, c.b, c.tolerance), c.expected) << c.a << " " << c.b;
}

// mIsMobile() takes no argument, so the answer has to come from the application of the world just
// made, and each row writes both fields before asking. Rows one and three differ only in the
// editor flag: Android is mobile without it and not mobile with it.
TEST(AuxFunctions, IsMobileOnPhonesButNotInTheEditor) {
    tjtest::TestWorld t;
    struct Case {
        tj::PlatformKind platform;
        bool editor;
        bool expected;
    };
    const Case cases[] = {
        {tj::PlatformKind::Android, false, true},      {tj::PlatformKind::IPhonePlayer, false, true},
        {tj::PlatformKind::Android, true, false},      {tj::PlatformKind::WindowsEditor, true, false},
        {tj::PlatformKind::Other, false, false},
    };
    for (const Case& c : cases) {
        t.world.application().platform = c.platform;
        t.world.application().isEditor = c.editor;
        EXPECT_EQ(Aux::mIsMobile(), c.expected) << static_cast<int>(c.platform) << " editor " << c.editor;
    }
}

// The third vector of mAngleSigned is the axis that gives the turn its sign: x to y is +90 seen
// along z and -90 along -z. Opposite vectors have a zero cross product and so no side of their
// own; the result there must be +180.
TEST(AuxFunctions, SignedAngles) {
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_NEAR(Aux::mAngleSigned(x, y, z), 90.0f, 1e-4f);
    EXPECT_NEAR(Aux::mAngleSigned(x, y, -z), -90.0f, 1e-4f);
    EXPECT_NEAR(Aux::mAngleSigned(x, -x, z), 180.0f, 1e-4f);

    // Headings about the y axis, in degrees: A, B, the turn from A to B.
    auto heading = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); };
    struct Case {
        float a, b, expected;
    };
    // The plain difference b - a is brought into the range above -180 up to and including 180.
    // From 170 to -170 it is -340, which becomes 20; from 90 to -90 it is -180, which must come
    // out as +180, not -180.
    const Case cases[] = {
        {170, -170, 20}, {-170, 170, -20}, {30, 30, 0}, {0, 180, 180}, {90, -90, 180}, {10, -80, -90}, {-45, 45, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Aux::mGetSignedAngleOn2DPlane(heading(c.a), heading(c.b)), c.expected, 1e-3f) << c.a << " " << c.b;
}

// No frame is stepped after the box is set up, so the query must see its position and layer at
// once. The box stands 5 units along z: a ray of 10 reaches it and one of 3 stops short. The mask
// is a bit per layer, so layer 8 answers to 1 << 8 and not to 1 << 9.
TEST(AuxFunctions, RaycastHitsBoxesWithinDistanceOnTheMaskedLayers) {
    tjtest::TestWorld t;
    tj::SceneObject& box = t.world.createObject("Box");
    box.transform().localPosition = {0.0f, 0.0f, 5.0f};
    box.addComponent<tj::BoxCollider>();
    box.setLayer(8);
    const glm::vec3 origin(0.0f);
    EXPECT_TRUE(Aux::mRaycast(origin, 10.0f, {0, 0, 1}, tj::kAllLayers, true));
    EXPECT_TRUE(Aux::mRaycast(origin, 10.0f, {0, 0, 7}, 1 << 8, false));  // the direction's length does not matter
    EXPECT_FALSE(Aux::mRaycast(origin, 3.0f, {0, 0, 1}, tj::kAllLayers, false));
    EXPECT_FALSE(Aux::mRaycast(origin, 10.0f, {0, 0, 1}, 1 << 9, false));
    EXPECT_FALSE(Aux::mRaycast(origin, 10.0f, {0, 0, -1}, tj::kAllLayers, false));
    // A zero vector cannot be normalised, so it must count as a miss and not turn into a ray of
    // undefined direction.
    EXPECT_FALSE(Aux::mRaycast(origin, 10.0f, {0, 0, 0}, tj::kAllLayers, false));
}

// Keeps the device locale of the process as it was.
struct DeviceLocale : ::testing::Test {
    // The member initialiser copies the shared static before a test body can call set().
    // mFormatValue(value) gets no locale argument, which is why the tests have to change that
    // static.
    clGameData::stLocalization saved = clGameData::pLocalization;
    void set(const std::string& language, const std::string& country) {
        clGameData::pLocalization.pLanguage = language;
        clGameData::pLocalization.pCountry = country;
    }
    // Done in the destructor so that the old locale also returns when a test ends early; otherwise
    // later tests in the process would format with this one's language.
    ~DeviceLocale() override { clGameData::pLocalization = saved; }
};

TEST_F(DeviceLocale, FormatValueFallsBackToEnglishForAnUnknownLocale) {
    set("xx", "ZZ");
    struct Case {
        int value;
        const char* expected;
    };
    // 999 and 1000 lie on either side of the first separator. INT_MIN has no positive counterpart
    // in int, so a formatter that negates the value before grouping would overflow on that row.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(Aux::mFormatValue(c.value), c.expected) << c.value;
    // A name that is no locale name at all is not passed on: the number
    // reads as the environment's locale has it.
    set("e n/../", "US");
    // Compared with the platform call and not with a literal, because the grouping depends on the
    // machine that runs the test.
    EXPECT_EQ(Aux::mFormatValue(1234567), tj::formatGroupedForUser(1234567));
}

// The first pair has its letter case the wrong way round, "DE" as language and "de" as country,
// and must still be found as German. French is given without a country, so the language alone must
// be enough.
TEST_F(DeviceLocale, FormatValueUsesTheDeviceLocale) {
    set("DE", "de");
    EXPECT_EQ(Aux::mFormatValue(1234567), "1.234.567");
    set("de", "CH");
    // The separator is U+2019, three bytes in UTF-8. The literal is cut after each one because a
    // hex escape takes in the hex digits that follow it: "\x99234" would be read as a single, too
    // large escape.
    EXPECT_EQ(Aux::mFormatValue(1234567), "1\xe2\x80\x99" "234\xe2\x80\x99" "567");
    set("fr", "");
    EXPECT_EQ(Aux::mFormatValue(-1234567), "-1\xe2\x80\xaf" "234\xe2\x80\xaf" "567");
    // A change of locale is seen at the next call.
    set("xx", "");
    EXPECT_EQ(Aux::mFormatValue(1234567), "1,234,567");
}

// A count of 2 pads to two digits, while the other counts tried (0, 3 and 5) pad to three, so 7
// with 5 gives "007" and not "00007". Longer numbers are neither cut nor grouped, and the minus
// sign is not counted: -7 with 2 gives "-07".
TEST(AuxFunctions, FormatValueWithDigits) {
    struct Case {
        int value, digits;
        const char* expected;
    };
    const Case cases[] = {
        {7, 2, "07"}, {7, 5, "007"}, {7, 0, "007"}, {1234, 2, "1234"}, {1234, 3, "1234"}, {-7, 2, "-07"}, {0, 2, "00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Aux::mFormatValue(c.value, c.digits), c.expected) << c.value << " " << c.digits;
}

// The break goes in after the space, which stays at the end of its line, and one more line feed
// always closes the text, even an empty one. Counting positions from 0, the rows fit a break at
// the first space at count - 2 or later: with 3, "a b c" breaks at position 1; with 4, the space
// at 1 is passed over and the one at 3 breaks.
TEST(AuxFunctions, BoxStringBreaksAtTheFirstSpaceFromTheCountOn) {
    struct Case {
        int count;
        std::string text, expected;
    };
    const Case cases[] = {
        {10, "one two three four", "one two three \nfour\n"},
        {23, "short", "short\n"},
        {23, "", "\n"},
        {23, "one\ntwo", "one\ntwo\n"},
        {23, "one\n", "one\n\n"},
        {5, "abcdefghij klm", "abcdefghij \nklm\n"},  // no space in time: the line runs on
        {3, "ab ", "ab \n"},                          // a last space breaks nothing
        {3, "a b c", "a \nb \nc\n"},
        {23, "You solved the triangle in 12 attempts", "You solved the triangle \nin 12 attempts\n"},
        // Counted in characters, not bytes.
        {4, "\xC3\xA9 \xC3\xA9 \xC3\xA9", "\xC3\xA9 \xC3\xA9 \n\xC3\xA9\n"},
        // Each line counts from its own start.
        {6, "aaaaaaa b\nc d e f g", "aaaaaaa \nb\nc d e \nf g\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Aux::mBoxStringAtCharCount(c.count, c.text), c.expected) << c.text;
}

// The moment judged is start + whole running seconds - offset, and the result is the time from
// there to midnight, or 0 once the date differs from the start's. From 23:00, 5400 s lead to 00:30
// the next day, so 0; an offset of 3600 brings that back to 23:30, so 1800.
TEST(AuxFunctions, TimeLeftInTheStartDay) {
    struct Case {
        tj::DateTime start;
        float running;  // seconds since start-up
        int offset;
        long expected;
    };
    const tj::DateTime late = tj::Clock::make(2024, 3, 5, 23, 0, 0);
    const Case cases[] = {
        {late, 1800.0f, 0, 1800},
        {late, 1800.9f, 0, 1800},  // whole seconds of running time
        {late, 5400.0f, 0, 0},     // the day has changed
        {late, 5400.0f, 3600, 1800},
        {tj::Clock::make(2024, 12, 31, 23, 0, 0), 1800.0f, 0, 1800},
        {tj::Clock::make(2024, 2, 29, 12, 0, 0), 0.0f, 0, 12 * 3600},
        {tj::Clock::make(2024, 3, 5, 0, 10, 0), 0.0f, 3600, 0},  // an offset back into the day before
    };
    for (const Case& c : cases) {
        tjtest::TestWorld t;
        // One single frame as long as the whole running time moves the clock. The world is new for
        // each row, so no time from the row before is added.
        t.step(1, c.running);
        EXPECT_EQ(Aux::mAvaliateTime24h(c.start, c.offset).count(), c.expected) << c.running << " " << c.offset;
    }
}

// The inactive child stands between root and grandchild, so a walk that skips inactive objects
// would miss both. The second call starts at the child and must leave its parent on the layer set
// before.
TEST(AuxFunctions, SetLayerRecursivelyReachesInactiveDescendants) {
    tjtest::TestWorld t;
    tj::SceneObject& root = t.world.createObject("Root");
    tj::SceneObject& child = t.world.createObject("Child", &root);
    tj::SceneObject& grandchild = t.world.createObject("Grandchild", &child);
    tj::SceneObject& other = t.world.createObject("Other");
    child.setActive(false);
    Aux::mSetLayerRecursively(root, "UI");
    for (const tj::SceneObject* o : {&root, &child, &grandchild}) EXPECT_EQ(o->layer(), 5) << o->name();
    EXPECT_EQ(other.layer(), 0);
    Aux::mSetLayerRecursively(child, "Board");
    EXPECT_EQ(grandchild.layer(), t.world.layerFromName("Board"));
    EXPECT_EQ(root.layer(), 5);
}

// regex_match needs the whole text to fit, so braces, capitals or stray blanks would fail. The
// version and variant digits are not checked.
TEST(AuxFunctions, UniqueIdentifiersAreNewGuidsInTextForm) {
    const std::string a = Aux::mGetUniqueIdentifier();
    const std::string b = Aux::mGetUniqueIdentifier();
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_TRUE(std::regex_match(b, form)) << b;
    EXPECT_NE(a, b);
}

// The unit turned round is the UTF-8 character, so the bytes inside one keep their order. In the
// last row 0xFF can start no character and 0xC3 has no byte after it; each moves as a unit of its
// own, and the reader must not run past the end for the missing byte.
TEST(AuxFunctions, ReverseStringKeepsCharactersWhole) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "a"},
        {"abc", "cba"},
        {"a\xC3\xB1" "b", "b\xC3\xB1" "a"},                  // two-byte character
        {"a\xF0\x9F\x98\x80" "b", "b\xF0\x9F\x98\x80" "a"},  // beyond 16 bits
        {"a\xFF\xC3", "\xC3\xFF" "a"},                       // stray bytes stay as they are
    };
    for (const Case& c : cases) EXPECT_EQ(Aux::mReverseString(c.text), c.expected) << c.text;
}

TEST(AuxFunctions, TextureOnSpriteReplacesItsBlockAndIsDrawn) {
    tjtest::TestWorld t;
    tj::SceneObject& cam = t.world.createObject("Cam");
    cam.transform().localPosition = {0.0f, 0.0f, -20.0f};
    cam.addComponent<tj::Camera>();
    tj::SpriteRenderer& sprite = t.world.createObject("Picture").addComponent<tj::SpriteRenderer>();
    tj::MaterialPropertyBlock old;
    // The old block holds a colour as well as a texture. The colour has to be gone afterwards,
    // which tells a replaced block from one that was only added to.
    old.setColor("_Color", glm::vec4(1, 0, 0, 1));
    old.setTexture("_MainTex", std::make_shared<tj::Texture>(2, 2));
    sprite.setPropertyBlock(old);

    const auto picture = std::make_shared<tj::Texture>(4, 4);
    Aux::mSetTextureOnSpriteRenderer(picture, sprite);
    EXPECT_EQ(sprite.propertyBlock().getTexture("_MainTex"), picture);
    EXPECT_FALSE(sprite.propertyBlock().getColor("_Color").has_value());

    // The render frame is read after a step. The sprite is at the origin and the camera 20 units
    // back along z; the picture is the only renderer made here, so one item is expected, and the
    // ASSERT guards the access to it.
    t.step();
    const tj::RenderFrame& frame = t.world.renderFrame();
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].texture, picture.get());
}

}  // namespace
