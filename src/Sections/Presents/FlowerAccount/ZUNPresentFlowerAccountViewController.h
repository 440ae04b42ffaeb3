#pragma once

#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"

class NSNotification;
class ZUNNewsBadgeView;
class ZUNPresentFlowerReceivedViewController;
class ZUNPresentFlowerRewardedViewController;
class ZUNUISegmentedControl;

// The user's flower account: the navigation bar's two segments "可送的鲜花"
// (the giveable flowers) and "已收的鲜花" (the received ones, with the unread
// badge "flowerReceived" of the my-space badges on it), each a child screen
// made with this one, so both load at once whichever tab opens first.
// Switching only shows and hides the children: neither reloads and each keeps
// its scroll position. By name: {"beginWithReceivedFlowerTab": boolean}.
// Main thread only.
class ZUNPresentFlowerAccountViewController : public ZUNUIViewController {
public:
    static constexpr const char* kScreenName = "ZUNPresentFlowerAccountViewController";

    explicit ZUNPresentFlowerAccountViewController(bool beginWithReceivedFlowerTab = false);
    ~ZUNPresentFlowerAccountViewController() override;
    static std::shared_ptr<ZUNPresentFlowerAccountViewController> initWithReceivedFlowerTab(bool received);
    static void registerScreen();

    bool beginWithReceivedFlowerTab = false;
    const std::shared_ptr<ZUNUISegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<ZUNNewsBadgeView>& receivedFlowerBadgeView() const { return receivedFlowerBadgeView_; }
    const std::shared_ptr<ZUNPresentFlowerRewardedViewController>& rewardedViewController() const {
        return rewardedViewController_;
    }
    const std::shared_ptr<ZUNPresentFlowerReceivedViewController>& receivedViewController() const {
        return receivedViewController_;
    }

    void switchToTabIndex(long index);
    void segmentedControlValueChanged();
    void updateReceivedFlowerBadge();
    void viewDidLoad() override;

private:
    void createComponents();
    void badgeChangedNotification(const NSNotification& notification);

    std::shared_ptr<ZUNUISegmentedControl> segmentedControl_;
    std::shared_ptr<ZUNNewsBadgeView> receivedFlowerBadgeView_;
    std::shared_ptr<ZUNPresentFlowerRewardedViewController> rewardedViewController_;
    std::shared_ptr<ZUNPresentFlowerReceivedViewController> receivedViewController_;
};
