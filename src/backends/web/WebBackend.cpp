/*
 * Page listeners written in JavaScript call exported C functions, which queue events and wake the
 * loop; pollEvents later drains that queue and turns the events into the game's input. The queue
 * and the wake callback are file-wide, because the exported functions have no backend to hand.
 * Polling also re-measures the canvas, so input mapping and drawing share the sizes found there. A
 * frame asks for its events and its length, then presents: the batcher sends clips, fills and
 * triangle batches through Sink to WebGL, uploading textures on first use. frameDone closes the
 * frame by moving the fallback audio clock and dropping textures long unused.
 */
#include "backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <deque>

#include "backends/common/PointerInput.h"
#include "backends/common/Uploads.h"
#include "backends/web/WebServices.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Texture.h"

namespace {

// What the page's listeners saw since the last frame, in arrival order.
struct PageEvent {
    // `pointer` has meaning for Pointer events and `key` for Key events; FocusLost carries
    // neither.
    enum class Kind { Pointer, Key, FocusLost } kind = Kind::Pointer;
    tj::PointerSample pointer;
    tj::Key key = tj::Key::Other;
};
// A function-local static, so the queue is built on first use, whichever caller comes first.
std::deque<PageEvent>& pageEvents() {
    static std::deque<PageEvent> events;
    return events;
}
void (*g_wake)() = nullptr;
// The event is queued before the wake, so a callback that polls at once already finds it. Until
// setOnWake has been called, events simply wait for the next poll.
void push(const PageEvent& e) {
    pageEvents().push_back(e);
    if (g_wake) g_wake();
}

}  // namespace

extern "C" {

// Called by the page's pointer listeners (kind 0 mouse, 1 touch, 2 pen;
// phase 0 down, 1 move, 2 up, 3 cancel), CSS pixels from the canvas's corner.
EMSCRIPTEN_KEEPALIVE void tj_web_pointer(int kind, int phase, int id, float x, float y, int button, int buttons) {
    PageEvent e;
    // The page's numbers are cast straight to the enums, so PointerKind and PointerPhase must keep
    // the order listed above. Clamping keeps a stray number within them: kind 7 becomes 2, a pen.
    e.pointer.kind = static_cast<tj::PointerKind>(std::clamp(kind, 0, 2));
    e.pointer.phase = static_cast<tj::PointerPhase>(std::clamp(phase, 0, 3));
    e.pointer.pointerId = id;
    e.pointer.css = {x, y};
    e.pointer.button = button;
    e.pointer.buttons = buttons;
    push(e);
}

// The values of tj::Key (1 Escape, 2 P, 3..6 the arrows, 7 Enter, 8 Space,
// 9 Tab, 10 Shift+Tab); anything else is dropped.
EMSCRIPTEN_KEEPALIVE void tj_web_key(int key) {
    // The upper bound follows kKeyCount, but the key table in tj_web_listen holds its own numbers:
    // a change to tj::Key must be made there too.
    if (key < 1 || key >= static_cast<int>(tj::kKeyCount)) return;
    PageEvent e;
    e.kind = PageEvent::Kind::Key;
    e.key = static_cast<tj::Key>(key);
    push(e);
}

// Reached from both the window's blur and the page being hidden, so leaving a tab can queue two of
// these in a row.
EMSCRIPTEN_KEEPALIVE void tj_web_focus_lost() {
    PageEvent e;
    e.kind = PageEvent::Kind::FocusLost;
    push(e);
}

// A resize or the page shown again: nothing for the game, but the picture
// must follow.
EMSCRIPTEN_KEEPALIVE void tj_web_wake() {
    // Queues nothing: the poll of the woken frame measures the canvas anew through refreshSize.
    if (g_wake) g_wake();
}

}  // extern "C"

