#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"

class NSNotification;
class UIImage;
class ZUNDirectionButton;
class ZUNHomepageManager;
class ZUNHomepageStyleSheet;

// The bar of three buttons under another user's homepage: send flowers
// (left), add friend (middle), private message (right). It asks the
// homepage's manager how the viewer and the owner are related (nobody logged
// in, or a failed answer: strangers) and lays its buttons out for it:
// strangers (state 0) see three equal buttons with "加好友" in the middle, a
// waiting request (1) shows the middle one disabled as "待接受", friends (2)
// see only the outer two, each half the bar wide. Layout changes are animated
// (0.3 s each, ease-out: shrink then fade in, or fade out then widen). The bar
// does nothing on a tap but run the block the homepage set.
//
// It follows relation changes posted by the friend operations, except its
// own, those about another user and those saying "requested".
//
// Main thread only; callbacks hold the bar weakly.
class ZUNOtherHomepageBottomViewController : public ZUNUIViewController {
public:
    // The manager of the homepage it belongs to; none makes one of its own
    // for the user.
    static std::shared_ptr<ZUNOtherHomepageBottomViewController> initWithOtherUserId(
        const std::string& userId, std::shared_ptr<ZUNHomepageManager> manager = nullptr);
    ~ZUNOtherHomepageBottomViewController() override;

    std::string userId;
    bool currentNeedAnimate = false;
    std::function<void()> sendingFlowersBlock;
    std::function<void()> addingFriendBlock;
    std::function<void()> sendingPrivateMessageBlock;

    long state() const { return state_; }
    // Stores the state and runs its transition (every time, also for the same state).
    void setState(long state);
    // The state for a "relation" text (none: no relation).
    static long stateForRelation(const std::optional<std::string>& relation);

    void askForStateWithAnimation(bool animated);
    void updateButtonSizeWithState(long state);
    void deleteFriendWithAnimation(bool animated, std::function<void()> complete);
    void addFriendWithAnimation(bool animated, std::function<void()> complete);

    ZUNHomepageStyleSheet* css() const { return css_; }
    const std::shared_ptr<ZUNDirectionButton>& sendingFlowersButton() const { return sendingFlowersButton_; }
    const std::shared_ptr<ZUNDirectionButton>& addingFriendButton() const { return addingFriendButton_; }
    const std::shared_ptr<ZUNDirectionButton>& sendingPrivateMessageButton() const {
        return sendingPrivateMessageButton_;
    }

    // Frames of the two layouts.
    CGFloat bigWidthForButton() const;
    CGFloat smallWidthForButton() const;
    CGRect frameOfSendingFlowersButtonWithBigSize(bool big) const;
    CGRect frameOfAddingFriendButton() const;
    CGRect frameOfSendingPrivateMessageButtonWithBigSize(bool big) const;

    void viewDidLoad() override;

    explicit ZUNOtherHomepageBottomViewController(PassKey<ZUNOtherHomepageBottomViewController>);

private:
    void setup();
    void setupSelf();
    void setupSubviews();
    void actionForFriendListChanged(const NSNotification& notification);
    std::shared_ptr<ZUNDirectionButton> creatButtonWithTitle(const std::string& title,
                                                             const std::shared_ptr<UIImage>& image, CGRect frame,
                                                             std::function<void()> action);

    long state_ = 0;
    std::shared_ptr<ZUNHomepageManager> manager_;
    ZUNHomepageStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNDirectionButton> sendingFlowersButton_;
    std::shared_ptr<ZUNDirectionButton> addingFriendButton_;
    std::shared_ptr<ZUNDirectionButton> sendingPrivateMessageButton_;
    std::shared_ptr<NSObject> observer_;
};
