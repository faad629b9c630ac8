// The save folder on IndexedDB (emscripten's IDBFS). The files live in
// memory while the game runs; a write-out copies the folder to IndexedDB.
// Each save also puts its own file into IndexedDB at once, so that a tab
// closed right after a save keeps it. One write-out runs at a time: a save
// made while one runs asks for another after it, so the last save always
// gets out.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <functional>
#include <string>
#include <utility>

#include "backends/web/WebServices.h"
#include "platform/Files.h"

namespace {

std::function<void()>& pendingReady() {
    static std::function<void()> ready;
    return ready;
}

void flushAfterReplace(const std::string& path) noexcept;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tj_web_save_folder_ready() {
    std::function<void()> ready = std::move(pendingReady());
    pendingReady() = nullptr;
    tj::Files::setAfterReplaceHook(&flushAfterReplace);
    if (ready) ready();
}

// Module.tjSave holds the mount's state for the write-outs.
EM_JS(void, tj_web_mount_save_folder, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var save = Module.tjSave = {folder: folder, running: false, again: false};
    save.flush = function() {
        if (!save.mounted) return;
        if (save.running) { save.again = true; return; }
        save.running = true;
        save.again = false;
        FS.syncfs(false, function(error) {
            save.running = false;
            if (error) console.error("ERROR: could not write the save folder to IndexedDB: " + error);
            if (save.again) save.flush();
        });
    };
    function ready() { setTimeout(function() { _tj_web_save_folder_ready(); }, 0); }
    try {
        FS.mkdirTree(folder);
    } catch (error) {
        console.error("ERROR: could not make the save folder " + folder + ": " + error);
    }
    if (typeof IDBFS === "undefined" || typeof indexedDB === "undefined" || !indexedDB) {
        console.warn("WARNING: no IndexedDB: saves last only as long as the page");
        ready();
        return;
    }
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (error) {
        console.error("ERROR: could not mount the save folder on IndexedDB: " + error);
        ready();
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.error("ERROR: could not read the save folder from IndexedDB: " + error);
        else save.mounted = true;
        ready();
    });
    if (typeof addEventListener === "function") addEventListener("pagehide", function() { save.flush(); });
    if (typeof document === "object") document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") save.flush();
    });
});

EM_JS(void, tj_web_flush_save_folder, (), {
    if (Module.tjSave) Module.tjSave.flush();
});

// The file just saved, straight into IndexedDB within the save's own task:
// a write-out of the whole folder first reads what IndexedDB holds, and a
// tab closed right after the save does not live that long; a write begun
// before the tab goes is finished by the browser.
EM_JS(void, tj_web_store_saved_file, (const char* pathText), {
    var save = Module.tjSave;
    if (!save || !save.mounted) return;
    var path = UTF8ToString(pathText);
    if (path.indexOf(save.folder + "/") !== 0) return;
    IDBFS.getDB(save.folder, function(error, db) {
        if (error) return;
        IDBFS.loadLocalEntry(path, function(error, entry) {
            if (error) return;
            try {
                var store = db.transaction([IDBFS.DB_STORE_NAME], "readwrite").objectStore(IDBFS.DB_STORE_NAME);
                IDBFS.storeRemoteEntry(store, path, entry, function(error) {
                    if (error) console.error("ERROR: could not write " + path + " to IndexedDB: " + error);
                });
            } catch (error) {
                console.error("ERROR: could not write " + path + " to IndexedDB: " + error);
            }
        });
    });
});

namespace {

void flushAfterReplace(const std::string& path) noexcept {
    tj_web_store_saved_file(path.c_str());
    tj::web::flushSaveFolder();
}

}  // namespace

namespace tj::web {

void mountSaveFolder(const std::string& folder, std::function<void()> onReady) {
    pendingReady() = std::move(onReady);
    tj_web_mount_save_folder(folder.c_str());
}

void flushSaveFolder() { tj_web_flush_save_folder(); }

}  // namespace tj::web
