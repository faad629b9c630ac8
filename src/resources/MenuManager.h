#pragma once
// The start scene's "MenuManager" object: the menu manager with its
// template data (the six screen templates in screen-index order, the first
// screen, the shadow template, the menu camera) and its popup manager on a
// child object "PopupManager". Build it after the cameras, so that the menu
// camera is found.

namespace tj {
class SceneObject;
class World;
}  // namespace tj

tj::SceneObject& buildMenuManager(tj::World& aWorld);