// The page's listeners. Keys on the window, so that a synthetic Escape
// dispatched there (the back gesture) arrives like a real one.
EM_JS(void, tj_web_listen, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    canvas.style.touchAction = 'none';
    var kinds = {mouse: 0, touch: 1, pen: 2};
    function send(phase) {
        // Each listener gets its own closure, which remembers the phase it reports.
        return function(e) {
            // Measured for every event, since scrolling or layout can move the canvas. With its
            // left edge at 30, a clientX of 130 is reported as 100.
            var r = canvas.getBoundingClientRect();
            var kind = kinds[e.pointerType];
            // A pointer type the browser does not name as mouse, touch or pen is treated as a
            // finger.
            if (kind === undefined) kind = 1;
            // Capture keeps a drag's moves and its release coming to the canvas after the pointer
            // has left it. The call throws when the pointer is no longer active; the press is
            // still reported then, just without capture.
            if (phase === 0 && canvas.setPointerCapture) {
                try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
            }
            _tj_web_pointer(kind, phase, e.pointerId, e.clientX - r.left, e.clientY - r.top, e.button, e.buttons);
            if (e.cancelable) e.preventDefault();
        };
    }
    canvas.addEventListener('pointerdown', send(0));
    canvas.addEventListener('pointermove', send(1));
    canvas.addEventListener('pointerup', send(2));
    canvas.addEventListener('pointercancel', send(3));
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // Arrows and Tab walk on while held; the page neither scrolls nor
    // moves its own focus for the keys the game takes.
    var keys = {Escape: 1, p: 2, P: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6, Enter: 7, ' ': 8,
                Tab: 9};
    window.addEventListener('keydown', function(e) {
        var key = keys[e.key];
        // Combinations with Alt, Ctrl or Meta stay with the browser. Shift is let through, as
        // Shift+Tab is a key of its own.
        if (key === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
        if (key === 9 && e.shiftKey) key = 10;
        // This comes before the repeat test so that a held Space, whose repeats the game does not
        // get, still does not scroll the page. Escape and P (1 and 2) keep their browser
        // behaviour.
        if (key >= 3) e.preventDefault();
        // Repeats of Escape, P, Enter and Space end here; those of the arrows, Tab and Shift+Tab
        // go on to the game.
        if (e.repeat && (key < 3 || key === 7 || key === 8)) return;
        _tj_web_key(key);
    });
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') _tj_web_focus_lost();
    });
    window.addEventListener('blur', function() { _tj_web_focus_lost(); });
    window.addEventListener('resize', function() { _tj_web_wake(); });
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState !== 'hidden') _tj_web_wake();
    });
});

// The safe-area insets (a notch, a home bar) in device pixels, top, right,
// bottom, left: the page's #safe-area probe is padded by them (style.css),
// since env() is readable only through a style.
EM_JS(void, tj_web_safe_insets, (double ratio, int* out), {
    var probe = document.getElementById('safe-area');
    var style = probe ? getComputedStyle(probe) : null;
    var sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    for (var i = 0; i < 4; i++) {
        // Computed padding reads like "47px", of which parseFloat takes the 47; at a ratio of 3
        // that gives 141 device pixels. A missing probe or an unreadable value counts as no inset.
        var css = style ? parseFloat(style[sides[i]]) : 0;
        // `out` is a byte address and HEAP32 is indexed in 4-byte ints, hence the shift. The
        // caller must provide room for four ints.
        HEAP32[(out >> 2) + i] = isFinite(css) && css > 0 ? Math.round(css * ratio) : 0;
    }
});

// Where the game is drawn, in CSS pixels of the page, and its size in its
// own pixels, for whoever taps it from outside (the browser tests).
EM_JS(void, tj_web_game_area, (double x, double y, double width, double height, int pixelsX, int pixelsY), {
    window.trijumpArea = {x: x, y: y, width: width, height: height, pixels: [pixelsX, pixelsY]};
});

