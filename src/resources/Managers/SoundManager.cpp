// "Managers/SoundManager": the sound manager and its pool of audio sources.
// The sources come first so that the manager finds them all when it is
// created; their order is the pool's: the first is the music slot.

#include "audio/clSoundManager.h"
#include "platform/Audio.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace {

// Effects that can ring at once: a tap rarely ends before the next one
// (select, cancel, jump knock, button clicks, each up to a few tenths of a
// second), a refusal plays two sounds together, and the victory fanfare or
// the game-over phrase may still be sounding over the clicks that leave the
// end screen. That is five or six at the very worst; eight leaves room for
// a fast player without ever logging a lost sound, and costs only idle
// mixer voices.
constexpr int cSOUND_SLOT_COUNT = 8;

}  // namespace

TJ_TEMPLATE("Managers/SoundManager", root) {
    root.addComponent<tj::AudioSource>();  // music
    for (int i = 0; i < cSOUND_SLOT_COUNT; ++i) root.addComponent<tj::AudioSource>();
    root.addComponent<clSoundManager>();
}
