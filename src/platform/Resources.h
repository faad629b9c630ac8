#pragma once
// Templates and assets.
//
// A template is a C++ builder registered under a resource path ("Engine",
// "Menus/Popups/PopupOk", ...). Instantiating it makes a fresh object tree:
// a root object named "<last path part>(Clone)", the builder fills it in
// (children, components, template data), and only then onCreate runs on
// its scripts. Register game templates with TJ_TEMPLATE in src/resources/.
//
// Scenes are builders too, registered by name, and loaded by
// World::loadScene.
//
// Assets are files under the assets folder (textures as PNG or JPEG,
// sounds as WAV or Ogg Vorbis), loaded by path without extension;
// textures are cached until unloaded.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Audio.h"
#include "platform/Texture.h"

namespace tj {

class SceneObject;
class World;

using TemplateBuilder = std::function<void(SceneObject& root)>;
using SceneBuilder = std::function<void(World& world)>;

struct Template {
    std::string path;
    TemplateBuilder build;
};

// Templates and scenes known to every world (filled by static registrars).
class TemplateRegistry {
public:
    static TemplateRegistry& global();
    void add(std::string path, TemplateBuilder build);
    void addScene(std::string name, SceneBuilder build);
    const Template* find(std::string_view path) const;
    const SceneBuilder* findScene(std::string_view name) const;
    // Every scene's name, in alphabetical order.
    std::vector<std::string> sceneNames() const;

private:
    std::map<std::string, Template, std::less<>> templates_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
};

class Resources {
public:
    explicit Resources(World& world) : world_(world) {}

    // This world's own templates (tests) shadow the global ones.
    void registerTemplate(std::string path, TemplateBuilder build);
    void registerScene(std::string name, SceneBuilder build);

    // The template at `path`, or null.
    const Template* load(std::string_view path) const;
    const SceneBuilder* findScene(std::string_view name) const;
    // A new object tree from the template, at the root or under `parent`.
    SceneObject& instantiate(const Template& t, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Template& t, const glm::vec3& position, SceneObject* parent = nullptr);

    // Assets.
    void setAssetRoot(std::string folder);  // ends in "/"
    const std::string& assetRoot() const { return assetRoot_; }
    // "Textures/board" loads "<root>Textures/board.png", or board.jpg when
    // there is no PNG; null when missing or unreadable (logged once as a
    // WARNING).
    TextureRef loadTexture(std::string_view path);
    // Loads `path` and keeps it cached when nobody holds it (unloadUnused
    // leaves it), so that what was decoded ahead is there when needed.
    // Unless `again`, a path already cached is left as it is: null.
    TextureRef preloadTexture(std::string_view path, bool again = true);
    // Whether loaded pictures are decoded ahead on the Application's
    // background runner: on for a backend that draws them, off headless,
    // where nothing reads them.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }
    bool decodeAhead() const { return decodeAhead_; }
    // Moves the preloaded textures whose pixels are decoded into `out`
    // (each once), for the backend to upload ahead of need.
    void takeDecodedPreloads(std::vector<TextureRef>& out);
    // Frees the asset's memory; later loads read it again. Preloaded
    // textures are left as they are.
    void unloadAsset(const TextureRef& texture);
    // True while `texture` is a loaded asset held by the cache.
    bool isCached(const TextureRef& texture) const;
    // Every clip of "<root><folder>/", from .wav or .ogg files (the WAV
    // when a name has both), in resource order (names compared byte by
    // byte); unreadable files are logged and skipped.
    std::vector<AudioClipRef> loadAllAudio(std::string_view folder);
    // Drops cached assets nobody else holds.
    void unloadUnused();
    size_t cachedTextureCount() const { return textures_.size(); }

private:
    SceneObject& build(const Template& t, const glm::vec3* position, SceneObject* parent);
    World& world_;
    TemplateRegistry local_;
    std::string assetRoot_ = "assets/";
    std::map<std::string, TextureRef, std::less<>> textures_;
    std::set<std::string, std::less<>> kept_;
    std::vector<TextureRef> preloading_;  // preloaded, not handed on yet
    bool decodeAhead_ = false;
};

namespace detail {
struct TemplateRegistrar {
    TemplateRegistrar(const char* path, TemplateBuilder build) {
        TemplateRegistry::global().add(path, std::move(build));
    }
};
struct SceneRegistrar {
    SceneRegistrar(const char* name, SceneBuilder build) { TemplateRegistry::global().addScene(name, std::move(build)); }
};
}  // namespace detail

#define TJ_CONCAT_(a, b) a##b
#define TJ_CONCAT(a, b) TJ_CONCAT_(a, b)
// TJ_TEMPLATE("Engine", root) { ...build root... }
#define TJ_TEMPLATE(path, rootName)                                                    \
    static void TJ_CONCAT(tjTemplate_, __LINE__)(::tj::SceneObject & rootName);        \
    static ::tj::detail::TemplateRegistrar TJ_CONCAT(tjTemplateReg_, __LINE__){        \
        path, TJ_CONCAT(tjTemplate_, __LINE__)};                                       \
    static void TJ_CONCAT(tjTemplate_, __LINE__)(::tj::SceneObject & rootName)
// TJ_SCENE("Start", world) { ...create objects... }
#define TJ_SCENE(name, worldName)                                                      \
    static void TJ_CONCAT(tjScene_, __LINE__)(::tj::World & worldName);                \
    static ::tj::detail::SceneRegistrar TJ_CONCAT(tjSceneReg_, __LINE__){             \
        name, TJ_CONCAT(tjScene_, __LINE__)};                                          \
    static void TJ_CONCAT(tjScene_, __LINE__)(::tj::World & worldName)

}  // namespace tj
