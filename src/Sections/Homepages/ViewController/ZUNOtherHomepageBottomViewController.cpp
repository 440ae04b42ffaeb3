#include "Sections/Homepages/ViewController/ZUNOtherHomepageBottomViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Homepages/Manager/ZUNHomepageManager.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

namespace {

constexpr const char* kDeleteFriendAnimation = "deleteFriendAnimation";
constexpr const char* kAddFriendAnimation = "addFriendAnimation";
constexpr double kLayoutAnimationDuration = 0.3;

}  // namespace

ZUNOtherHomepageBottomViewController::ZUNOtherHomepageBottomViewController(
    PassKey<ZUNOtherHomepageBottomViewController>) {}

ZUNOtherHomepageBottomViewController::~ZUNOtherHomepageBottomViewController() {
    if (observer_) NSNotificationCenter::defaultCenter()->removeObserver(observer_);
}

std::shared_ptr<ZUNOtherHomepageBottomViewController> ZUNOtherHomepageBottomViewController::initWithOtherUserId(
    const std::string& userId, std::shared_ptr<ZUNHomepageManager> manager) {
    auto bar = std::make_shared<ZUNOtherHomepageBottomViewController>(PassKey<ZUNOtherHomepageBottomViewController>());
    bar->userId = userId;
    if (!manager) {
        manager = std::make_shared<ZUNHomepageManager>();
        manager->setOwnerId(userId);
    }
    bar->manager_ = std::move(manager);
    return bar;
}

long ZUNOtherHomepageBottomViewController::stateForRelation(const std::optional<std::string>& relation) {
    if (relation == ZUNFriendRelationRequesting) return 1;
    if (relation == ZUNFriendRelationFriend) return 2;
    return 0;
}

void ZUNOtherHomepageBottomViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setup();
    currentNeedAnimate = true;
    askForStateWithAnimation(true);
}

void ZUNOtherHomepageBottomViewController::setup() {
    setupSelf();
    setupSubviews();
    std::weak_ptr<ZUNOtherHomepageBottomViewController> weak = self<ZUNOtherHomepageBottomViewController>();
    observer_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNFriendListChangedRemoteNotificationName, nullptr, nullptr,
        bindWeak(weak, &ZUNOtherHomepageBottomViewController::actionForFriendListChanged));
}

void ZUNOtherHomepageBottomViewController::setupSelf() {
    css_ = ZUNHomepageStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(css_->colorOfLightBackground());
    view()->layer()->setBorderColor(css_->colorOfDefaultSeparator()->CGColor());
    view()->layer()->setBorderWidth(css_->lengthOf1px());
}

void ZUNOtherHomepageBottomViewController::setupSubviews() {
    std::weak_ptr<ZUNOtherHomepageBottomViewController> weak = self<ZUNOtherHomepageBottomViewController>();
    auto run = [weak](std::function<void()> ZUNOtherHomepageBottomViewController::*block) {
        return [weak, block] {
            auto bar = weak.lock();
            if (bar && (*bar).*block) ((*bar).*block)();
        };
    };
    sendingFlowersButton_ = creatButtonWithTitle("送鲜花", UIImage::imageNamed("ic_action_flower"),
                                                 frameOfSendingFlowersButtonWithBigSize(true),
                                                 run(&ZUNOtherHomepageBottomViewController::sendingFlowersBlock));
    if (ZUNLoginManager::manager()->hasLogin() && ZUNPresentManager::manager()->flowerCount() <= 0) {
        sendingFlowersButton_->setEnabled(false);
    }
    addingFriendButton_ =
        creatButtonWithTitle("加好友", UIImage::imageNamed("ic_action_friend_add"), frameOfAddingFriendButton(),
                             run(&ZUNOtherHomepageBottomViewController::addingFriendBlock));
    addingFriendButton_->setAlpha(0);
    sendingPrivateMessageButton_ = creatButtonWithTitle(
        "发私信", UIImage::imageNamed("ic_action_pm"), frameOfSendingPrivateMessageButtonWithBigSize(true),
        run(&ZUNOtherHomepageBottomViewController::sendingPrivateMessageBlock));
}

