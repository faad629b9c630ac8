// The newsfeed popup's picture: "newsfeed.jpg" from the save folder, taken
// only as a whole JPEG of at most 2048 x 2048 (the store addresses that
// ride behind its end marker are ignored) and decoded off the frame;
// anything else leaves the template's picture and logs one line. Also:
// popup messages wrap inside the panel.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "menus/clPopupNewsfeed.h"
#include "menus/clPopupOk.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Render.h"
#include "platform/TextMesh.h"
#include "platform/World.h"
#include "popup_fixture.h"
#include "resources/Menus/Popups/PopupParts.h"
#include "support/HeldRunner.h"
#include "support/JpegBuilder.h"
#include "support/TempDir.h"

#include "platform/StbWarningsOff.h"
#include <stb_image_write.h>
#include "platform/StbWarningsOn.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using popuptest::Stage;

// Write callback for stb_image_write, which may hand over its output in several pieces; each is
// added to the end of the Bytes behind the context pointer.
void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A w x h picture, left half red and right half blue.
Bytes jpeg(int w, int h) {
    // The buffer starts zeroed and the loop sets just red and blue, so green stays 0.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows follow each other without padding, three bytes per pixel: in a picture 64 wide,
            // pixel (8, 24) starts at (24 * 64 + 8) * 3 = 4632.
            uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
            p[0] = x < w / 2 ? 220 : 20;
            p[2] = x < w / 2 ? 20 : 220;
        }
    Bytes out;
    // JPEG is lossy even at quality 90, so tests compare the decoded colours with margins, not
    // exactly.
    stbi_write_jpg_to_func(append, &out, w, h, 3, rgb.data(), 90);
    return out;
}

// An even grey PNG. It is a valid picture, so when it is saved under the .jpg name only its format
// can be the reason to refuse it.
Bytes png(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 128);
    Bytes out;
    stbi_write_png_to_func(append, &out, w, h, 3, rgb.data(), w * 3);
    return out;
}

// The picture as the server sends it: the two store addresses behind it.
Bytes withTrailer(Bytes b) {
    // Spaces stand in for the addresses: what matters is that bytes follow the picture's end
    // marker.
    b.insert(b.end(), 130, static_cast<uint8_t>(' '));
    return b;
}

// A small JPEG whose frame header claims w x h.
Bytes claiming(int w, int h) {
    // Only the header changes; the coded data still describes 16 x 16. The file stays small while
    // its claimed size breaks the limit.
    Bytes b = jpeg(16, 16);
    // Starts behind the two-byte start-of-image marker and stops early enough for b[i + 8] to be
    // inside the buffer.
    for (size_t i = 2; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // baseline start of frame
            // Behind the two marker bytes come two of length and one of precision, then height
            // before width, each with the high byte first. A width of 2049 is written as 8 and 1,
            // since 8 * 256 + 1 = 2049.
            b[i + 5] = static_cast<uint8_t>(h >> 8);
            b[i + 6] = static_cast<uint8_t>(h);
            b[i + 7] = static_cast<uint8_t>(w >> 8);
            b[i + 8] = static_cast<uint8_t>(w);
            break;
        }
    return b;
}

