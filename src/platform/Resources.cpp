/*
 * Keeps builders for object trees and scenes under a path or name, runs them to make instances,
 * and caches textures read from the asset folder. Lookups try the world's own registry first and
 * then the process-wide one. A loaded texture sits in a map by path; preloading also puts the path
 * in a set that cleanup spares and the texture in a queue, which is drained as pixels become
 * ready.
 */
#include "platform/Resources.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tj {

TemplateRegistry& TemplateRegistry::global() {
    // Built on the first call, so static registrars in other source files can add to it whatever
    // order they are initialised in.
    static TemplateRegistry registry;
    return registry;
}

void TemplateRegistry::add(std::string path, TemplateBuilder build) {
    // The path is copied here because the next line moves it into the key. Adding a path again
    // replaces the builder in place.
    Template t{path, std::move(build)};
    templates_.insert_or_assign(std::move(path), std::move(t));
}

void TemplateRegistry::addScene(std::string name, SceneBuilder build) {
    scenes_.insert_or_assign(std::move(name), std::move(build));
}

const Template* TemplateRegistry::find(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

const SceneBuilder* TemplateRegistry::findScene(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::sceneNames() const {
    std::vector<std::string> names;
    names.reserve(scenes_.size());
    for (const auto& [name, build] : scenes_) names.push_back(name);
    return names;
}

void Resources::registerTemplate(std::string path, TemplateBuilder build) { local_.add(std::move(path), std::move(build)); }
void Resources::registerScene(std::string name, SceneBuilder build) { local_.addScene(std::move(name), std::move(build)); }

const Template* Resources::load(std::string_view path) const {
    if (const Template* t = local_.find(path)) return t;
    return TemplateRegistry::global().find(path);
}

const SceneBuilder* Resources::findScene(std::string_view name) const {
    if (const SceneBuilder* s = local_.findScene(name)) return s;
    return TemplateRegistry::global().findScene(name);
}

SceneObject& Resources::instantiate(const Template& t, SceneObject* parent) { return build(t, nullptr, parent); }

SceneObject& Resources::instantiate(const Template& t, const glm::vec3& position, SceneObject* parent) {
    return build(t, &position, parent);
}

SceneObject& Resources::build(const Template& t, const glm::vec3* position, SceneObject* parent) {
    const size_t slash = t.path.rfind('/');
    // "Menus/Popups/PopupOk" gives "PopupOk(Clone)"; a path without a slash, such as "Engine", is
    // used whole.
    std::string name = (slash == std::string::npos ? t.path : t.path.substr(slash + 1)) + "(Clone)";
    world_.beginBuild();
    SceneObject& root = world_.createObject(std::move(name), parent);
    if (t.build) t.build(root);
    // Placed before onCreate runs, as the instance's scripts expect.
    if (position) root.transform().setPosition(*position);
    world_.endBuild();
    return root;
}

void Resources::setAssetRoot(std::string folder) {
    // "data" becomes "data/", while an empty folder stays empty and leaves paths unprefixed.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    assetRoot_ = std::move(folder);
}

TextureRef Resources::loadTexture(std::string_view path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    // PNG, or JPEG for a picture without transparency packed smaller.
    std::string file = assetRoot_ + std::string(path) + ".png";
    // The JPEG is taken only when the PNG is absent; with neither, the warning below names the
    // .png.
    if (const std::string jpeg = assetRoot_ + std::string(path) + ".jpg"; !Files::exists(file) && Files::exists(jpeg))
        file = jpeg;
    TextureRef tex = Texture::fromPictureFile(file);
    if (!tex) {
        logLine("WARNING: texture not found or unreadable: " + file);
        return nullptr;
    }
    tex->name = std::string(path);
    if (decodeAhead_) tex->decodeAhead(world_.application().background());
    textures_.emplace(std::string(path), tex);
    return tex;
}

TextureRef Resources::preloadTexture(std::string_view path, bool again) {
    // Null here means already cached, not failed, and the path is not added to the kept set.
    if (!again && textures_.find(path) != textures_.end()) return nullptr;
    TextureRef tex = loadTexture(path);
    if (tex) {
        kept_.insert(std::string(path));
        preloading_.push_back(tex);
    }
    return tex;
}

void Resources::takeDecodedPreloads(std::vector<TextureRef>& out) {
    // Textures still decoding stay queued for a later call; ready ones are appended to what `out`
    // already holds.
    std::erase_if(preloading_, [&out](const TextureRef& texture) {
        if (!texture->pixelsReady()) return false;
        out.push_back(texture);
        return true;
    });
}

void Resources::unloadAsset(const TextureRef& texture) {
    if (!texture) return;
    // Preloaded art stays as it is, ready for its next showing.
    for (const auto& [path, cached] : textures_)
        if (cached == texture && kept_.contains(path)) return;
    // Runs even if others still hold the texture; dropping the entry makes the next load read the
    // file.
    texture->unload();
    std::erase_if(textures_, [&](const auto& entry) { return entry.second == texture; });
}

bool Resources::isCached(const TextureRef& texture) const {
    // By identity: a texture's name is free for game code to change.
    for (const auto& entry : textures_)
        if (entry.second == texture) return true;
    return false;
}

void Resources::unloadUnused() {
    std::erase_if(textures_, [this](const auto& entry) {
        // A count of 1 is the map's own reference, so one outside holder makes it 2 and the entry
        // stays.
        return entry.second.use_count() == 1 && !kept_.contains(entry.first);
    });
}

}  // namespace tj
