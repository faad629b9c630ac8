// The in-game display as it comes up with a game: its entry and button
// placed from the screen's edges (higher on a notched screen), and the
// attempt number in the device's number format.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/clGameRefs.h"
#include "flow/clHUD.h"
#include "flow/clMenuCamera.h"
#include "platform/Render.h"
#include "platform/Transform.h"
#include "support/GameSession.h"
#include "util/clAuxFunctions.h"

namespace {

struct Case {
    const char* name;
    glm::ivec2 screen;
    float a, h;  // the main camera's aspect and orthographic size there
    bool notched;
};

class HudLayout : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { clMenuCamera::isIphoneX = false; }
};

TEST_P(HudLayout, EntryAndButtonStandFromTheEdges) {
    const Case& c = GetParam();
    clMenuCamera::isIphoneX = false;
    tjtest::GameSession s(std::string("hud-") + c.name, tj::DeviceType::Desktop, false, c.screen);
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const clHUD* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr;
    ASSERT_TRUE(hud);
    EXPECT_EQ(clMenuCamera::isIphoneX, c.notched);
    const glm::vec3 entry = hud->pScore.pTransform->position();
    const glm::vec3 button = hud->pBtPause.pTransform->position();
    EXPECT_NEAR(entry.x, 0.18f - c.a * c.h, 1e-3f);
    EXPECT_NEAR(button.x, -0.47f + c.a * c.h, 1e-3f);
    EXPECT_NEAR(entry.y, c.notched ? 5.2f : 4.45f, 1e-4f);
    EXPECT_NEAR(button.y, c.notched ? 5.3f : 4.45f, 1e-4f);
    EXPECT_NEAR(hud->pBar->transform().position().y, c.notched ? 5.6f : 4.8f, 1e-4f);
    EXPECT_EQ(hud->pScore.pValue->text, "1");
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Case{"Design", {768, 1024}, 0.75f, 4.8f, false},
                                           Case{"Narrow", {600, 1000}, 0.6f, 4.8f, false},
                                           Case{"Notched", {500, 1000}, 0.5f, 6.0f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Hud, FourDigitAttemptsShowTheGroupSeparator) {
    const std::string name = "hud-attempts";
    { tjtest::GameSession fresh(name); }
    // A seasoned player: tutorial seen, 1233 attempts behind them.
    const uint8_t profile[16] = {0x01, 0, 0, 0, 0x00, 0xD1, 0x04, 0, 0, 0x01, 0, 0, 0, 0, 0, 0};
    std::ofstream(tjtest::GameSession::saveDirFor(name) / "profiles.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(profile), sizeof profile);
    tjtest::GameSession s(name, tj::DeviceType::Desktop, true);
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    const clHUD* hud = clGameRefs::pHUD ? clGameRefs::pHUD->pScript : nullptr;
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->pScore.pNumber, 1234);
    EXPECT_EQ(hud->pScore.pValue->text, clAuxFunctions::mFormatValue(1234));
    EXPECT_NE(hud->pScore.pValue->text, "1234") << "grouped";
}

}  // namespace
