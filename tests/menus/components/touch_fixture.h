#pragma once
// A bare menu stage for the touch-driven menu components: a registered menu
// camera (no menu manager), a recorder of posted notifications, and finger
// and mouse events sent through the real input path at world points.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TestWorld.h"
#include "core/clGameRefs.h"
#include "flow/clMenuCamera.h"
#include "messaging/clNotificationCenter.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace touchtest {

// Keeps every notification it observes as "NAME dataStr dataStr2", or
// "NAME -" when it came without data.
class Recorder : public tj::Script {
public:
    std::vector<std::string> seen;

    void Observe(const std::string& aName) { clNotificationCenter::AddObserver(this, aName); }
    void NTF_DOWN(const std::shared_ptr<clNotification>& n) { mKeep(n); }
    void NTF_UP(const std::shared_ptr<clNotification>& n) { mKeep(n); }
    TJ_HANDLERS(Recorder, TJ_HANDLER(Recorder, NTF_DOWN), TJ_HANDLER(Recorder, NTF_UP))

private:
    static std::string mText(const clNotification::DataTable& aData, const std::string& aKey) {
        const auto it = aData.find(aKey);
        if (it == aData.end()) return "<none>";
        const auto* s = std::any_cast<std::string>(&it->second);
        return s ? (s->empty() ? "<empty>" : *s) : "<not a string>";
    }
    void mKeep(const std::shared_ptr<clNotification>& n) {
        if (!n) return;
        if (!n->pData) {
            seen.push_back(n->pName + " -");
            return;
        }
        seen.push_back(n->pName + " " + mText(*n->pData, "dataStr") + " " + mText(*n->pData, "dataStr2"));
    }
};

struct Stage {
    tjtest::TestWorld t;
    tj::Camera* camera = nullptr;
    Recorder* recorder = nullptr;

    explicit Stage(tj::DeviceType device, bool withMenuCamera = true) {
        clGameRefs::pMenuCamera.reset();
        t.world.input().deviceType = device;
        if (withMenuCamera) {
            t.world.beginBuild();
            tj::SceneObject& cam = t.world.createObject("MenuCamera");
            cam.transform().localPosition = {0.0f, 0.0f, -20.0f};
            camera = &cam.addComponent<tj::Camera>();
            camera->orthographicSize = 4.8f;
            cam.addComponent<clMenuCamera>();
            t.world.endBuild();
        }
        recorder = &t.world.createObject("Recorder").addComponent<Recorder>();
        recorder->Observe("NTF_DOWN");
        recorder->Observe("NTF_UP");
    }
    ~Stage() { clGameRefs::pMenuCamera.reset(); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // A scene object with a box collider and a kinematic-able body; the
    // caller adds its script inside build() so the fields are set before
    // the object's creation moment, as a template would.
    tj::SceneObject& collidable(const std::string& name, glm::vec3 at, glm::vec2 size) {
        tj::SceneObject& o = t.world.createObject(name);
        o.transform().localPosition = at;
        o.addComponent<tj::BoxCollider2D>().size = size;
        o.addComponent<tj::Rigidbody2D>();
        return o;
    }

    glm::vec2 screen(glm::vec2 world) const {
        return glm::vec2(camera->worldToScreenPoint(glm::vec3(world, 0.0f)));
    }

    void send(tj::InputEvent::Type type, glm::vec2 world) {
        tj::InputEvent e;
        e.type = type;
        e.position = screen(world);
        t.step(1, 1.0f / 60.0f, {&e, 1});
    }
    // Finger 0.
    void fingerDown(glm::vec2 w) { send(tj::InputEvent::Type::TouchDown, w); }
    void fingerMove(glm::vec2 w) { send(tj::InputEvent::Type::TouchMove, w); }
    void fingerUp(glm::vec2 w) { send(tj::InputEvent::Type::TouchUp, w); }
    void fingerCancel(glm::vec2 w) { send(tj::InputEvent::Type::TouchCancel, w); }
    // Left mouse button.
    void mouseDown(glm::vec2 w) {
        tj::InputEvent e[2];
        e[0].type = tj::InputEvent::Type::MouseMove;
        e[0].position = screen(w);
        e[1].type = tj::InputEvent::Type::MouseDown;
        e[1].position = e[0].position;
        t.step(1, 1.0f / 60.0f, e);
    }
    void mouseMove(glm::vec2 w) { send(tj::InputEvent::Type::MouseMove, w); }
    void mouseUp(glm::vec2 w) { send(tj::InputEvent::Type::MouseUp, w); }

    // What was posted since the last call.
    std::vector<std::string> posted() {
        std::vector<std::string> out;
        out.swap(recorder->seen);
        return out;
    }
};

using Seen = std::vector<std::string>;

}  // namespace touchtest
