/*
 * Checks an orthographic camera's mapping between screen pixels and world units, its clip matrix,
 * its aspect ratio and the choice of the main camera. Tests build their own TestWorld, place
 * cameras in it and compare the results with values worked out from size, aspect and position.
 * Pixels count from the bottom-left corner, and orthographicSize is half the height of the view.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace {

// The tolerance is absolute, 0.001 on each axis, to leave room for float rounding; `what` names
// the point in a failure.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

struct MappingCase {
    const char* name;
    glm::ivec2 screen;
    tj::Rect viewport;
    float size;
    glm::vec3 position;
    float aspect;
    tj::Rect pixelRect;
};

TEST(CameraTest, ScreenAndWorldMapOntoEachOtherAtEveryAspect) {
    // Aspect is the viewport's width over its height in pixels. The right half of 768x1024 is 384
    // pixels wide and starts at x = 384, so its aspect is 384 / 1024 = 0.375.
    const MappingCase cases[] = {
        {"tablet 768x1024", {768, 1024}, {0, 0, 1, 1}, 4.8f, {0, 0, -20}, 0.75f, {0, 0, 768, 1024}},
        {"phone 1080x1920", {1080, 1920}, {0, 0, 1, 1}, 4.8f, {1, -2, -20}, 0.5625f, {0, 0, 1080, 1920}},
        {"notched 1125x2436", {1125, 2436}, {0, 0, 1, 1}, 6.0f, {0, 0, -10}, 1125.0f / 2436.0f, {0, 0, 1125, 2436}},
        {"landscape 1024x768", {1024, 768}, {0, 0, 1, 1}, 5.0f, {3, 0, 0}, 1024.0f / 768.0f, {0, 0, 1024, 768}},
        {"right half of 768x1024", {768, 1024}, {0.5f, 0, 0.5f, 1}, 5.0f, {0, 0, -20}, 0.375f, {384, 0, 384, 1024}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        tjtest::TestWorld t;
        t.world.setScreenSize(c.screen);
        auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
        cam.object().transform().localPosition = c.position;
        cam.orthographicSize = c.size;
        cam.viewport = c.viewport;

        EXPECT_NEAR(cam.aspect(), c.aspect, 1e-5f);
        const tj::Rect r = cam.pixelRect();
        EXPECT_EQ(r.x, c.pixelRect.x);
        EXPECT_EQ(r.y, c.pixelRect.y);
        EXPECT_EQ(r.width, c.pixelRect.width);
        EXPECT_EQ(r.height, c.pixelRect.height);

        // Corners of the pixel rectangle are the edges of the visible area;
        // the bottom-left pixel corner is the bottom-left of the world view.
        const float halfW = c.size * c.aspect;
        // For the tablet case the half width is 4.8 * 0.75 = 3.6, so the view runs from -3.6 to
        // 3.6 across and from -4.8 to 4.8 upwards.
        const glm::vec3 p = c.position;
        // The z of a screen point is the distance ahead of the camera: 20 from a camera at z = -20
        // gives world z = 0.
        expectNear(cam.screenToWorldPoint({r.x, r.y, 20}), {p.x - halfW, p.y - c.size, p.z + 20}, "bottom-left");
        expectNear(cam.screenToWorldPoint({r.x + r.width, r.y + r.height, 0}), {p.x + halfW, p.y + c.size, p.z},
                   "top-right");
        expectNear(cam.screenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0}), p, "centre");

        // Round trips, including points outside the viewport.
        const glm::vec3 screens[] = {{10, 20, 0}, {r.x + 100, 700, 5}, {-50, 2000, 1}};
        for (const glm::vec3& s : screens)
            expectNear(cam.worldToScreenPoint(cam.screenToWorldPoint(s)), s, "screen round trip");
        const glm::vec3 worlds[] = {{0, 0, 0}, {1.5f, -3.25f, 2}, {-7, 9, 0}};
        for (const glm::vec3& w : worlds)
            expectNear(cam.screenToWorldPoint(cam.worldToScreenPoint(w)), w, "world round trip");
        EXPECT_NEAR(cam.worldToScreenPoint({0, 0, 0}).z, -p.z, 1e-5f);

        // The backend's matrix agrees with the mapping: the view's corners are clip -1 and 1.
        const glm::mat4 vp = cam.viewProjection();
        // Compared below without dividing by w, which an orthographic projection leaves at 1.
        const glm::vec4 bl = vp * glm::vec4(p.x - halfW, p.y - c.size, 0, 1);
        const glm::vec4 tr = vp * glm::vec4(p.x + halfW, p.y + c.size, 0, 1);
        EXPECT_NEAR(bl.x, -1, 1e-4f);
        EXPECT_NEAR(bl.y, -1, 1e-4f);
        EXPECT_NEAR(tr.x, 1, 1e-4f);
        EXPECT_NEAR(tr.y, 1, 1e-4f);
    }
}

TEST(CameraTest, ClipDepthSpansTheClipPlanes) {
    tjtest::TestWorld t;
    auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
    cam.object().transform().localPosition = glm::vec3(0, 0, -20);
    const glm::mat4 vp = cam.viewProjection();
    // Depth grows along +z, so the near plane lies at -20 + nearClipPlane. It must come out at -1
    // and the far plane at 1, the OpenGL clip range.
    EXPECT_NEAR((vp * glm::vec4(0, 0, -20 + cam.nearClipPlane, 1)).z, -1, 1e-5f);
    EXPECT_NEAR((vp * glm::vec4(0, 0, -20 + cam.farClipPlane, 1)).z, 1, 1e-5f);
}

TEST(CameraTest, FixedAspectOverridesTheScreen) {
    tjtest::TestWorld t;
    t.world.setScreenSize({1080, 1920});
    auto& cam = t.world.createObject("Cam").addComponent<tj::Camera>();
    cam.orthographicSize = 5.0f;
    cam.setAspect(0.75f);
    EXPECT_EQ(cam.aspect(), 0.75f);
    // The fixed aspect gives a half width of 5 * 0.75 = 3.75; the screen's own 0.5625 would give
    // 2.8125.
    expectNear(cam.screenToWorldPoint({1080, 1920, 0}), {3.75f, 5.0f, 0.0f}, "fixed");
    cam.resetAspect();
    EXPECT_NEAR(cam.aspect(), 0.5625f, 1e-6f);

    // Follows a resized screen.
    t.world.setScreenSize({1024, 768});
    EXPECT_NEAR(cam.aspect(), 1024.0f / 768.0f, 1e-6f);
    // A screen with no pixels yet maps to the camera's own position.
    t.world.setScreenSize({0, 0});
    // Width over height would be 0 / 0 here, so 1 is expected in its place.
    EXPECT_EQ(cam.aspect(), 1.0f);
    expectNear(cam.screenToWorldPoint({10, 10, 0}), {0, 0, 0}, "empty screen");
}

TEST(CameraTest, MainIsTheLowestDepthEnabledMainCamera) {
    tjtest::TestWorld t;
    EXPECT_EQ(tj::Camera::main(), nullptr);
    auto& untagged = t.world.createObject("Other").addComponent<tj::Camera>();
    // The lowest depth of all three cameras, so this one would win if the tag were not looked at.
    untagged.depth = -5.0f;
    EXPECT_EQ(tj::Camera::main(), nullptr);

    auto& high = t.world.createObject("High").addComponent<tj::Camera>();
    high.object().tag = "MainCamera";
    high.depth = 3.0f;
    auto& low = t.world.createObject("Low").addComponent<tj::Camera>();
    low.object().tag = "MainCamera";
    low.depth = 1.0f;
    EXPECT_EQ(tj::Camera::main(), &low);
    low.enabled = false;
    EXPECT_EQ(tj::Camera::main(), &high);
    // The other way to drop out: here the object is inactive while the component stays enabled.
    // With low still disabled, no camera is left.
    high.object().setActive(false);
    EXPECT_EQ(tj::Camera::main(), nullptr);
    // Active again, so that the null after the destroy comes from the camera being gone and not
    // from an inactive object.
    high.object().setActive(true);

    // A destroyed camera leaves the list.
    t.world.destroy(&high.object());
    t.step();
    EXPECT_EQ(tj::Camera::main(), nullptr);
    // The untagged camera and the disabled one stay listed; main() passes over them.
    EXPECT_EQ(t.world.render().cameras().size(), 2u);
}

}  // namespace