// A stage whose save folder is a temporary directory. The member order matters: dir is initialised
// from tmp, so tmp must be declared first. A picture has to be written before the popup is opened,
// because the popup looks for it in its first frame.
struct NewsfeedStage : Stage {
    tjtest::TempDir tmp;
    std::string dir;
    explicit NewsfeedStage(const std::string& name) : tmp(name), dir(tmp.str()) {
        t.world.application().persistentDataPath = dir;
    }
    void write(const Bytes& b) const { ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.jpg", b)); }

    // Opens the popup and runs its first frame.
    clPopupNewsfeed* openPopup() {
        // The newsfeed type is opened through the two-button request. The step that follows runs
        // the popup's first frame, where the picture's decode is started if there is one to
        // decode.
        const int id = manager->RequestPopupYesNo(clPopupManager::POPUP_ID_NEWSFEED, "", "", "", "", "");
        t.step();
        auto* popup = dynamic_cast<clPopupNewsfeed*>(manager->GetPopupInstanceByID(id));
        EXPECT_TRUE(popup && popup->newsFeedImage);
        return popup;
    }
    // Opens the popup and steps frames until its picture's decode (on the
    // worker thread) is through; answers its picture sprite.
    tj::SpriteRenderer& open() {
        clPopupNewsfeed* popup = openPopup();
        // Held by reference, so the loop sees the popup's current handle. It is empty when no
        // decode is pending, for example without a picture file, and the loop then ends at once.
        const auto& decode = popup->mPictureDecode();
        // Each round sleeps 1 ms to give the worker time, then runs a frame. The cap of 10000
        // rounds makes a stuck decode fail after some ten seconds instead of hanging the test.
        for (int i = 0; decode && !decode->done() && i < 10000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            t.step();
        }
        EXPECT_TRUE(!decode || decode->done());
        t.step();  // the frame that shows it
        // The sprite belongs to the open popup, so the reference is good only while that popup and
        // the stage live.
        return *popup->newsFeedImage;
    }
};

using tjtest::JpegBuilder;

TEST(PopupNewsfeed, ShowsAWholeSmallJpegAndIgnoresTheTrailer) {
    NewsfeedStage s("valid");
    s.write(withTrailer(jpeg(64, 48)));
    tj::SpriteRenderer& sprite = s.open();
    // A shown picture is set in the sprite's property block under "_MainTex". No texture there
    // means that the template's own picture is still in use, which the other tests rely on.
    const tj::TextureRef shown = sprite.propertyBlock().getTexture("_MainTex");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 64);
    EXPECT_EQ(shown->height(), 48);
    // Columns 8 and 56 lie well inside the two halves, away from the edge at 32 where compression
    // mixes the colours. Red 220 decodes to about 0.86 and the weak channel's 20 to about 0.08,
    // far from the limits of 0.7 and 0.3.
    const glm::vec4 left = shown->getPixel(8, 24), right = shown->getPixel(56, 24);
    EXPECT_GT(left.r, 0.7f);
    EXPECT_LT(left.b, 0.3f);
    EXPECT_GT(right.b, 0.7f);
    for (const std::string& line : s.t.lines()) EXPECT_EQ(line.find("Newsfeed"), std::string::npos) << line;
}

TEST(PopupNewsfeed, RefusedPicturesLeaveTheTemplateLookAndLogOneLine) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Bytes whole = jpeg(64, 48);
    // 2049 is one past the width limit. The truncated picture is cut in half and so loses its end
    // marker, though its real size of 64 x 48 would be accepted.
    const Case cases[] = {
        {"png", png(32, 32)},
        {"too_wide", claiming(2049, 16)},
        {"too_tall", claiming(16, 4000)},
        {"truncated", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
        {"header_only", Bytes(whole.begin(), whole.begin() + 20)},
        {"empty", Bytes{}},
        // Hostile pictures that pass size, dimensions and completeness.
        {"too_many_scans", JpegBuilder::progressive(64, 48, 3, 65).bytes},
        {"huffman_table_of_1800_codes",
         JpegBuilder(64, 48, 1, JpegBuilder::Baseline)
             .tables()
             .segment(0xC4, JpegBuilder::huffmanTable(0, 1, JpegBuilder::countsFor(1800), Bytes(1800, 0)))
             .scan(JpegBuilder::Sequential, {0})
             .eoi()
             .bytes},
        {"undefined_huffman_table", JpegBuilder(64, 48, 1, JpegBuilder::Progressive)
                                        .tables()
                                        .scan(JpegBuilder::DcFirst, {0}, 2)
                                        .scan(JpegBuilder::AcFirst, {0})
                                        .eoi()
                                        .bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case name also names the temporary folder, hence the underscores.
        NewsfeedStage s(c.what);
        s.write(c.bytes);
        // Counted after the stage is built, so only lines logged from the opening onwards are
        // searched.
        const size_t before = s.t.lines().size();
        tj::SpriteRenderer& sprite = s.open();
        EXPECT_FALSE(sprite.propertyBlock().getTexture("_MainTex"));
        size_t refused = 0;
        // rfind with position 0 matches at the start of the line only. Exactly one match means
        // that the refusal is neither silent nor repeated in later frames.
        for (size_t i = before; i < s.t.lines().size(); ++i)
            if (s.t.lines()[i].rfind("WARNING: Newsfeed picture refused", 0) == 0) ++refused;
        EXPECT_EQ(refused, 1u);
    }
}

TEST(PopupNewsfeed, TheFrameNeverWaitsForThePictureAndShowsItOnceDecoded) {
    NewsfeedStage s("held");
    auto runner = std::make_shared<tjtest::HeldRunner>();
    // The held runner must be in place before the popup opens, because the decode is handed to it
    // in the first frame.
    s.t.world.application().setBackgroundRunner(runner);
    // Y 200, Cb 128, Cr 200: pink.
    s.write(withTrailer(JpegBuilder::whole(96, 64, 3, JpegBuilder::Progressive, {576, 0, 576}).bytes));

    // Uses openPopup, not open: open would wait for a decode that cannot finish before the release
    // below.
    clPopupNewsfeed* popup = s.openPopup();
    ASSERT_TRUE(popup);
    // The popup's frames run on while the decode is held back.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(popup->mPictureDecode());
        EXPECT_FALSE(popup->mPictureDecode()->done());
        EXPECT_FALSE(popup->newsFeedImage->propertyBlock().getTexture("_MainTex"));
        s.t.step();
    }
    // Six frames have run by now, one in openPopup and five in the loop, yet just one job is
    // waiting: a pending decode is not started again.
    EXPECT_EQ(runner->held(), 1u);

    runner->release();
    // The picture appears through a frame of the popup, so one step is needed after the release.
    s.t.step();
    const tj::TextureRef shown = popup->newsFeedImage->propertyBlock().getTexture("_MainTex");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 96);
    EXPECT_EQ(shown->height(), 64);
    const glm::vec4 c = shown->getPixel(48, 32) * 255.0f;
    EXPECT_NEAR(c.r, 255, 1);  // 301 before clamping
    // With Cr 200, which is 72 above the neutral 128, green is 200 - 0.714 * 72, about 149. Cb is
    // neutral, so blue stays at the Y value of 200.
    EXPECT_NEAR(c.g, 149, 4);
    EXPECT_NEAR(c.b, 200, 3);
}

