// The game's pictures where nothing draws them: a whole headless game, from
// the boot through a won board and back to the main menu, decodes none of
// them, and still knows every picture's size (sprites are sized by it).

#include "support/Printers.h"

#include <gtest/gtest.h>

#include "menus/clMenuManager.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/World.h"
#include "support/GameSession.h"

namespace {

TEST(ArtLoading, AHeadlessGameDecodesNoPicture) {
    const uint64_t before = tj::Texture::picturesDecoded();
    tjtest::GameSession s("headless");
    ASSERT_TRUE(s.boot());
    ASSERT_TRUE(s.startGame());
    int pictures = 0;
    for (const tj::SceneObject* o : s.world().objects())
        if (const auto* sprite = o->getComponent<tj::SpriteRenderer>(); sprite && sprite->texture) {
            EXPECT_GT(sprite->texture->width(), 0) << o->name();
            EXPECT_GT(sprite->texture->height(), 0) << o->name();
            EXPECT_FALSE(sprite->texture->pixelsInMemory()) << o->name();
            ++pictures;
        }
    EXPECT_GT(pictures, 15) << "the board's holes and pieces";
    ASSERT_TRUE(s.playToEnd(true));
    ASSERT_TRUE(s.press("NTF_GO_MENU_BTN"));
    ASSERT_TRUE(s.atScreen(clMenuManager::SUB_IDX_MAIN_MENU));
    EXPECT_EQ(tj::Texture::picturesDecoded(), before);
}

}  // namespace
