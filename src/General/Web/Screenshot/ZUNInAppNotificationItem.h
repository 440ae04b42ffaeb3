#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"

class UIView;

// What the in-app banner shows: a view, how long it stays (seconds; callers
// set it) and whether showing it plays the alert sound (when the user allows
// notification sounds).
class ZUNInAppNotificationItem : public NSObject {
public:
    std::shared_ptr<UIView> view;
    double duration = 0;
    bool needAlertSound = true;
};
