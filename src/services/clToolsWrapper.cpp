/*
 * Drops each notification request: the arguments are unnamed and every case of the platform switch
 * just breaks.
 */
#include "services/clToolsWrapper.h"

#include "platform/Application.h"
#include "platform/World.h"

void clToolsWrapper::mAddNotification(const std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&) {
    // Where a platform gains local notifications, its branch goes here.
    switch (tj::world().application().platform) {
        // Listed one by one with no default, so a compiler that warns about unhandled enumerators
        // can point here when a platform is added.
        case tj::PlatformKind::Android:
        case tj::PlatformKind::IPhonePlayer:
        case tj::PlatformKind::WindowsEditor:
        case tj::PlatformKind::Other:
            break;
    }
}
