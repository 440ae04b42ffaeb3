#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/Web/Screenshot/ZUNInAppNotificationItem.h"

class UIView;

// One button of an in-app banner item.
struct ZUNInAppNotificationDefaultItemAction {
    std::string title;
    std::function<void()> action;
};

// The usual banner item: the caller's content view followed by a row of
// titled buttons (the first one rightmost), and what a tap on the body does
// (nothing when unset). The banner builds `view` from these when it is not
// set.
class ZUNInAppNotificationDefaultItem : public ZUNInAppNotificationItem {
public:
    std::shared_ptr<UIView> displayView;
    std::vector<ZUNInAppNotificationDefaultItemAction> actions;
    std::function<void()> action;
};
