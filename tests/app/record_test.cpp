// --record: a played game written as scripted input, frame by frame, that
// --input plays again to the same board and the same end screen; what the
// format cannot say put the way the input takes it; a file that cannot be
// written refused before the game starts.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProbe.h"
#include "app/InputRecorder.h"
#include "app/ScriptedInput.h"
#include "core/clEngine.h"
#include "menus/clMenuManager.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "support/GameSession.h"
#include "support/TempDir.h"

namespace {

using tjtest::GameSession;
using Menus = clMenuManager;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines that are events, without the comments.
std::vector<std::string> eventLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

struct stEnd {
    uint32_t board = 0;
    std::string text;
};

// A game played by a player with the mouse (or a finger) and a few keys,
// recorded, then replayed from the file alone for as many frames: the same
// board, the same victory text, and a record of the replay with the very
// same events.
TEST(Record, APlayedGameReplaysToTheSameBoardAndTexts) {
    for (const tj::DeviceType device : {tj::DeviceType::Desktop, tj::DeviceType::Handheld}) {
        const bool touch = device == tj::DeviceType::Handheld;
        SCOPED_TRACE(touch ? "touch" : "mouse");
        const tjtest::TempDir tmp(touch ? "touch" : "mouse");
        const auto first = tmp / "game.txt";
        stEnd played;
        int64_t frames = 0;
        {
            GameSession s(touch ? "played-touch" : "played-mouse", [&](tj::Options& o) {
                o.device = device;
                o.recordPath = first.string();
            });
            ASSERT_TRUE(s.started());
            ASSERT_TRUE(s.boot());
            ASSERT_TRUE(s.script("0 key tab\n3 key down\n6 key up\n"));
            ASSERT_TRUE(s.startGame());
            // A run that stopped here would leave a file --input takes.
            const tj::ScriptedInputResult prefix = tj::loadScriptedInput(first.string());
            ASSERT_TRUE(prefix.ok) << prefix.error;
            EXPECT_FALSE(prefix.events.empty());
            ASSERT_TRUE(s.playToEnd(true));
            ASSERT_TRUE(s.atScreen(Menus::SUB_IDX_VICTORY));
            played.board = tj::probe::board(*tj::probe::engine());
            played.text = tj::probe::endScreenText(Menus::SUB_IDX_VICTORY).value_or("");
            frames = s.framesRun();
        }
        const std::string record = readText(first);
        EXPECT_NE(record.find("# replay: trijump --headless --seed 1 --screen 768x1024 --dt 0.016666668" +
                              std::string(touch ? " --device handheld" : "") + " --input " + first.string()),
                  std::string::npos)
            << record.substr(0, 300);
        EXPECT_NE(record.find("# the end, after " + std::to_string(frames) + " frames\n"), std::string::npos);
        const tj::ScriptedInputResult script = tj::loadScriptedInput(first.string());
        ASSERT_TRUE(script.ok) << script.error;
        EXPECT_TRUE(std::any_of(script.events.begin(), script.events.end(),
                                [](const auto& e) { return e.event.type == tj::InputEvent::Type::KeyDown; }));

        const auto second = tmp / "again.txt";
        GameSession replay(touch ? "replay-touch" : "replay-mouse", [&](tj::Options& o) {
            o.device = device;
            o.input = script.events;
            o.recordPath = second.string();
        });
        ASSERT_TRUE(replay.started());
        replay.frames(static_cast<int>(frames));
        ASSERT_TRUE(tj::probe::screenOnShow(Menus::SUB_IDX_VICTORY));
        EXPECT_EQ(tj::probe::board(*tj::probe::engine()), played.board);
        EXPECT_EQ(tj::probe::endScreenText(Menus::SUB_IDX_VICTORY).value_or(""), played.text);
        EXPECT_EQ(__builtin_popcount(played.board), 1);
        replay.world().quit();
        EXPECT_EQ(eventLines(readText(second)), eventLines(record));
    }
}

// Events as the system gives them, and the lines written: the mouse's own
// finger (-1) and later fingers take the smallest free ids, a second press
// is the move the input makes of it, lifts of what is not down and keys
// the game does not know are left out. Each frame is on the disk when it
// is recorded.
TEST(Record, WritesWhatTheInputTakesInTheFormatsWords) {
    using T = tj::InputEvent::Type;
    auto ev = [](T type, float x, float y, int finger = 0, int button = 0) {
        tj::InputEvent e;
        e.type = type;
        e.position = {x, y};
        e.fingerId = finger;
        e.button = button;
        return e;
    };
    tj::InputEvent other;
    other.type = T::KeyDown;
    tj::InputEvent enter = other;
    enter.key = tj::Key::Enter;
    tj::InputEvent focus;
    focus.type = T::FocusLost;

    const tjtest::TempDir tmp;
    const std::string path = (tmp / "r.txt").string();
    tj::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, error)) << error;
    ASSERT_TRUE(recorder.record(0, std::vector<tj::InputEvent>{ev(T::TouchDown, 1.5f, 2.25f, -1), ev(T::TouchDown, 3, 4, 7),
                                                                ev(T::TouchMove, 5, 6, -1)}));
    EXPECT_EQ(readText(path), "0 touch down 0 1.5 2.25\n0 touch down 1 3 4\n0 touch move 0 5 6\n");
    ASSERT_TRUE(recorder.record(1, std::vector<tj::InputEvent>{}));
    ASSERT_TRUE(recorder.record(
        2, std::vector<tj::InputEvent>{ev(T::TouchUp, 5, 6, -1), ev(T::TouchUp, 9, 9, 42), ev(T::TouchDown, 1, 1, 8),
                                       ev(T::TouchDown, 2, 2, 8), ev(T::TouchCancel, 3, 4, 7)}));
    ASSERT_TRUE(recorder.record(3, std::vector<tj::InputEvent>{ev(T::MouseUp, 1, 1), ev(T::MouseDown, 10, 20, 0, 1),
                                                                ev(T::MouseDown, 11, 21, 0, 1), ev(T::MouseUp, 12, 22, 0, 1),
                                                                ev(T::MouseDown, 0, 0, 0, 5), other, enter, focus}));
    recorder.finish(4);
    EXPECT_FALSE(recorder.isOpen());
    const std::string text = readText(path);
    EXPECT_EQ(text,
              "0 touch down 0 1.5 2.25\n0 touch down 1 3 4\n0 touch move 0 5 6\n"
              "2 touch up 0 5 6\n2 touch down 0 1 1\n2 touch move 0 2 2\n2 touch cancel 1 3 4\n"
              "3 mouse down 10 20 right\n3 mouse move 11 21\n3 mouse up 12 22 right\n3 key enter\n3 focus lost\n"
              "# the end, after 4 frames\n");
    const tj::ScriptedInputResult back = tj::parseScriptedInput(text, "r.txt");
    EXPECT_TRUE(back.ok) << back.error;
}

// A record that cannot be written stops the run before anything starts,
// with one line naming the file and why.
TEST(Record, AFileThatCannotBeWrittenIsRefusedAtTheStart) {
    const tjtest::TempDir tmp;
    const std::string noFolder = (tmp / "no-such-folder" / "r.txt").string();
    const std::string folder = tmp.str();
    const std::string pipe = (tmp / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {noFolder, "ERROR: --record: " + noFolder + ": cannot write the file (No such file or directory)"},
        {folder, "ERROR: --record: " + folder + ": cannot write the file (Is a directory)"},
        // Rather than a game that waits for a reader before it starts.
        {pipe, "ERROR: --record: " + pipe + ": cannot write the file (a pipe nobody reads)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameSession s("unwritable", [&](tj::Options& o) { o.recordPath = c.path; });
        EXPECT_FALSE(s.started());
        EXPECT_TRUE(s.world().log().contains(c.line)) << (s.world().log().lines().empty() ? "" : s.world().log().lines().back());
        EXPECT_EQ(s.world().find("MenuManager"), nullptr) << "nothing was started";
    }
}

}  // namespace
