#pragma once
// A board to play on: a game camera, a receiver of the end reports, the
// playfield and one engine made from the "Engine" template, with clicks and
// touches sent through the real input path at the holes' screen positions.

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "TestWorld.h"
#include "core/clEngine.h"
#include "core/clGameData.h"
#include "core/clGameRefs.h"
#include "core/clPlayfield.h"
#include "core/clSelector.h"
#include "flow/clGameManager.h"
#include "flow/clMainCamera.h"
#include "flow/clMenuCamera.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace enginetest {

class RecordingGameManager : public clGameManager {
public:
    int victories = 0;
    int gameOvers = 0;
    void mEventPlayerVictory() override {
        ++victories;
        tj::logLine("victory");
    }
    void mEventPlayerGameOver() override {
        ++gameOvers;
        tj::logLine("game over");
    }
};

inline const char* const kNoAssets = "/nonexistent-trijump-assets/";

inline void clearRegistry() {
    clGameRefs::pEngine.reset();
    clGameRefs::pPlayfield.reset();
    clGameRefs::pMainCamera.reset();
    clGameRefs::pMenuCamera.reset();
    clGameRefs::pGameManager.reset();
    clGameRefs::pSoundManager.reset();
    clMenuCamera::isIphoneX = false;
    clGameData::mReset();
}

// The z angle of a rotation, degrees.
inline float zAngle(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.z, q.w)); }

struct Board {
    tjtest::TestWorld t;
    tj::Camera* camera = nullptr;
    RecordingGameManager* manager = nullptr;
    clPlayfield* playfield = nullptr;
    clEngine* engine = nullptr;
    tj::DeviceType device;

