#pragma once
// The two cameras of the start scene: "MainCamera", the game camera that
// shows the board (everything but the "UI" layer), and "MenuCamera", drawn
// over it, that shows the screens and popups on the "UI" layer.

namespace tj {
class World;
}

void buildStartCameras(tj::World& aWorld);