namespace tj {

// There is one callback for the whole page: a later call replaces the earlier one, and null turns
// waking off.
void web::setOnWake(void (*wake)()) { g_wake = wake; }

namespace {

// Counted in presented frames, not in time, so textures do not age while the game waits for input.
constexpr int64_t kUnusedFrames = 600;
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;

// Positions come in the game area's pixels with y downwards, and GL's clip space has y upwards.
// With uSize (800, 600), the point (0, 0) becomes (-1, 1), the top left, and (800, 600) becomes
// (1, -1).
const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec4 aColor;
attribute vec2 aUv;
uniform vec2 uSize;
varying vec4 vColor;
varying vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";
// The vertex colour tints the texture; with the white pixel bound, it comes out unchanged. GLSL ES
// has no default float precision in fragment shaders, so the precision line is required.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec4 vColor;
varying vec2 vUv;
void main() { gl_FragColor = texture2D(uTexture, vUv) * vColor; }
)";

// Answers 0 on failure, with the driver's log in `error` and the shader already deleted, so the
// caller has nothing to clean up.
GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Leaves the texture bound, which both callers rely on for the glTexImage2D that follows.
void setUpTexture(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Clamped, linear and without mipmaps: what WebGL 1 allows for any size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Rects that do not meet give a size of 0, not a negative one, which glScissor rejects. Spans
// 0..10 and 20..25 give x0 = 20 and x1 = 10, so the width is 0.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

WebBackend::WebBackend(WebOptions options) : options_(std::move(options)) {}

// Answers null on failure. The listeners go on the page last, once the font and GL have succeeded,
// so a failed start leaves none behind. The refresh at the end makes screenSize valid before the
// first poll.
std::unique_ptr<WebBackend> WebBackend::create(WebOptions options, std::string& error) {
    std::unique_ptr<WebBackend> backend(new WebBackend(std::move(options)));
    backend->font_ = Font::load(backend->options_.fontPath, error);
    if (!backend->font_) return nullptr;
    if (!backend->startGl(error)) return nullptr;
    tj_web_listen(backend->options_.canvas.c_str());
    backend->refreshSize();
    return backend;
}

WebBackend::~WebBackend() {
    // Takes the mixer away from the audio callback, which would otherwise go on filling blocks
    // from it.
    tj::web::startAudio(nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebBackend::startGl(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(options_.canvas.c_str(), &attrs);
    // Handles are positive on success; zero or less means failure, and then WebGL 1 is tried with
    // the same attributes.
    webgl2_ = context > 0;
    if (context <= 0) {
        attrs.majorVersion = 1;
        context = emscripten_webgl_create_context(options_.canvas.c_str(), &attrs);
    }
    if (context <= 0) {
        error = "this browser has no WebGL";
        return false;
    }
    // Stored before the shaders are built, so that the destructor frees the context if a later
    // step fails.
    context_ = context;
    emscripten_webgl_make_context_current(context);
    // Which one the browser gave, for whoever reads the console.
    emscripten_log(EM_LOG_CONSOLE, "trijump: drawing with WebGL %d", webgl2_ ? 2 : 1);

    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at link time, so they must be bound before glLinkProgram. drawBatch
    // uses the same numbers 0, 1 and 2.
    glBindAttribLocation(program_, 0, "aPosition");
    glBindAttribLocation(program_, 1, "aColor");
    glBindAttribLocation(program_, 2, "aUv");
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the shader does not link";
        return false;
    }
    glUseProgram(program_);
    sizeUniform_ = glGetUniformLocation(program_, "uSize");
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenBuffers(1, &buffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Two floats of position, four colour bytes and two floats of uv: 8 + 4 + 8 = 20, with no
    // padding.
    static_assert(sizeof(Vertex2D) == 20, "the vertex layout the attributes read");
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    // Untextured batches sample one white pixel.
    glGenTextures(1, &white_);
    setUpTexture(white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

void WebBackend::refreshSize() {
    double w = 0, h = 0;
    // If the canvas cannot be measured, the previous sizes stay in force.
    if (emscripten_get_element_css_size(options_.canvas.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    // At least 1 by 1, because present divides by css_ and a collapsed canvas measures 0.
    css_ = glm::max(glm::vec2(static_cast<float>(w), static_cast<float>(h)), glm::vec2(1.0f));
    const double ratio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 pixels = canvasPixels(css_, ratio);
    // Setting a canvas's size clears it even when the size is the same, so it is done on a change
    // alone. lost_ then tells the game, through screenLost, that the picture must be drawn again.
    if (pixels != output_) {
        emscripten_set_canvas_element_size(options_.canvas.c_str(), pixels.x, pixels.y);
        output_ = pixels;
        lost_ = true;
    }
    int sides[4] = {};
    tj_web_safe_insets(ratio, sides);
    const GameArea area = gameArea(output_, SafeInsets{sides[0], sides[1], sides[2], sides[3]});
    if (area.origin != area_.origin || area.size != area_.size || !areaPublished_) {
        // From device pixels back to CSS pixels: a canvas 400 CSS pixels wide with 800 pixels of
        // output gives 0.5, so an area starting at pixel 100 is published at 50.
        const glm::vec2 perPixel = css_ / glm::vec2(output_);
        const glm::vec2 at = glm::vec2(area.origin) * perPixel, size = glm::vec2(area.size) * perPixel;
        tj_web_game_area(at.x, at.y, size.x, size.y, area.size.x, area.size.y);
        areaPublished_ = true;
    }
    area_ = area;
}

bool WebBackend::pollEvents(std::vector<InputEvent>& out) {
    // Sizes first, since the pointer positions below are mapped with them.
    refreshSize();
    auto& events = pageEvents();
    while (!events.empty()) {
        const PageEvent e = events.front();
        events.pop_front();
        InputEvent mapped;
        switch (e.kind) {
            case PageEvent::Kind::Pointer:
                // `continue` goes on with the outer loop, so a sample that maps to nothing is
                // dropped without reaching push_back.
                if (!mapPointer(e.pointer, css_, output_, options_.device, mapped)) continue;
                mapped.position = toGameArea(mapped.position, output_, area_);
                break;
            case PageEvent::Kind::Key:
                mapped.type = InputEvent::Type::KeyDown;
                mapped.key = e.key;
                break;
            case PageEvent::Kind::FocusLost:
                mapped.type = InputEvent::Type::FocusLost;
                break;
        }
        out.push_back(mapped);
    }
    return true;
}

float WebBackend::frameSeconds() {
    const double now = emscripten_get_now();
    const double last = lastNow_;
    lastNow_ = now;
    // The clock is in milliseconds, and a lastNow_ of 0 means that no frame has been measured yet.
    // A 5 second stall comes out as 0.1 s, and two calls in the same instant as 0.001 s, never
    // zero.
    lastFrameSeconds_ = last == 0.0 ? kFirstFrameSeconds
                                    : std::clamp(static_cast<float>((now - last) / 1000.0), 0.001f, kMaxFrameSeconds);
    return lastFrameSeconds_;
}

double WebBackend::resumeAfterWait() {
    // Before the first measured frame there is no wait to account for.
    if (lastNow_ == 0.0) return 0.0;
    const double now = emscripten_get_now();
    const double gone = (now - lastNow_) / 1000.0;
    // The next frame measures as an ordinary one, whatever the wait.
    lastNow_ = now - 1000.0 * kFirstFrameSeconds;
    // The frame clock gets the whole wait, unclamped, unlike the length of a frame; audioFrame
    // ignores it while WebAudio itself is running.
    tj::web::audioFrame(gone);
    return gone;
}

void WebBackend::frameDone() {
    tj::web::audioFrame(static_cast<double>(lastFrameSeconds_));
    // Cleared so that a second frameDone without a new frameSeconds does not move the audio clock
    // twice.
    lastFrameSeconds_ = 0.0f;
    if (presented_ % 60 == 0) evictUnused();
}

bool WebBackend::openURL(const std::string& url) { return tj::web::openAddress(url); }

void WebBackend::attachAudio(AudioMixer* mixer) { tj::web::startAudio(mixer); }

// --- drawing ----------------------------------------------------------------

unsigned WebBackend::upload(const Texture& texture) {
    // Makes an empty entry on first use. The key is the texture's address, which is why the entry
    // also keeps a weak handle on its lifetime.
    Upload& up = uploads_[&texture];
    up.lastUsed = presented_;
    // A fresh entry has version 0, which could equal the texture's own, so the version counts only
    // once an upload was made or has failed.
    if (up.version == texture.version() && (up.texture || up.failed)) return up.texture;
    const int w = texture.width(), h = texture.height();
    up.version = texture.version();
    up.lifetime = texture.lifetime();
    // glTexImage2D reads width × height × 4 bytes, so a shorter buffer must not get that far: 16
    // by 16 needs 1024 bytes. The product is taken in size_t so that it does not overflow an int.
    up.failed = w <= 0 || h <= 0 || texture.rgba().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (up.failed) return 0;
    // A new version goes into the same GL texture.
    if (!up.texture) glGenTextures(1, &up.texture);
    setUpTexture(up.texture);
    // Rows go up as they are stored, top first: the batcher's v = 0 is row 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.rgba().data());
    // GL holds them now.
    texture.releaseAfterUpload();
    return up.texture;
}

void WebBackend::evictUnused() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        // Age alone is not enough: uploadMayGo must agree too. As frameDone looks every 60
        // presented frames, an entry that may go does so 601 to 660 frames after its last use.
        if (presented_ - it->second.lastUsed > kUnusedFrames && uploadMayGo(it->second.lifetime, it->first)) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

// A rect of the game area (top-left origin) as GL's scissor box.
void WebBackend::scissor(const PixelRect& rect) {
    // GL measures from the bottom edge of the canvas. With an output 1000 high and the area
    // starting at 50, a rect at y = 10 of height 100 gets 1000 - (50 + 10 + 100) = 840.
    glScissor(area_.origin.x + rect.x, output_.y - (area_.origin.y + rect.y + rect.height), rect.width, rect.height);
}

// Passes the batcher's calls on to the backend. It holds a plain reference and lives on present's
// stack for the length of one draw.
struct WebBackend::Sink final : TriangleSink {
    explicit Sink(WebBackend& backend) : b(backend) {}
    void setClip(const PixelRect* clip) override {
        // No clip means the whole game area, not the whole canvas, so the bars around it stay
        // untouched.
        b.clip_ = clip ? *clip : PixelRect{0, 0, b.area_.size.x, b.area_.size.y};
        b.scissor(b.clip_);
    }
    void fill(const PixelRect& rect, Rgba8 color) override {
        // glClear obeys the scissor box but not blending, so the fill replaces what was there,
        // whatever the colour's alpha. The clip is put back afterwards for the triangles that
        // follow.
        b.scissor(intersect(rect, b.clip_));
        glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        b.scissor(b.clip_);
    }
    void drawTriangles(const TriangleBatch& batch) override { b.drawBatch(batch); }
    WebBackend& b;
};

void WebBackend::drawBatch(const TriangleBatch& batch) {
    GLuint texture = white_;
    if (batch.texture) {
        texture = upload(*batch.texture);
        // Without a GL texture the batch is left out, not drawn in plain white.
        if (!texture) return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    const Vertex2D* vertices = batch.vertices.data();
    size_t count = batch.vertices.size();
    // WebGL 1 has 16-bit indices only: a larger batch is drawn unindexed.
    const bool indexed = count <= 65535;
    if (indexed) {
        indices16_.assign(batch.indices.begin(), batch.indices.end());
    } else {
        // One vertex is copied out per index, so a quad of 4 vertices and 6 indices becomes 6
        // vertices.
        expanded_.clear();
        for (uint32_t i : batch.indices)
            if (i < count) expanded_.push_back(vertices[i]);
        vertices = expanded_.data();
        count = expanded_.size();
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex2D)), vertices, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    // With a buffer bound, these pointers are byte offsets into it. The colour bytes are
    // normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    if (indexed) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices16_.size() * sizeof(uint16_t)),
                     indices16_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices16_.size()), GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    }
}

void WebBackend::present(const RenderFrame& frame) {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    glViewport(0, 0, output_.x, output_.y);
    // The scissor box of the last frame would otherwise confine this clear, which must cover the
    // bars too.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBarColor[0] / 255.0f, kBarColor[1] / 255.0f, kBarColor[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // From here on everything is drawn in the game area's pixels.
    glViewport(area_.origin.x, output_.y - area_.origin.y - area_.size.y, area_.size.x, area_.size.y);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear, so the scissor box must be set to the game area before
    // it is cleared to black.
    clip_ = {0, 0, area_.size.x, area_.size.y};
    scissor(clip_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Colours blend by straight alpha. Alpha has its own factors so that an opaque target stays
    // opaque: 0.5 over 1 gives 0.5 + 1 × 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(sizeUniform_, static_cast<float>(area_.size.x), static_cast<float>(area_.size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);

    // The GUI's pixels are the screen's; a box's rounding grows with it.
    const float guiScale = static_cast<float>(output_.y) / css_.y;
    Sink sink(*this);
    batcher_.draw(frame, *font_, guiScale, sink);
    // Counted after drawing, so textures used in this frame carry the number before it. This count
    // is the clock that evictUnused goes by.
    ++presented_;
}

}  // namespace tj