    // aspect > 0 fixes the camera's aspect instead of the screen's.
    explicit Board(tj::DeviceType aDevice = tj::DeviceType::Desktop, glm::ivec2 screen = {768, 1024},
                   float aspect = 0.0f, bool notched = false)
        : device(aDevice) {
        clearRegistry();
        clMenuCamera::isIphoneX = notched;
        // The rules need no art: flat sprites, and no images to decode.
        t.world.resources().setAssetRoot(kNoAssets);
        t.world.setScreenSize(screen);
        t.world.input().deviceType = device;

        tj::SceneObject& cam = t.world.createObject("MainCamera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0.0f, 0.0f, -20.0f};
        camera = &cam.addComponent<tj::Camera>();
        camera->orthographicSize = 4.8f;
        if (aspect > 0.0f) camera->setAspect(aspect);

        manager = &t.world.createObject("GameManager").addComponent<RecordingGameManager>();
        clGameRefs::pGameManager = manager;

        tj::Resources& r = t.world.resources();
        tj::SceneObject& field = r.instantiate(*r.load("Playfield"));
        clGameRefs::pPlayfield = std::make_unique<clGenericHolder<clPlayfield>>();
        clGameRefs::pPlayfield->mAssign(field);
        playfield = clGameRefs::pPlayfield->pScript;

        tj::SceneObject& e = r.instantiate(*r.load("Engine"));
        clGameRefs::pEngine = std::make_unique<clGenericHolder<clEngine>>();
        clGameRefs::pEngine->mAssign(e);
        engine = clGameRefs::pEngine->pScript;
        t.step(1);  // start; the engine turns input on in this frame
    }
    ~Board() { clearRegistry(); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    clSelector& hole(int id) const { return *engine->pSelectors[static_cast<size_t>(id)]; }
    glm::vec3 worldOf(int id) const { return hole(id).object().transform().position(); }
    glm::vec2 screenOf(int id) const { return glm::vec2(camera->worldToScreenPoint(worldOf(id))); }

    // Finger or mouse button down at a screen point (one frame), and up.
    void press(glm::vec2 at) {
        std::vector<tj::InputEvent> events;
        tj::InputEvent e;
        e.position = at;
        if (device == tj::DeviceType::Desktop) {
            e.type = tj::InputEvent::Type::MouseMove;
            events.push_back(e);
            e.type = tj::InputEvent::Type::MouseDown;
        } else {
            e.type = tj::InputEvent::Type::TouchDown;
        }
        events.push_back(e);
        t.step(1, 1.0f / 60.0f, events);
    }
    void release(glm::vec2 at) {
        tj::InputEvent e;
        e.position = at;
        e.type = device == tj::DeviceType::Desktop ? tj::InputEvent::Type::MouseUp : tj::InputEvent::Type::TouchUp;
        t.step(1, 1.0f / 60.0f, {&e, 1});
    }
    void click(int id) {
        const glm::vec2 at = screenOf(id);
        press(at);
        release(at);
    }

    int enabledHoles() const {
        int n = 0;
        for (clSelector* s : engine->pSelectors) n += (s->pEnabled && s->pCollider && s->pCollider->enabled) ? 1 : 0;
        return n;
    }
    bool inputOn() const { return enabledHoles() == clEngine::cNUMBER_OF_SELECTORS; }
    bool inputOff() const { return enabledHoles() == 0; }
    bool ended() const { return engine->pPrgCtrl == clEngine::enPrgCtrl::Null; }

    // Frames until the board takes a new peg (or the game has ended).
    void waitForTurn() {
        for (int i = 0; i < 240; ++i) {
            if (ended()) return;
            if (engine->pProcess == clEngine::enProcess::GetSource && inputOn()) return;
            t.step(1);
        }
    }
    void jump(int from, int to) {
        click(from);
        click(to);
        waitForTurn();
    }

    // Active looks of the hole's set, by look index.
    std::array<bool, 6> looks(int id) const {
        std::array<bool, 6> on{};
        const clSelector& s = hole(id);
        for (size_t i = 0; i < 6; ++i) on[i] = s.pPieceSet[static_cast<size_t>(s.pSetIDX)].pSelector[i]->activeSelf();
        return on;
    }
    bool glow(int id, size_t particle) const { return hole(id).pParticles[particle]->activeSelf(); }
    float angle(int id) const { return zAngle(hole(id).object().transform().localRotation); }
    int pegs() const {
        int n = 0;
        for (clSelector* s : engine->pSelectors) n += s->pState == clSelector::enSelectorState::Full ? 1 : 0;
        return n;
    }
};

// The jumps of the triangle from its geometry alone (a step along one of the
// six directions, twice), and small searches over boards of hole ids.
struct Triangle {
    struct Jump {
        int from, over, to;
    };
    std::vector<Jump> jumps;

    Triangle() {
        auto idAt = [](int lin, int col) {
            for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id)
                if (clEngine::cSEL_MATRIX[static_cast<size_t>(id)] == clEngine::stCell(lin, col)) return id;
            return -1;
        };
        const int steps[6][2] = {{0, 2}, {0, -2}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (int id = 0; id < clEngine::cNUMBER_OF_SELECTORS; ++id) {
            const auto c = clEngine::cSEL_MATRIX[static_cast<size_t>(id)];
            for (const auto& d : steps) {
                const int over = idAt(c.pLin + d[0], c.pCol + d[1]);
                const int to = idAt(c.pLin + 2 * d[0], c.pCol + 2 * d[1]);
                if (over >= 0 && to >= 0) jumps.push_back({id, over, to});
            }
        }
    }
    static constexpr unsigned kStart = 0x7FFFu & ~(1u << 4);

    std::vector<Jump> moves(unsigned b) const {
        std::vector<Jump> out;
        for (const Jump& j : jumps)
            if ((b >> j.from & 1u) && (b >> j.over & 1u) && !(b >> j.to & 1u)) out.push_back(j);
        return out;
    }
    static unsigned apply(unsigned b, const Jump& j) { return (b & ~(1u << j.from) & ~(1u << j.over)) | (1u << j.to); }

    // A line of jumps from `b` to a dead end with `pegsLeft` pegs.
    bool lineTo(unsigned b, int pegsLeft, std::vector<Jump>& line, std::vector<char>& failed) const {
        if (failed[b]) return false;
        const auto next = moves(b);
        if (next.empty()) {
            if (__builtin_popcount(b) == pegsLeft) return true;
        }
        for (const Jump& j : next) {
            line.push_back(j);
            if (lineTo(apply(b, j), pegsLeft, line, failed)) return true;
            line.pop_back();
        }
        failed[b] = 1;
        return false;
    }
    std::vector<Jump> lineTo(int pegsLeft) const {
        std::vector<Jump> line;
        std::vector<char> failed(1u << 15, 0);
        lineTo(kStart, pegsLeft, line, failed);
        return line;
    }
};

}  // namespace enginetest
