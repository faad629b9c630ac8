// The scripted-input format: what a good file gives, and that each kind of
// mistake is reported with its file name and line number.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScriptedInput.h"
#include "support/TempDir.h"

namespace {

using Type = tj::InputEvent::Type;

// The script mixes what a hand-written file may hold: tabs between words, a CRLF ending, a line of
// spaces only, a comment after an event. Finger 0 goes down again in frame 22, the frame that
// lifted it, which is legal because the lift stands on the earlier line.
TEST(ScriptedInput, ParsesEveryEventKindWithCommentsAndBlankLines) {
    const tj::ScriptedInputResult r = tj::parseScriptedInput(
        "# a comment line\n"
        "\n"
        "0 mouse move 1 2\n"
        "12 mouse down 384 512   # trailing comment\n"
        "12\tmouse up 383.5 -4 left\r\n"
        "13 mouse down 5 6 right\n"
        "13 mouse up 5 6 right\n"
        "14 mouse down 5 6 middle\n"
        "14 mouse up 5 6 middle\n"
        "   \n"
        "20 touch down 0 100 200\n"
        "21 touch move 0 110 210\n"
        "22 touch up 0 110 210\n"
        "22 touch down 0 1 1\n"
        "23 touch down 9 2 2\n"
        "24 touch cancel 0 1 1\n"
        "24 touch up 9 2 2\n"
        "25 key escape\n"
        "25 key p\n"
        "26 focus lost",  // no final newline
        "input.txt");
    ASSERT_TRUE(r.ok) << r.error;
    // Fields that an event's line does not give stay 0 here, so a mouse row has finger 0 and a key
    // row has position 0, 0.
    struct Expected {
        int64_t frame;
        Type type;
        int button;
        int finger;
        float x, y;
    };
    // One row per event line, in file order. A mouse line without a button means left: the press
    // in frame 12 names none, its release says "left", and both expect button 0.
    const Expected expected[] = {
        {0, Type::MouseMove, 0, 0, 1, 2},        {12, Type::MouseDown, 0, 0, 384, 512},
        {12, Type::MouseUp, 0, 0, 383.5f, -4},   {13, Type::MouseDown, 1, 0, 5, 6},
        {13, Type::MouseUp, 1, 0, 5, 6},         {14, Type::MouseDown, 2, 0, 5, 6},
        {14, Type::MouseUp, 2, 0, 5, 6},         {20, Type::TouchDown, 0, 0, 100, 200},
        {21, Type::TouchMove, 0, 0, 110, 210},   {22, Type::TouchUp, 0, 0, 110, 210},
        {22, Type::TouchDown, 0, 0, 1, 1},       {23, Type::TouchDown, 0, 9, 2, 2},
        {24, Type::TouchCancel, 0, 0, 1, 1},     {24, Type::TouchUp, 0, 9, 2, 2},
        {25, Type::KeyDown, 0, 0, 0, 0},         {25, Type::KeyDown, 0, 0, 0, 0},
        {26, Type::FocusLost, 0, 0, 0, 0},
    };
    // Must stop the test on a mismatch, because the loop runs over the parsed events and would
    // index past the end of the table if there were more of them than rows.
    ASSERT_EQ(r.events.size(), std::size(expected));
    for (size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = r.events[i];
        EXPECT_EQ(e.frame, expected[i].frame);
        EXPECT_EQ(e.event.type, expected[i].type);
        // Only presses and releases carry a button worth checking; finger and position are
        // compared for every kind of event.
        if (expected[i].type == Type::MouseDown || expected[i].type == Type::MouseUp) {
            EXPECT_EQ(e.event.button, expected[i].button);
        }
        EXPECT_EQ(e.event.fingerId, expected[i].finger);
        // Exact comparison works because each coordinate in the script, 383.5 included, has an
        // exact float value.
        EXPECT_EQ(e.event.position, glm::vec2(expected[i].x, expected[i].y));
    }
    // The table has no column for keys, so the two key lines of frame 25 are checked by index:
    // seven mouse and seven touch events come before them, which puts them at 14 and 15. Adding an
    // event line above them shifts these numbers.
    EXPECT_EQ(r.events[14].event.key, tj::Key::Escape);
    EXPECT_EQ(r.events[15].event.key, tj::Key::P);
}

TEST(ScriptedInput, EveryKeyHasANameThatReadsBack) {
    const std::pair<tj::Key, const char*> keys[] = {
        {tj::Key::Escape, "escape"}, {tj::Key::P, "p"},         {tj::Key::Left, "left"},
        {tj::Key::Right, "right"},   {tj::Key::Up, "up"},       {tj::Key::Down, "down"},
        {tj::Key::Enter, "enter"},   {tj::Key::Space, "space"}, {tj::Key::Tab, "tab"},
        {tj::Key::BackTab, "shift+tab"},
    };
    // A key added to the enum stops the build here until it gets a row: ten rows against a count
    // that includes Other.
    static_assert(std::size(keys) == tj::kKeyCount - 1, "every key but Other");
    for (const auto& [key, name] : keys) {
        SCOPED_TRACE(name);
        // Checks the name in both directions, from key to name here and from name to key through a
        // whole script line below.
        EXPECT_EQ(tj::keyName(key), name);
        const auto r = tj::parseScriptedInput(std::string("7 key ") + name + "\n", "k.txt");
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].frame, 7);
        EXPECT_EQ(r.events[0].event.type, Type::KeyDown);
        EXPECT_EQ(r.events[0].event.key, key);
    }
    // Only there to fill the out parameter; the call is expected to fail, so its value is not
    // looked at.
    tj::Key unused{};
    EXPECT_FALSE(tj::keyFromName("", unused));
    EXPECT_EQ(tj::keyName(tj::Key::Other), "");
}

