#include "services/clPrivacyPolicy.h"

#include "messaging/clNotificationCenter.h"
#include "platform/Application.h"
#include "platform/World.h"
#include "services/clServiceSettings.h"

namespace {
constexpr std::string_view cNTF_PRIVACY_POLICY = "NTF_PRIVACY_POLICY";
}

void clPrivacyPolicy::onStart() { clNotificationCenter::AddObserver(this, cNTF_PRIVACY_POLICY); }

void clPrivacyPolicy::onDestroy() {
    // Without a center there is nothing to leave; asking for one here would
    // create an object while the scene is being torn down.
    if (clNotificationCenter::pInstance) clNotificationCenter::RemoveObserver(this, cNTF_PRIVACY_POLICY);
}

void clPrivacyPolicy::NTF_PRIVACY_POLICY() {
    tj::world().application().openURL(clServiceSettings::mPrivacyPolicyURL());
}
