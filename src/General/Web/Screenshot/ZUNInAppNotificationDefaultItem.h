#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UIView;

// One button of an in-app banner item.
struct ZUNInAppNotificationDefaultItemAction {
    std::string title;
    std::function<void()> action;
};

// What the in-app banner shows: a content view that the banner lays out, the
// buttons in order, how long it stays (seconds) and whether it plays the
// alert sound.
class ZUNInAppNotificationDefaultItem : public NSObject {
public:
    std::shared_ptr<UIView> displayView;
    std::vector<ZUNInAppNotificationDefaultItemAction> actions;
    double duration = 0;
    bool needAlertSound = false;
};