TEST(ScriptedInput, AnEmptyScriptHasNoEvents) {
    // A script without events is a success. Failed parses return no events either, so only the ok
    // flag tells the two apart.
    for (const char* text : {"", "\n\n", "# only a comment\n"}) {
        const auto r = tj::parseScriptedInput(text, "x");
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(ScriptedInput, MistakesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 mouse down 1 2\n# fine\n3 mouse up 4\n", "in.txt:3: expected x and y"},
        {"mouse down 1 2\n", "in.txt:1: expected a frame number, got 'mouse'"},
        {"-1 mouse move 1 2\n", "in.txt:1: expected a frame number, got '-1'"},
        {"1.5 mouse move 1 2\n", "in.txt:1: expected a frame number, got '1.5'"},
        {"99999999999999999999 mouse move 1 2\n", "in.txt:1: expected a frame number, got '99999999999999999999'"},
        {"1\n", "in.txt:1: expected 'mouse', 'touch', 'key' or 'focus' after the frame number"},
        {"1 keyboard down 1 2\n", "in.txt:1: expected 'mouse', 'touch', 'key' or 'focus', got 'keyboard'"},
        {"1 key shift\n",
         "in.txt:1: expected 'escape', 'p', 'left', 'right', 'up', 'down', 'enter', 'space', 'tab' or 'shift+tab', "
         "got 'shift'"},
        {"1 key Left\n",
         "in.txt:1: expected 'escape', 'p', 'left', 'right', 'up', 'down', 'enter', 'space', 'tab' or 'shift+tab', "
         "got 'Left'"},
        {"1 key enter now\n", "in.txt:1: unexpected 'now' after the key"},
        {"1 focus gained\n", "in.txt:1: expected 'lost' after 'focus'"},
        {"1 mouse\n", "in.txt:1: expected 'down', 'up' or 'move' after 'mouse'"},
        {"1 mouse click 1 2\n", "in.txt:1: expected 'down', 'up' or 'move', got 'click'"},
        {"1 mouse move x 2\n", "in.txt:1: bad x 'x'"},
        {"1 mouse move 1 nan\n", "in.txt:1: bad y 'nan'"},
        {"1 mouse move 1 2 3\n", "in.txt:1: unexpected '3' after x and y"},
        {"1 mouse down 1 2 thumb\n", "in.txt:1: expected 'left', 'right' or 'middle', got 'thumb'"},
        {"1 mouse down 1 2 left extra\n", "in.txt:1: unexpected 'extra' after the button"},
        {"1 touch press 0 1 2\n", "in.txt:1: expected 'down', 'move', 'up' or 'cancel', got 'press'"},
        {"1 touch down\n", "in.txt:1: expected a finger id, then x and y"},
        {"1 touch down -1 5 5\n", "in.txt:1: bad finger id '-1'"},
        {"1 touch down 0 5\n", "in.txt:1: expected x and y"},
        {"1 touch down 0 5 5 5\n", "in.txt:1: unexpected '5' after x and y"},
        {"5 mouse move 1 2\n4 mouse move 1 2\n", "in.txt:2: frame 4 comes before frame 5"},
        // Events that cannot happen in that order.
        {"1 touch down 0 1 1\n2 touch down 0 1 1\n", "in.txt:2: finger 0 is already down"},
        {"1 touch move 3 1 1\n", "in.txt:1: finger 3 is not down"},
        {"1 touch down 0 1 1\n2 touch up 0 1 1\n3 touch cancel 0 1 1\n", "in.txt:3: finger 0 is not down"},
        {"1 mouse down 1 1\n2 mouse down 1 1\n", "in.txt:2: mouse button left is already down"},
        {"1 mouse down 1 1 right\n2 mouse up 1 1\n", "in.txt:2: mouse button left is not down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = tj::parseScriptedInput(c.text, "in.txt");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        // Good lines before the mistake are dropped too: the first row starts with a valid press,
        // yet no event comes back, so half a script can't be played by accident.
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(ScriptedInput, LoadsAFileAndReportsOneThatCannotBeRead) {
    const tjtest::TempDir tmp;
    const std::filesystem::path& dir = tmp.path();
    const std::string good = (dir / "good.txt").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(good) << "3 touch down 1 10 20\n4 touch up 1 10 20\n";
    const auto r = tj::loadScriptedInput(good);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[1].frame, 4);

    const std::string bad = (dir / "bad.txt").string();
    std::ofstream(bad) << "3 touch down 1 10 20\n\n4 touch up 1\n";
    EXPECT_EQ(tj::loadScriptedInput(bad).error, bad + ":3: expected x and y");

    // On Linux a directory can be opened for reading and fails only at the read, so this covers
    // both points of failure with one message.
    for (const std::string& unreadable : {(dir / "missing.txt").string(), dir.string()}) {
        const auto m = tj::loadScriptedInput(unreadable);
        EXPECT_FALSE(m.ok);
        EXPECT_EQ(m.error, unreadable + ": cannot read the file");
    }
}

// A file, or a device, bigger than the limit is refused before it is read
// whole; up to the limit it reads, from a pipe as from a file.
TEST(ScriptedInput, RefusesMoreThanTheLimit) {
    const tjtest::TempDir tmp;
    const std::string script = "3 touch down 1 10 20\n4 touch up 1 10 20\n";
    const std::string path = (tmp / "in.txt").string();
    std::ofstream(path) << script;
    struct Case {
        size_t limit;
        bool ok;
        std::string error;
    };
    // The limit is inclusive. The script is 40 bytes long, so a limit of 40 loads it and 39
    // refuses it.
    const size_t under = script.size() - 1;
    for (const Case& c : {Case{script.size(), true, ""},
                          Case{under, false, path + ": larger than the limit of " + std::to_string(under) + " bytes"}}) {
        SCOPED_TRACE(c.limit);
        const auto r = tj::loadScriptedInput(path, c.limit);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.events.size(), c.ok ? 2u : 0u);
    }

    // This device never ends and has no useful size to ask for, so the load returns only if it
    // counts bytes while reading.
    const auto zero = tj::loadScriptedInput("/dev/zero");
    EXPECT_FALSE(zero.ok);
    // The default limit is reported in MiB, while the odd limit of 39 above is reported in bytes.
    EXPECT_EQ(zero.error, "/dev/zero: larger than the limit of 64 MiB");
    EXPECT_EQ(tj::kMaxScriptedInputBytes, size_t{64} << 20);

    // A pipe, as "--input <(...)" gives.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Written before anyone reads, which does not block because 40 bytes fit in the pipe's buffer.
    // The write end is then closed so that the load sees the end of the input; left open, the read
    // would wait for more.
    ASSERT_EQ(::write(ends[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(ends[1]);
    // The path names the descriptor by number, so the read end has to stay open until the load
    // returns.
    const auto piped = tj::loadScriptedInput("/dev/fd/" + std::to_string(ends[0]));
    ::close(ends[0]);
    EXPECT_TRUE(piped.ok) << piped.error;
    EXPECT_EQ(piped.events.size(), 2u);
}

}  // namespace
