/*
 * Registers small recording scripts with the notification center, posts names and compares the
 * order in which the handlers wrote to one shared trace. The fixture's make() ties each recorder
 * to that trace, and post() clears it before each delivery, so a result holds the calls of one
 * post only. The world's log is the second witness: it shows which calls complain and which stay
 * silent. Later tests change the observers during a post, destroy them between posts, or take away
 * the center itself.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "messaging/clNotificationCenter.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {

using Center = clNotificationCenter;

// Writes "<tag>" (NTF_TEST, with the notification) or "<tag>:plain"
// (NTF_PLAIN, no argument) to a shared trace.
struct Recorder : tj::Script {
    std::string tag;
    std::vector<std::string>* trace = nullptr;
    // Keeps the notification alive after the post, so that a test can look at its fields and
    // compare it with what another recorder got.
    std::shared_ptr<clNotification> last;

    void NTF_TEST(const std::shared_ptr<clNotification>& n) {
        trace->push_back(tag);
        last = n;
    }
    void NTF_PLAIN() { trace->push_back(tag + ":plain"); }
    // The table ties the posted names to the methods. One handler takes the notification and the
    // other takes nothing, so both forms of delivery are covered.
    TJ_HANDLERS(Recorder, TJ_HANDLER(Recorder, NTF_TEST), TJ_HANDLER(Recorder, NTF_PLAIN))
};

// Has no handler table of its own, so it can be registered but has nothing to call.
struct Mute : tj::Script {};

// Breaks the rule that handlers leave the delivered name's list alone: it
// drops itself and `other`, adds `late`, and posts a second name.
struct Meddler : tj::Script {
    std::vector<std::string>* trace = nullptr;
    tj::Script* other = nullptr;
    tj::Script* late = nullptr;

    void NTF_TEST() {
        trace->push_back("meddler");
        // It removes itself while its own handler is still running, and then an observer whose
        // turn has not come yet. Both would upset a loop that walks the live list.
        Center::RemoveObserver(this, "NTF_TEST");
        Center::RemoveObserver(other, "NTF_TEST");
        Center::AddObserver(late, "NTF_TEST");
        Center::PostNotification(this, "NTF_PLAIN");
    }
    TJ_HANDLERS(Meddler, TJ_HANDLER(Meddler, NTF_TEST))
};

class NotificationCenter : public ::testing::Test {
protected:
    tjtest::TestWorld t;
    std::vector<std::string> trace;

    Recorder& make(const std::string& tag) {
        // The world owns the component; the reference holds until the object is destroyed.
        auto& r = t.world.createObject(tag).addComponent<Recorder>();
        r.tag = tag;
        r.trace = &trace;
        return r;
    }
    std::vector<std::string> post(const std::string& name) {
        trace.clear();
        Center::PostNotification(nullptr, name);
        return trace;
    }
    static constexpr const char* kNotFound = "Notify list not found in PostNotification: NTF_TEST";
};

TEST_F(NotificationCenter, DeliversInRegistrationOrderOncePerObserver) {
    Recorder& a = make("A");
    Recorder& b = make("B");
    Recorder& c = make("C");
    Center::AddObserver(&a, "NTF_TEST");
    Center::AddObserver(&b, "NTF_TEST");
    Center::AddObserver(&a, "NTF_TEST");  // twice: still once, in its first place
    Center::AddObserver(&c, "NTF_TEST");
    // The second registration of A neither adds a call nor moves it behind B.
    EXPECT_EQ(post("NTF_TEST"), (std::vector<std::string>{"A", "B", "C"}));

    Center::RemoveObserver(&b, "NTF_TEST");
    Center::AddObserver(&b, "NTF_TEST");
    // Removing gives up the place: B comes back at the end, behind C.
    EXPECT_EQ(post("NTF_TEST"), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_TRUE(t.lines().empty());
}

TEST_F(NotificationCenter, HandlersShareOneNotificationWithOrWithoutData) {
    Recorder& a = make("A");
    Recorder& b = make("B");
    Recorder& sender = make("S");
    Center::AddObserver(&a, "NTF_TEST");
    Center::AddObserver(&b, "NTF_TEST");

    auto data = std::make_shared<clNotification::DataTable>();
    (*data)["result"] = 3;
    Center::PostNotification(&sender, "NTF_TEST", data);
    ASSERT_TRUE(a.last);
    // Compares the shared pointers, not the contents: both observers must have received the very
    // same object.
    EXPECT_EQ(a.last, b.last);
    EXPECT_EQ(a.last->pName, "NTF_TEST");
    EXPECT_EQ(a.last->pSender.get(), &sender);
    ASSERT_TRUE(a.last->pData);
    // The value has to be stored as exactly an int; any_cast throws for any other type.
    EXPECT_EQ(std::any_cast<int>(a.last->pData->at("result")), 3);

    Center::PostNotification(&sender, "NTF_TEST");
    ASSERT_TRUE(a.last);
    // A post without data leaves the pointer null, not an empty table, so a handler has to check
    // it before use.
    EXPECT_EQ(a.last->pData, nullptr);

    // A handler without an argument is reached just the same.
    Center::AddObserver(&a, "NTF_PLAIN");
    EXPECT_EQ(post("NTF_PLAIN"), (std::vector<std::string>{"A:plain"}));
}

TEST_F(NotificationCenter, ObserverWithoutTheHandlerIsSkippedSilently) {
    auto& mute = t.world.createObject("Mute").addComponent<Mute>();
    Recorder& a = make("A");
    // Registered before A, so that a delivery which stopped at the observer without a handler
    // would never reach the recorder.
    Center::AddObserver(&mute, "NTF_TEST");
    Center::AddObserver(&a, "NTF_TEST");
    EXPECT_EQ(post("NTF_TEST"), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(t.lines().empty());
}

TEST_F(NotificationCenter, BadNamesAndUnknownNamesAreLoggedAndIgnored) {
    Recorder& a = make("A");
    Center::AddObserver(&a, "");
    Center::PostNotification(&a, "");
    Center::PostNotification(std::shared_ptr<clNotification>{});
    EXPECT_TRUE(post("NTF_TEST").empty());
    EXPECT_TRUE(post("NTF_PLAIN").empty());
    // Five lines for five calls, in order. The empty name and the null notification give the same
    // message, and A never got onto a list, so both later posts find none.
    EXPECT_EQ(t.lines(), (std::vector<std::string>{
                             "Null name specificed for notification in AddObserver.",
                             "Null name sent to PostNotification.",
                             "Null name sent to PostNotification.",
                             kNotFound,
                             "Notify list not found in PostNotification: NTF_PLAIN",
                         }));
    // Neither the refused registration nor the posts to unknown names may leave an entry behind.
    EXPECT_TRUE(Center::Instance().pNotifications.empty());
    // Removing from a name nobody registered changes nothing and says nothing.
    Center::RemoveObserver(&a, "NTF_TEST");
    Center::RemoveObserver(&a, "");
    EXPECT_EQ(t.lines().size(), 5u);
}

TEST_F(NotificationCenter, RemovingTheLastObserverDropsTheName) {
    Recorder& a = make("A");
    Center::AddObserver(&a, "NTF_TEST");
    Center::RemoveObserver(&a, "NTF_TEST");
    // The name goes with its last observer, so the next post is logged as unknown. A list emptied
    // by destroyed observers behaves differently, as a later test shows.
    EXPECT_FALSE(Center::Instance().pNotifications.contains("NTF_TEST"));
    EXPECT_TRUE(post("NTF_TEST").empty());
    EXPECT_TRUE(t.logged(kNotFound));
}

TEST_F(NotificationCenter, DestroyedObserversArePrunedAndTheNameStays) {
    Recorder& a = make("A");
    Recorder& b = make("B");
    Center::AddObserver(&a, "NTF_TEST");

    // Still there until the end of the frame: it gets posts until then.
    t.world.destroy(&a.object());
    EXPECT_EQ(post("NTF_TEST"), (std::vector<std::string>{"A"}));
    // The end of this frame is where the object really goes; from here on the list holds a dead
    // reference.
    t.step();

    // The first round meets the dead observer and drops it, the second finds the list already
    // empty. Both must be silent and keep the name.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(post("NTF_TEST").empty());
        EXPECT_TRUE(t.lines().empty());
        ASSERT_TRUE(Center::Instance().pNotifications.contains("NTF_TEST"));
        EXPECT_TRUE(Center::Instance().pNotifications.at("NTF_TEST").empty());
    }

    // Removing anyone from the emptied list drops the name.
    Center::RemoveObserver(&b, "NTF_TEST");
    EXPECT_FALSE(Center::Instance().pNotifications.contains("NTF_TEST"));
    post("NTF_TEST");
    EXPECT_TRUE(t.logged(kNotFound));
}

TEST_F(NotificationCenter, HandlerChangingTheDeliveredListIsSafe) {
    auto& meddler = t.world.createObject("M").addComponent<Meddler>();
    Recorder& b = make("B");
    Recorder& late = make("Late");
    Recorder& listener = make("L");
    meddler.trace = &trace;
    meddler.other = &b;
    meddler.late = &late;
    Center::AddObserver(&meddler, "NTF_TEST");
    Center::AddObserver(&b, "NTF_TEST");
    Center::AddObserver(&listener, "NTF_PLAIN");

    // This post goes to the list as it stood; the nested post of another
    // name is delivered inside it.
    EXPECT_EQ(post("NTF_TEST"), (std::vector<std::string>{"meddler", "L:plain", "B"}));
    // Now the changes count: the meddler and B are gone and only the late observer is left. It was
    // added during the first post but did not hear it.
    EXPECT_EQ(post("NTF_TEST"), (std::vector<std::string>{"Late"}));
    EXPECT_TRUE(t.lines().empty());
}

TEST_F(NotificationCenter, AfterQuitOrLossOfItsObjectACenterStartsEmpty) {
    Recorder& a = make("A");
    Center::AddObserver(&a, "NTF_TEST");
    // Kept for its address only, to tell whether a new center was created.
    clNotificationCenter* first = &Center::Instance();
    EXPECT_EQ(first->object().name(), "Notification Center");

    t.world.quit();
    // The registration of A was lost with the first center; this post creates a new one that knows
    // no names.
    EXPECT_TRUE(post("NTF_TEST").empty());
    EXPECT_TRUE(t.logged(kNotFound));
    clNotificationCenter* second = &Center::Instance();
    EXPECT_NE(second, first);

    Center::AddObserver(&a, "NTF_TEST");
    t.world.destroy(&second->object());
    t.step();
    // The same message was already logged after the quit, so the log is emptied to make the last
    // check prove something.
    t.world.log().clear();
    EXPECT_TRUE(post("NTF_TEST").empty());
    EXPECT_TRUE(t.logged(kNotFound));
}

}  // namespace