TEST(PopupNewsfeed, WithoutAPictureTheTemplateLookStays) {
    NewsfeedStage s("missing");
    const size_t before = s.t.lines().size();
    tj::SpriteRenderer& sprite = s.open();
    EXPECT_FALSE(sprite.propertyBlock().getTexture("_MainTex"));
    // A missing file is a normal state and stays silent, unlike a refused picture, which logs a
    // line.
    for (size_t i = before; i < s.t.lines().size(); ++i)
        EXPECT_EQ(s.t.lines()[i].find("Newsfeed"), std::string::npos) << s.t.lines()[i];
}

TEST(PopupLook, ALongMessageWrapsInsideThePanel) {
    std::string error;
    // The message is measured with a real font, because where its lines break depends on the glyph
    // widths.
    auto font = tj::Font::load(std::string(TRIJUMP_ASSETS) + "/fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
    Stage s;
    const int id = s.manager->RequestPopupOK(
        clPopupManager::POPUP_ID_OK_A, "Purchase",
        "Your purchase could not be completed right now. Please check your connection and try again later.", "OK", "");
    // Lets the pop-in finish, since the corners are measured through the label's world transform.
    s.t.step(30);
    auto* popup = dynamic_cast<clPopupOk*>(s.manager->GetPopupInstanceByID(id));
    ASSERT_TRUE(popup && popup->message);
    const tj::TextLabel& label = *popup->message;
    // 1024 pixels over 9.6 world units give about 106.7 pixels per unit.
    const float pixelsPerUnit = 1024.0f / 9.6f;
    std::vector<tj::TextQuad> quads;
    ASSERT_TRUE(tj::buildLabelQuads(*font, label, label.transform().localToWorld(), pixelsPerUnit, quads));
    // Each bound starts at the far opposite end, so the first corner replaces all four.
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const tj::TextQuad& q : quads)
        for (const glm::vec3& c : q.corners) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            top = std::max(top, c.y);
            bottom = std::min(bottom, c.y);
        }
    // The panel is centred on x = 0, so its edges lie half its width to either side.
    EXPECT_GT(left, -popupparts::cPANEL_SIZE.x * 0.5f);
    EXPECT_LT(right, popupparts::cPANEL_SIZE.x * 0.5f);
    EXPECT_GT(top - bottom, 2.0f * label.characterSize) << "more than one line";
    // Between the caption and the buttons.
    EXPECT_LT(top, popupparts::cCAPTION_Y - 0.2f);
    // The row's y is the middle of the buttons; half a button height more gives their top edge,
    // which the last line of text must stay above.
    EXPECT_GT(bottom, popupparts::cBUTTON_ROW_Y + popupparts::cBUTTON_HEIGHT * 0.5f);
}

}  // namespace
