#pragma once
// The game's publish/subscribe hub. Scripts observe notification names;
// anyone posts a name, with or without data, and every live observer of it
// gets it at once through its handler of that name (TJ_HANDLERS), which
// takes nothing or `const std::shared_ptr<clNotification>&`. Observers
// without such a handler ignore it.
//
// The center lives on its own scene object, made on first use. If that
// object is destroyed, the next use makes a fresh center and every
// registration is lost.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "messaging/clNotification.h"
#include "platform/Script.h"

class clNotificationCenter : public tj::Script {
public:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view aName) const { return std::hash<std::string_view>{}(aName); }
    };
    using ObserverList = std::vector<tj::Weak<tj::Script>>;

    static tj::Weak<clNotificationCenter> pInstance;
    // Name -> observers in registration order, each at most once. A list may
    // be empty while its name stays (after dead observers were pruned).
    std::unordered_map<std::string, ObserverList, NameHash, std::equal_to<>> pNotifications;

    static clNotificationCenter& Instance();

    static void AddObserver(tj::Script* aObserver, std::string_view aName);
    static void RemoveObserver(tj::Script* aObserver, std::string_view aName);
    static void PostNotification(tj::Script* aSender, std::string_view aName);
    static void PostNotification(tj::Script* aSender, std::string_view aName,
                                 std::shared_ptr<clNotification::DataTable> aData);
    static void PostNotification(const std::shared_ptr<clNotification>& aNotification);

    void onApplicationQuit() override;

private:
    void mDeliver(const std::shared_ptr<clNotification>& aNotification);
};
