#pragma once
// The cover over the advertising banner's area. It hides its own object
// when made; if something shows it again, it lowers the cover on a notched
// screen and then rests after two seconds.

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Script.h"

class clAdsCover : public tj::Script {
public:
    tj::Weak<tj::SceneObject> adsCover;  // the cover (template)
    float elapsedTime = 0.0f;             // seconds

    void onCreate() override;
    void onUpdate() override;
    double dueIn() const override;
};
