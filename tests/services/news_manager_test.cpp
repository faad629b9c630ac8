/*
 * Plays launches of the game against a loopback HTTP server and checks what clNewsManager leaves
 * behind: its state, the log, the requests sent, and newsfeed.dat and newsfeed.jpg in the save
 * folder. A test usually writes a state file, routes a response and calls run(), which builds a
 * new world on the same folder and steps it until the manager ends. Because the world is rebuilt,
 * only those files carry the run counter and picture number between runs. The server address, the
 * clock and the manager references are global, so the fixture resets them after a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "backends/curl/CurlWebClient.h"
#include "core/clGameDefs.h"
#include "core/clGameRefs.h"
#include "persistence/clProfileManager.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "services/clNewsManager.h"
#include "menus/clPopupManager.h"
#include "menus/clPopupNewsfeed.h"
#include "menus/popup_fixture.h"
#include "platform/Render.h"
#include "support/HeldRunner.h"
#include "support/JpegBuilder.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

#include "platform/StbWarningsOff.h"
#include <stb_image_write.h>
#include "platform/StbWarningsOn.h"

namespace {

using tjtest::LoopbackHttpServer;
using Bytes = std::vector<uint8_t>;
using State = clNewsManager::enPrgCtrl;
namespace fs = std::filesystem;

// The same bytes as stateFile(2, 0, "", "", 0), written out by hand so the layout does not depend
// on the helper: 4 for the version, 4 for the run counter, one length byte for each empty address
// and 4 for the picture number, 14 in all.
const Bytes kNewStateFile = {0x02, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0, 0, 0, 0};

// Lowest byte first: 5 becomes 05 00 00 00 and -2 becomes FE FF FF FF. The cast to unsigned comes
// before the shift so that a negative number shifts in zeros on any compiler.
void putInt32(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void putString(Bytes& b, const std::string& s) {  // lengths below 128 here
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
Bytes stateFile(int32_t version, int32_t runCount, const std::string& ios, const std::string& android,
                int32_t number) {
    Bytes b;
    putInt32(b, version);
    putInt32(b, runCount);
    putString(b, ios);
    putString(b, android);
    // A version 1 file ends after the two addresses, so `number` is ignored for it.
    if (version > 1) putInt32(b, number);
    return b;
}
// A picture as the maker's tool makes it: the image (a small grey one),
// then two 64-byte addresses padded with spaces behind one-byte lengths
// (130 bytes).
Bytes picture(const std::string& ios, const std::string& android) {
    // Neither address may be longer than 64 characters: 64 - size() is unsigned and would wrap to
    // a huge padding length. androidOf(0) has 63 characters, which leaves one space.
    Bytes b = tjtest::JpegBuilder::whole(8, 8, 1, tjtest::JpegBuilder::Baseline).bytes;
    putString(b, ios + std::string(64 - ios.size(), ' '));
    putString(b, android + std::string(64 - android.size(), ' '));
    return b;
}
// A real picture, 64 x 48, with the trailer behind its end marker.
Bytes jpegPicture(const std::string& ios, const std::string& android) {
    std::vector<uint8_t> rgb(64 * 48 * 3, 180);
    Bytes b;
    // The writer may hand over the image in several pieces, so the callback appends to the buffer
    // instead of assigning it.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &b, 64, 48, 3, rgb.data(), 90);
    // Only the last 130 bytes of the small picture are used, that is 1 + 64 + 1 + 64; its own grey
    // image is left out.
    const Bytes tail = picture(ios, android);
    b.insert(b.end(), tail.end() - 130, tail.end());
    return b;
}
std::string androidOf(int n) { return "https://play.google.com/store/apps/details?id=com.example.game" + std::to_string(n); }
std::string iosOf(int n) { return "https://apps.apple.com/app/id" + std::to_string(n); }

class NewsManager : public ::testing::Test {
protected:
    // The fixed date lies after the start of 2017, before which the manager stays quiet. Every
    // picture of the rotation gets a route, each with its own pair of addresses, so a test can
    // tell from the stored addresses which picture was fetched. Tests that need another answer
    // replace or remove a route afterwards.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        dir = tmp.str();
        tj::Clock::setFixed(tj::Clock::make(2024, 5, 6, 12));
        savedURL = clNewsManager::cURL;
        clNewsManager::cURL = server.url("/feed/");
        for (int n = 0; n < clNewsManager::cNEWSFEED_COUNT; ++n)
            server.route("/feed/nf_" + std::to_string(n) + ".jpg", LoopbackHttpServer::ok(picture(iosOf(n), androidOf(n))));
    }
    void TearDown() override {
        tj::Clock::setFixed(std::nullopt);
        clNewsManager::cURL = savedURL;
        clGameRefs::pProfileManager = nullptr;
        clGameRefs::pNewsManager.reset();
    }

    // One run of the game: a fresh World with the profile store and the
    // news manager, stepped until the manager is through with this run.
    struct Run {
        tjtest::TestWorld t;
        clNewsManager* news = nullptr;
    };
    // The profile store and then the news manager from their templates, in
    // the save folder of this test, with the desktop web client.
    clNewsManager* makeManagers(tj::World& w, bool noAds) const {
        // The save folder and the web client have to be in place before the templates are
        // instantiated, because the news manager already writes its state file while it is being
        // made.
        w.application().persistentDataPath = dir;
        w.application().setWebClient(tj::makeCurlWebClient());
        const tj::Template* profileTemplate = w.resources().load("Managers/ProfileManager");
        const tj::Template* newsTemplate = w.resources().load("Managers/NewsManager");
        if (!profileTemplate || !newsTemplate) {
            // ADD_FAILURE with a null return stands in for ASSERT_TRUE here, since the ASSERT
            // macros return without a value and cannot be used in a function that returns one.
            ADD_FAILURE() << "no template Managers/ProfileManager or Managers/NewsManager";
            return nullptr;
        }
        auto* profile = w.resources().instantiate(*profileTemplate).getComponent<clProfileManager>();
        if (!profile) {
            ADD_FAILURE() << "no profile manager on its template";
            return nullptr;
        }
        // Set before the news manager exists, so that it finds the player's purchase state from
        // its first frame on.
        profile->pData.pStore.pNoAds = noAds;
        clGameRefs::pProfileManager = profile;
        tj::SceneObject& object = w.resources().instantiate(*newsTemplate);
        object.setName("NewsManager");
        return object.getComponent<clNewsManager>();
    }
    // Makes the managers but steps no frame, for tests that look at the moment of creation or wait
    // for a condition of their own.
    std::unique_ptr<Run> start(bool noAds = false) {
        auto run = std::make_unique<Run>();
        run->news = makeManagers(run->t.world, noAds);
        return run;
    }
    // Steps real frames until `until` holds (bounded by a few seconds).
    template <class Until>
    static bool stepUntil(tjtest::TestWorld& t, Until&& until) {
        // A frame is stepped before the first check, so the condition is never tested on an
        // unstepped world. The sleep of 1 ms gives the real transfer time to move on; 5000 rounds
        // allow at least five seconds before the wait counts as failed.
        for (int i = 0; i < 5000; ++i) {
            t.step();
            if (until()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Done and Null are the two states a run ends in here. Idle is not among them because the
    // manager is also Idle while a download is under way, so a test that expects to end in Idle
    // must use start() and its own condition, or run() would wait until its limit and fail.
    static bool finished(const clNewsManager& news) {
        return news.pPrgCtrl == State::Done || news.pPrgCtrl == State::Null;
    }
    std::unique_ptr<Run> run(bool noAds = false) {
        auto r = start(noAds);
        if (r->news) {
            EXPECT_TRUE(stepUntil(r->t, [&] { return finished(*r->news); }));
        }
        return r;
    }
    // A missing file reads as the single byte 0xEE, which can equal no state file, as even a
    // version 1 file has at least 10 bytes. The comparison then fails instead of passing on two
    // empty vectors.
    Bytes stateBytes() const { return tj::Files::readAllBytes(dir + "/newsfeed.dat").value_or(Bytes{0xEE}); }
    std::vector<std::string> requests() const { return server.requests(); }

    LoopbackHttpServer server;
    tjtest::TempDir tmp;
    std::string dir;
    std::string savedURL;
};

// Odd runs only raise the counter to 1, even runs download and set it back to 0. Twelve runs make
// six downloads, which is one more than the five pictures, so the step from the last picture back
// to the first is covered as well.
TEST_F(NewsManager, CountsDownloadsAndShowsEveryOtherRunThroughTheFivePictures) {
    {
        // This world is dropped without a frame, so it does not count as a run: the first pass of
        // the loop below still finds the counter at 0.
        auto r = start();
        EXPECT_EQ(stateBytes(), kNewStateFile);  // written when the object is made
    }
    std::vector<std::string> expectedRequests;
    for (int runNo = 1; runNo <= 12; ++runNo) {
        auto r = run();
        clNewsManager& news = *r->news;
        ASSERT_EQ(news.pPrgCtrl, State::Done) << "run " << runNo;
        EXPECT_TRUE(news.mItsDone());
        if (runNo % 2 == 1) {
            // Counts only; an older picture on disk is not offered again.
            EXPECT_FALSE(news.mCanShow()) << "run " << runNo;
            EXPECT_EQ(news.pData.pRunCount, 1);
        } else {
            // Run 2 gives picture 0, run 10 gives picture 4 and run 12 gives (6 - 1) % 5 = 0
            // again. The state file already names the next picture, so after picture 4 it holds 0.
            const int n = (runNo / 2 - 1) % 5;
            expectedRequests.push_back("/feed/nf_" + std::to_string(n) + ".jpg");
            EXPECT_EQ(tj::Files::readAllBytes(dir + "/newsfeed.jpg"), picture(iosOf(n), androidOf(n)));
            ASSERT_TRUE(news.mCanShow()) << "run " << runNo;
            EXPECT_EQ(news.pStoreURL, androidOf(n));
            EXPECT_EQ(stateBytes(), stateFile(2, 0, iosOf(n), androidOf(n), (n + 1) % 5)) << "run " << runNo;
        }
        // The server's list covers all runs so far, so on odd runs this also proves that nothing
        // was requested.
        EXPECT_EQ(requests(), expectedRequests) << "run " << runNo;
    }
}

TEST_F(NewsManager, AFailedDownloadKeepsTheRunCounterAndTriesTheSamePictureAgain) {
    // With the counter at 1 the next run is a download run, and it is due to fetch picture 3.
    const Bytes before = stateFile(2, 1, "", "", 3);
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", before));
    const Bytes oldPicture = picture(iosOf(2), androidOf(2));
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.jpg", oldPicture));
    server.unroute("/feed/nf_3.jpg");
    {
        auto r = run();
        EXPECT_EQ(r->news->pPrgCtrl, State::Null);
        EXPECT_FALSE(r->news->mItsDone());
        EXPECT_FALSE(r->news->mCanShow());
        EXPECT_TRUE(r->t.logged("NF: Error: HTTP error 404"));
        // The counter is still 1 and the number still 3, which is why the second run below
        // downloads at once instead of counting first, and asks for the same address.
        EXPECT_EQ(stateBytes(), before);
        // The older picture stays whole, but is not offered.
        EXPECT_EQ(tj::Files::readAllBytes(dir + "/newsfeed.jpg"), oldPicture);
    }
    server.route("/feed/nf_3.jpg", LoopbackHttpServer::ok(picture(iosOf(3), androidOf(3))));
    auto r = run();
    EXPECT_TRUE(r->news->mCanShow());
    EXPECT_EQ(stateBytes(), stateFile(2, 0, iosOf(3), androidOf(3), 4));
    EXPECT_EQ(requests(), (std::vector<std::string>{"/feed/nf_3.jpg", "/feed/nf_3.jpg"}));
}

// The file has no picture number, so 0 must be filled in on loading. The counter goes from 0 to 1
// without a download, and the addresses survive the rewrite in the longer format.
TEST_F(NewsManager, VersionOneFileLoadsWithPictureZeroAndIsWrittenBackAsVersionTwo) {
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", stateFile(1, 0, iosOf(7), androidOf(7), 0)));
    auto r = run();
    EXPECT_EQ(r->news->pData.pNFNumber, 0);
    EXPECT_EQ(stateBytes(), stateFile(2, 1, iosOf(7), androidOf(7), 0));
}

TEST_F(NewsManager, ADamagedPictureNumberStartsTheRotationAgain) {
    // Valid numbers are 0 to 4, so 5 is the first one past the end; -2 covers the other side. Each
    // is read as 0, and after the download the file names picture 1.
    for (int damaged : {5, 7, -2}) {
        ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", stateFile(2, 1, "", "", damaged)));
        auto r = run();
        EXPECT_TRUE(r->news->mCanShow()) << damaged;
        // The request list keeps growing over the loop, so only its last entry belongs to this
        // pass.
        EXPECT_EQ(requests().back(), "/feed/nf_0.jpg") << damaged;
        EXPECT_EQ(stateBytes(), stateFile(2, 0, iosOf(0), androidOf(0), 1)) << damaged;
    }
}

TEST_F(NewsManager, APictureThatCannotBeStoredEndsTheRunIdleWithTheFilesUntouched) {
    const Bytes before = stateFile(2, 1, "", "", 2);
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", before));
    // Something that is not a file stands where the picture goes.
    ASSERT_TRUE(tj::Files::createDirectories(dir + "/newsfeed.jpg"));
    // The run ends in Idle, which finished() does not accept, so the test waits for the log line
    // instead. Only the start of the line is compared, because the rest is the error text of the
    // system.
    auto r = start();
    const std::string failure = "clNewsfeed::mDownloadFile -> Exception: ";
    auto failed = [&] {
        for (const std::string& line : r->t.lines())
            if (line.rfind(failure, 0) == 0) return true;
        return false;
    };
    ASSERT_TRUE(stepUntil(r->t, failed));
    // A few more frames show that the manager stays where it is and does not try again or move on
    // late.
    r->t.step(5);
    EXPECT_EQ(r->news->pPrgCtrl, State::Idle);
    EXPECT_FALSE(r->news->mItsDone());
    EXPECT_FALSE(r->news->mCanShow());
    EXPECT_EQ(r->news->pData.pNFNumber, 2);
    EXPECT_EQ(stateBytes(), before);
    EXPECT_TRUE(fs::is_directory(dir + "/newsfeed.jpg"));
    EXPECT_EQ(requests(), (std::vector<std::string>{"/feed/nf_2.jpg"}));
}

TEST_F(NewsManager, DestroyedWhileDownloadingItLeavesTheTransferAndTheFilesAlone) {
    auto slow = LoopbackHttpServer::ok(picture(iosOf(0), androidOf(0)));
    // The slow answer keeps the transfer open long enough for the manager to be destroyed in the
    // middle of it. Waiting for the request to reach the server makes sure that the transfer has
    // really begun.
    slow.slow = true;
    server.route("/feed/nf_0.jpg", slow);
    const Bytes before = stateFile(2, 1, "", "", 0);
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", before));
    auto r = start();
    ASSERT_TRUE(stepUntil(r->t, [&] { return !requests().empty(); }));
    ASSERT_EQ(r->news->pPrgCtrl, State::Idle);
    const size_t linesBefore = r->t.lines().size();
    // From here on r->news must not be used, as its object is going away.
    r->t.world.destroy(&r->news->object());
    // At least 150 ms of frames give a late answer the chance to arrive. A completion that still
    // ran would show up as a new log line, a changed state file or a stored picture.
    for (int i = 0; i < 30; ++i) {
        r->t.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(r->t.lines().size(), linesBefore);
    EXPECT_EQ(stateBytes(), before);
    EXPECT_FALSE(tj::Files::exists(dir + "/newsfeed.jpg"));
}

TEST_F(NewsManager, TheDownloadedPictureIsWhatTheNewsfeedPopupShows) {
    server.route("/feed/nf_0.jpg", LoopbackHttpServer::ok(jpegPicture(iosOf(0), androidOf(0))));
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", stateFile(2, 1, "", "", 0)));
    popuptest::Stage stage;
    clNewsManager* news = makeManagers(stage.t.world, false);
    ASSERT_TRUE(news);
    // The popup request below passes no manager, so the reference is set before the popup is asked
    // for.
    clGameRefs::pNewsManager = news;
    ASSERT_TRUE(stepUntil(stage.t, [&] { return news->mItsDone(); }));
    ASSERT_TRUE(news->mCanShow());
    EXPECT_EQ(news->pStoreURL, androidOf(0));
    // Decoded when the download completed: the popup has nothing to decode.
    ASSERT_TRUE(news->pPicture);
    // Installed only after the picture has been decoded. Background work queued from now on is
    // held and counted, so a count of 0 at the end shows that the popup started none.
    auto runner = std::make_shared<tjtest::HeldRunner>();
    stage.t.world.application().setBackgroundRunner(runner);

    const int id = stage.manager->RequestPopupYesNo(clPopupManager::POPUP_ID_NEWSFEED, "", "", "", "", "");
    stage.t.step();
    auto* popup = dynamic_cast<clPopupNewsfeed*>(stage.manager->GetPopupInstanceByID(id));
    ASSERT_TRUE(popup && popup->newsFeedImage);
    const tj::TextureRef shown = popup->newsFeedImage->propertyBlock().getTexture("_MainTex");
    ASSERT_TRUE(shown);
    // The same texture object, not just an equal one. The size of 64 x 48 also rules out the 8 x 8
    // picture that the fixture routes by default.
    EXPECT_EQ(shown, news->pPicture);
    EXPECT_EQ(shown->width(), 64);
    EXPECT_EQ(shown->height(), 48);
    EXPECT_EQ(runner->held(), 0u);
}

TEST_F(NewsManager, ABodyThatIsNotAWholePictureLeavesTheOldOneAndTheAddressesAlone) {
    // Puts a well-formed trailer behind a damaged image, so that the image alone can be the reason
    // for the refusal.
    auto withTrailer = [](Bytes b) {
        const Bytes tail = picture(iosOf(0), androidOf(0));
        b.insert(b.end(), tail.end() - 130, tail.end());
        return b;
    };
    using tjtest::JpegBuilder;
    const Bytes whole = picture(iosOf(0), androidOf(0));
    // The 130 spaces make the page long enough to have a trailer cut from its end, so it cannot be
    // refused just for being short.
    const std::string html = "<html><body>Service unavailable</body></html>" + std::string(130, ' ');
    LoopbackHttpServer::Response noContent;
    noContent.status = 204;
    noContent.reason = "No Content";
    struct Case {
        const char* name;
        LoopbackHttpServer::Response response;
    };
    const Case cases[] = {
        {"an error page", LoopbackHttpServer::ok(Bytes(html.begin(), html.end()))},
        {"204 without a body", noContent},
        {"a cut-off picture", LoopbackHttpServer::ok(Bytes(whole.begin(), whole.end() - 140))},
        {"too many scans", LoopbackHttpServer::ok(withTrailer(JpegBuilder::progressive(16, 16, 3, 65).bytes))},
        {"a scan with an undefined table",
         LoopbackHttpServer::ok(withTrailer(JpegBuilder(16, 16, 1, JpegBuilder::Baseline)
                                                .tables()
                                                .scan(JpegBuilder::Sequential, {0}, 0, 3)
                                                .eoi()
                                                .bytes))},
        {"wider than 2048", LoopbackHttpServer::ok(withTrailer(
                                JpegBuilder(2049, 8, 1, JpegBuilder::Baseline).tables().scan(JpegBuilder::Sequential, {0}).eoi().bytes))},
    };
    // The files on disk carry the addresses of picture 4 while the answers carry those of picture
    // 0, so any part of a refused answer that got through would be visible.
    const Bytes oldPicture = picture(iosOf(4), androidOf(4));
    const Bytes before = stateFile(2, 1, iosOf(4), androidOf(4), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", before));
        ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.jpg", oldPicture));
        server.route("/feed/nf_0.jpg", c.response);
        auto r = run();
        EXPECT_EQ(r->news->pPrgCtrl, State::Null);
        EXPECT_FALSE(r->news->mCanShow());
        EXPECT_FALSE(r->news->pPicture);
        EXPECT_EQ(r->news->pData.pGoogleURL, androidOf(4));
        bool logged = false;
        for (const auto& line : r->t.lines())
            if (line.rfind("NF: Error: ", 0) == 0) logged = true;
        EXPECT_TRUE(logged);
        EXPECT_EQ(tj::Files::readAllBytes(dir + "/newsfeed.jpg"), oldPicture);
        EXPECT_EQ(stateBytes(), before);
    }
}

// The address is put in both slots of the trailer. `kept` says whether it is stored in the state
// file, `offered` whether mCanShow() lets it reach the player. The game's own store page is kept
// but not offered, and the capital HTTPS shows that the scheme is matched without regard to case.
TEST_F(NewsManager, OnlyWebAddressesAreKeptAndOffered) {
    struct Case {
        std::string address;
        bool kept;
        bool offered;
    };
    const Case cases[] = {
        {"file:///etc/passwd", false, false},
        {"--help", false, false},
        {"https://example.com/\x1b]8;;x\x07\x1b[31m", false, false},  // terminal escapes
        {"javascript:alert(1)", false, false},
        {"market://details?id=com.example.other", false, false},
        {"HTTPS://store.example/app?id=other", true, true},
        // The game's own store page, as a web address.
        {"https://play.google.com/store/apps/details?id=com.trijump.game", true, false},
    };
    const std::string ignored = "WARNING: newsfeed store address ignored: not an http or https address";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", stateFile(2, 1, "", "", 0)));
        server.route("/feed/nf_0.jpg", LoopbackHttpServer::ok(picture(c.address, c.address)));
        auto r = run();
        ASSERT_EQ(r->news->pPrgCtrl, State::Done);
        const std::string kept = c.kept ? c.address : "";
        EXPECT_EQ(r->news->pData.pGoogleURL, kept);
        EXPECT_EQ(r->news->pData.pItunesURL, kept);
        // A refused address still uses up its picture: the counter is back at 0 and the rotation
        // moves on to picture 1, with empty strings in place of the addresses.
        EXPECT_EQ(stateBytes(), stateFile(2, 0, kept, kept, 1));
        EXPECT_EQ(r->news->mCanShow(), c.offered);
        EXPECT_EQ(r->news->pStoreURL, c.offered ? c.address : "");
        EXPECT_EQ(r->t.logged(ignored), !c.kept);
        for (const std::string& line : r->t.lines())
            for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << line;
    }
    // What a state file holds is checked the same way when it is read.
    ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", stateFile(2, 0, "--help", "file:///etc/passwd", 2)));
    auto r = run();
    EXPECT_TRUE(r->news->pData.pGoogleURL.empty());
    EXPECT_EQ(stateBytes(), stateFile(2, 1, "", "", 2));
}

TEST_F(NewsManager, StaysQuietBefore2017WithNoAdsOrWithoutAServer) {
    struct Case {
        const char* name;
        tj::DateTime now;
        bool noAds;
        std::string url;
    };
    const Case cases[] = {
        {"clock before 2017", tj::Clock::make(2016, 12, 31, 23, 59, 59), false, server.url("/feed/")},
        {"no ads", tj::Clock::make(2024, 5, 6), true, server.url("/feed/")},
        {"no server", tj::Clock::make(2024, 5, 6), false, ""},
    };
    for (const Case& c : cases) {
        // Both counters are needed: from 0 a run would normally count up to 1, and from 1 it would
        // download. The unchanged file shows that a quiet run does neither.
        for (int counter : {0, 1}) {
            const Bytes before = stateFile(2, counter, "", "", 0);
            ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", before));
            tj::Clock::setFixed(c.now);
            clNewsManager::cURL = c.url;
            auto r = run(c.noAds);
            EXPECT_EQ(r->news->pPrgCtrl, State::Done) << c.name;
            EXPECT_FALSE(r->news->mCanShow()) << c.name;
            EXPECT_EQ(stateBytes(), before) << c.name;
            const size_t warnings = static_cast<size_t>(std::count(
                r->t.lines().begin(), r->t.lines().end(),
                "WARNING: newsfeed off: no newsfeed server address is set in this build"));
            EXPECT_EQ(warnings, c.url.empty() ? 1u : 0u) << c.name;
        }
    }
    // Checked once after all six runs, since the server's list is never cleared.
    EXPECT_TRUE(requests().empty());
}

TEST_F(NewsManager, PicturesWithoutAUsableTrailerOrAddressAreNotShown) {
    Bytes brokenLength = picture(iosOf(0), androidOf(0));
    // The byte 130 from the end is the length of the first address; only 129 bytes follow it.
    brokenLength[brokenLength.size() - 130] = 200;  // claims more than is there
    Bytes big = picture(iosOf(0), androidOf(0));
    // The filler alone is exactly 1048576 bytes, so the picture behind it takes the body over the
    // limit.
    big.insert(big.begin(), size_t{1} << 20, 0x55);
    Bytes shortTrailer = picture(iosOf(0), androidOf(0));
    // Removes the first length byte, which leaves 129 bytes behind the image.
    shortTrailer.erase(shortTrailer.begin() + static_cast<long>(shortTrailer.size() - 130),
                       shortTrailer.begin() + static_cast<long>(shortTrailer.size() - 129));

    // An empty body stands for a redirect to the state file, a file that does exist. `resolved` is
    // the expected pCanShow, which can be true while mCanShow() is false, as for the game's own
    // store page. A bad trailer still ends in Done, because the download itself succeeded; a
    // failed download ends in Null.
    struct Case {
        const char* name;
        Bytes body;
        State state;
        const char* logPrefix;
        bool resolved;
    };
    const Case cases[] = {
        {"fewer than 130 bytes behind the picture", shortTrailer, State::Done, "clNewsfeed::mLoadData -> Exception: ",
         false},
        {"broken length", brokenLength, State::Done, "clNewsfeed::mLoadData -> Exception: ", false},
        {"over 1 MiB", big, State::Null, "NF: Error: response larger than 1048576 bytes", false},
        {"sent on to a local file", {}, State::Null, "NF: Error: ", false},
        {"the game's own store page", picture(iosOf(0), clGameDefs::cRATE_APP_URL_ADR), State::Done, nullptr, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tj::Files::writeAllBytes(dir + "/newsfeed.dat", stateFile(2, 1, "", "", 0)));
        server.route("/feed/nf_0.jpg", c.body.empty() ? LoopbackHttpServer::redirect("file://" + dir + "/newsfeed.dat")
                                                      : LoopbackHttpServer::ok(c.body));
        auto r = run();
        EXPECT_EQ(r->news->pPrgCtrl, c.state) << c.name;
        EXPECT_EQ(r->news->pCanShow, c.resolved) << c.name;
        EXPECT_FALSE(r->news->mCanShow()) << c.name;
        EXPECT_TRUE(r->news->pStoreURL.empty()) << c.name;
        bool logged = false;
        for (const auto& line : r->t.lines())
            if (c.logPrefix && line.rfind(c.logPrefix, 0) == 0) logged = true;
        EXPECT_EQ(logged, c.logPrefix != nullptr) << c.name;
        // Only a resolved picture moves the file on.
        EXPECT_EQ(stateBytes()[4], c.resolved ? 0 : 1) << c.name;
    }
}

}  // namespace
