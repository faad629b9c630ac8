// Addresses open in a new tab. noopener: the page opened gets no handle
// back to the game's page. Only what the platform's rule calls a web
// address reaches the browser.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "backends/web/WebServices.h"
#include "platform/Url.h"

EM_JS(void, tj_web_open_tab, (const char* urlText), {
    if (typeof window === "object" && window.open) window.open(UTF8ToString(urlText), "_blank", "noopener");
});

namespace tj::web {

bool openAddress(const std::string& url) {
    if (!isWebAddress(url)) return false;
    // With noopener the browser answers no window, so a blocked pop-up
    // cannot be told from an opened one.
    tj_web_open_tab(url.c_str());
    return true;
}

}  // namespace tj::web