std::shared_ptr<ZUNDirectionButton> ZUNOtherHomepageBottomViewController::creatButtonWithTitle(
    const std::string& title, const std::shared_ptr<UIImage>& image, CGRect frame, std::function<void()> action) {
    auto button = std::make_shared<ZUNDirectionButton>(frame);
    button->setLayoutDirection(3);
    button->setBetweenSpace(css_->bottomButtonInnerMargin());
    button->titleLabel()->setFont(css_->fontOfH4());
    button->setTitle(title, UIControlStateNormal);
    applyHollowStyle(*button);
    button->addTarget(
        nullptr, [action = std::move(action)](const auto&...) { action(); }, UIControlEventTouchUpInside);
    zun_addTransitionToNormalStateBehavior(button);
    view()->addSubview(button);
    button->setImage(image, UIControlStateNormal);
    return button;
}

CGFloat ZUNOtherHomepageBottomViewController::bigWidthForButton() const {
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    return (W - 3 * css.lengthOfGlobalLeftRightMargin()) / 2;
}

CGFloat ZUNOtherHomepageBottomViewController::smallWidthForButton() const {
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    return (W - 2 * css.lengthOfGlobalLeftRightMargin() - 2 * css.lengthOfHorizontalSpacing1()) / 3;
}

CGRect ZUNOtherHomepageBottomViewController::frameOfSendingFlowersButtonWithBigSize(bool big) const {
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat y = (css.heightOfBottomView() - css.heightOfBottomButton()) / 2;
    return CGRectMake(css.lengthOfGlobalLeftRightMargin(), y, big ? bigWidthForButton() : smallWidthForButton(),
                      css.heightOfBottomButton());
}

CGRect ZUNOtherHomepageBottomViewController::frameOfAddingFriendButton() const {
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat y = (css.heightOfBottomView() - css.heightOfBottomButton()) / 2;
    return CGRectMake(css.lengthOfGlobalLeftRightMargin() + smallWidthForButton() + css.lengthOfHorizontalSpacing1(), y,
                      smallWidthForButton(), css.heightOfBottomButton());
}

CGRect ZUNOtherHomepageBottomViewController::frameOfSendingPrivateMessageButtonWithBigSize(bool big) const {
    const auto& css = *ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat width = big ? bigWidthForButton() : smallWidthForButton();
    const CGFloat y = (css.heightOfBottomView() - css.heightOfBottomButton()) / 2;
    return CGRectMake(W - css.lengthOfGlobalLeftRightMargin() - width, y, width, css.heightOfBottomButton());
}

void ZUNOtherHomepageBottomViewController::askForStateWithAnimation(bool) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNOtherHomepageBottomViewController> weak = self<ZUNOtherHomepageBottomViewController>();
    const bool asked = manager_->loadRelation([weak](bool answered, const std::optional<std::string>& relation) {
        auto bar = weak.lock();
        if (!bar) return;
        if (answered) {
            bar->setState(stateForRelation(relation));
            bar->currentNeedAnimate = true;
        } else {
            bar->currentNeedAnimate = true;
            bar->setState(0);
        }
    });
    if (asked) return;
    // Nobody logged in: strangers, at once.
    currentNeedAnimate = false;
    setState(0);
}

void ZUNOtherHomepageBottomViewController::setState(long state) {
    ZUN_ASSERT_MAIN_THREAD();
    state_ = state;
    if (!sendingPrivateMessageButton_) return;
    std::weak_ptr<ZUNOtherHomepageBottomViewController> weak = self<ZUNOtherHomepageBottomViewController>();
    if (state == 0) {
        addingFriendButton_->setEnabled(true);
        addingFriendButton_->setTitle("加好友", UIControlStateNormal);
        addingFriendButton_->setImage(UIImage::imageNamed("ic_action_friend_add"), UIControlStateNormal);
        deleteFriendWithAnimation(currentNeedAnimate, [weak] {
            auto bar = weak.lock();
            if (!bar) return;
            bar->updateButtonSizeWithState(0);
            bar->addingFriendButton_->setAlpha(1);
            removeAllPropertyAnimations(*bar->sendingPrivateMessageButton_);
            bar->currentNeedAnimate = true;
        });
    } else if (state == 1) {
        addingFriendButton_->setEnabled(false);
        addingFriendButton_->setTitle("待接受", UIControlStateNormal);
        addingFriendButton_->setImage(UIImage::imageNamed("ic_action_friend_wait"), UIControlStateNormal);
        const bool big = CGRectEqualToRect(sendingPrivateMessageButton_->frame(),
                                           frameOfSendingPrivateMessageButtonWithBigSize(true));
        deleteFriendWithAnimation(big, [weak] {
            auto bar = weak.lock();
            if (!bar) return;
            bar->updateButtonSizeWithState(1);
            bar->addingFriendButton_->setAlpha(1);
            bar->currentNeedAnimate = true;
        });
    } else if (state == 2) {
        const bool small = CGRectEqualToRect(sendingPrivateMessageButton_->frame(),
                                             frameOfSendingPrivateMessageButtonWithBigSize(false));
        addFriendWithAnimation(currentNeedAnimate && small, [weak] {
            auto bar = weak.lock();
            if (!bar) return;
            bar->updateButtonSizeWithState(2);
            bar->addingFriendButton_->setAlpha(0);
            bar->currentNeedAnimate = true;
        });
    }
}

