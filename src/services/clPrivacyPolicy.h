#pragma once
// Opens the advertising network's privacy-policy page when a menu item posts
// "NTF_PRIVACY_POLICY". A menu object's template attaches it; it listens
// from before its first frame until its object is destroyed.

#include "platform/Script.h"

class clPrivacyPolicy : public tj::Script {
public:
    void onStart() override;
    void onDestroy() override;

    void NTF_PRIVACY_POLICY();

    TJ_HANDLERS(clPrivacyPolicy, TJ_HANDLER(clPrivacyPolicy, NTF_PRIVACY_POLICY))
};
