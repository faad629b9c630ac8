#include "messaging/clNotificationCenter.h"

#include <algorithm>
#include <any>

#include "platform/Log.h"
#include "platform/World.h"

tj::Weak<clNotificationCenter> clNotificationCenter::pInstance;

clNotificationCenter& clNotificationCenter::Instance() {
    if (clNotificationCenter* center = pInstance.get()) return *center;
    auto& center = tj::world().createObject("Notification Center").addComponent<clNotificationCenter>();
    pInstance = &center;
    return center;
}

void clNotificationCenter::AddObserver(tj::Script* aObserver, std::string_view aName) {
    clNotificationCenter& center = Instance();
    if (aName.empty()) {
        tj::logLine("Null name specificed for notification in AddObserver.");
        return;
    }
    auto it = center.pNotifications.find(aName);
    if (it == center.pNotifications.end()) it = center.pNotifications.emplace(std::string(aName), ObserverList{}).first;
    const tj::Weak<tj::Script> observer(aObserver);
    if (std::find(it->second.begin(), it->second.end(), observer) == it->second.end()) it->second.push_back(observer);
}

void clNotificationCenter::RemoveObserver(tj::Script* aObserver, std::string_view aName) {
    clNotificationCenter& center = Instance();
    auto it = center.pNotifications.find(aName);
    if (it == center.pNotifications.end()) return;
    const tj::Weak<tj::Script> observer(aObserver);
    auto found = std::find(it->second.begin(), it->second.end(), observer);
    if (found != it->second.end()) it->second.erase(found);
    // Also when the observer was not there: a list that pruning emptied goes.
    if (it->second.empty()) center.pNotifications.erase(it);
}

void clNotificationCenter::PostNotification(tj::Script* aSender, std::string_view aName) {
    PostNotification(std::make_shared<clNotification>(aSender, std::string(aName)));
}

void clNotificationCenter::PostNotification(tj::Script* aSender, std::string_view aName,
                                            std::shared_ptr<clNotification::DataTable> aData) {
    PostNotification(std::make_shared<clNotification>(aSender, std::string(aName), std::move(aData)));
}

void clNotificationCenter::PostNotification(const std::shared_ptr<clNotification>& aNotification) {
    Instance().mDeliver(aNotification);
}

void clNotificationCenter::mDeliver(const std::shared_ptr<clNotification>& aNotification) {
    if (!aNotification || aNotification->pName.empty()) {
        tj::logLine("Null name sent to PostNotification.");
        return;
    }
    // A copy: handlers share the notification and could rename it.
    const std::string name = aNotification->pName;
    auto it = pNotifications.find(name);
    if (it == pNotifications.end()) {
        tj::logLine("Notify list not found in PostNotification: " + name);
        return;
    }

    // Deliver to the list as it stood when the post began. Handlers must not
    // change the observers of the name being delivered; if one does anyway,
    // the walk stays valid: observers added now get the next post, removed
    // ones still get this one if they live. The table may even lose the
    // entry meanwhile, so it is looked up again for pruning.
    const ObserverList observers = it->second;
    const std::any arg = aNotification;
    ObserverList dead;
    for (const auto& observer : observers) {
        if (tj::Script* script = observer.get())
            script->object().invoke(name, &arg);
        else
            dead.push_back(observer);
    }
    if (dead.empty()) return;

    auto after = pNotifications.find(name);
    if (after == pNotifications.end()) return;
    // The name stays even if nobody is left: it then delivers to nobody and
    // logs nothing.
    std::erase_if(after->second, [&](const tj::Weak<tj::Script>& o) {
        return std::find(dead.begin(), dead.end(), o) != dead.end();
    });
}

void clNotificationCenter::onApplicationQuit() {
    if (pInstance.get() == this) pInstance.reset();
}