void ZUNOtherHomepageBottomViewController::updateButtonSizeWithState(long state) {
    if (state != 0 && state != 1 && state != 2) return;
    const bool big = state == 2;
    sendingFlowersButton_->setFrame(frameOfSendingFlowersButtonWithBigSize(big));
    sendingPrivateMessageButton_->setFrame(frameOfSendingPrivateMessageButtonWithBigSize(big));
}

namespace {

// A 0.3 s ease-out change of one view property; `next` runs only when the
// animation reached its end.
void bottomBarAnimate(const std::shared_ptr<UIView>& view, const char* property, PropertyAnimationValue from,
                      PropertyAnimationValue to, const std::string& key, std::function<void()> next) {
    auto animation = BasicPropertyAnimation::easeOutAnimation();
    animation->property = AnimatableProperty::propertyWithName(property);
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    animation->duration = kLayoutAnimationDuration;
    animation->completionBlock = [next = std::move(next)](const std::shared_ptr<PropertyAnimation>&, bool finished) {
        if (finished && next) next();
    };
    addPropertyAnimation(view, animation, key);
}

}  // namespace

void ZUNOtherHomepageBottomViewController::deleteFriendWithAnimation(bool animated, std::function<void()> complete) {
    if (!animated) {
        if (complete) complete();
        return;
    }
    std::weak_ptr<ZUNOtherHomepageBottomViewController> weak = self<ZUNOtherHomepageBottomViewController>();
    bottomBarAnimate(sendingFlowersButton_, kPropertyViewFrame, frameOfSendingFlowersButtonWithBigSize(true),
                     frameOfSendingFlowersButtonWithBigSize(false), kDeleteFriendAnimation, nullptr);
    bottomBarAnimate(
        sendingPrivateMessageButton_, kPropertyViewFrame, frameOfSendingPrivateMessageButtonWithBigSize(true),
        frameOfSendingPrivateMessageButtonWithBigSize(false), kDeleteFriendAnimation,
        [weak, complete = std::move(complete)] {
            auto bar = weak.lock();
            if (!bar) return;
            bottomBarAnimate(bar->addingFriendButton_, kPropertyViewAlpha, 0.0, 1.0, kDeleteFriendAnimation, complete);
        });
}

void ZUNOtherHomepageBottomViewController::addFriendWithAnimation(bool animated, std::function<void()> complete) {
    if (!animated) {
        if (complete) complete();
        return;
    }
    std::weak_ptr<ZUNOtherHomepageBottomViewController> weak = self<ZUNOtherHomepageBottomViewController>();
    bottomBarAnimate(
        addingFriendButton_, kPropertyViewAlpha, 1.0, 0.0, kAddFriendAnimation, [weak, complete = std::move(complete)] {
            auto bar = weak.lock();
            if (!bar) return;
            bottomBarAnimate(bar->sendingFlowersButton_, kPropertyViewFrame,
                             bar->frameOfSendingFlowersButtonWithBigSize(false),
                             bar->frameOfSendingFlowersButtonWithBigSize(true), kAddFriendAnimation, nullptr);
            bottomBarAnimate(bar->sendingPrivateMessageButton_, kPropertyViewFrame,
                             bar->frameOfSendingPrivateMessageButtonWithBigSize(false),
                             bar->frameOfSendingPrivateMessageButtonWithBigSize(true), kAddFriendAnimation, complete);
        });
}

void ZUNOtherHomepageBottomViewController::actionForFriendListChanged(const NSNotification& notification) {
    if (notification.object().get() == this) return;
    const Json& info = notification.userInfo();
    if (info.is_object() && !info.empty()) {
        auto user = info.find(ZUNFriendListChangedRemoteNotificationUserKey);
        if (user == info.end() || !user->is_string() || user->get_ref<const std::string&>() != userId) return;
        auto relation = info.find(ZUNFriendListChangedRemoteNotificationRelationKey);
        if (relation != info.end() && relation->is_string() &&
            relation->get_ref<const std::string&>() == ZUNFriendRelationRequested)
            return;
    }
    askForStateWithAnimation(currentNeedAnimate);
}
