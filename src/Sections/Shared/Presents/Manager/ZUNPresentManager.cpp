#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

void presentManagerAfter(double seconds, std::function<void()> block) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(block));
}

// The screen's design unit: n of a 720-point-wide screen, rounded.
CGFloat presentManagerScaled(CGFloat n) {
    return std::round(UIScreen::mainScreen()->bounds().size.width * n / 720);
}

CGRect presentManagerRectAround(CGPoint center, CGFloat width, CGFloat height) {
    return CGRectMake(center.x - width / 2, center.y - height / 2, width, height);
}

}  // namespace

std::shared_ptr<ZUNPresentManager> ZUNPresentManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNPresentManager> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZUNPresentManager>();
        shared->startPresentRequestTimer();
    });
    return shared;
}

ZUNPresentManager::ZUNPresentManager() = default;

ZUNPresentManager::~ZUNPresentManager() {
    if (presentRequestTimer) presentRequestTimer->invalidate();
}

std::string ZUNPresentManager::currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

// ---- Counts ----

std::int64_t ZUNPresentManager::flowerCount() const {
    return flowerCountForUser(currentUserId());
}

std::int64_t ZUNPresentManager::receivedFlowerCount() const {
    return receivedFlowerCountForUser(currentUserId());
}

void ZUNPresentManager::setReceivedFlowerCount(std::int64_t count) {
    setReceivedFlowerCountForUser(currentUserId(), count);
}

std::string ZUNPresentManager::flowerKeyForUser(const std::string& userId) {
    return kFlowerKeyPrefix + userId;
}

std::string ZUNPresentManager::receivedFlowerKeyForUser(const std::string& userId) {
    return kReceivedFlowerKeyPrefix + userId;
}

std::int64_t ZUNPresentManager::flowerCountForUser(const std::string& userId) const {
    if (userId.empty()) return 0;
    return NSUserDefaults::standardUserDefaults()->integerForKey(flowerKeyForUser(userId));
}

std::int64_t ZUNPresentManager::receivedFlowerCountForUser(const std::string& userId) const {
    if (userId.empty()) return 0;
    return NSUserDefaults::standardUserDefaults()->integerForKey(receivedFlowerKeyForUser(userId));
}

void ZUNPresentManager::setFlowerCountForUser(const std::string& userId, std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    if (userId.empty() || count == flowerCountForUser(userId)) return;
    NSUserDefaults::standardUserDefaults()->setInteger(count, flowerKeyForUser(userId));
    postFlowerCountChangedNotification();
}

void ZUNPresentManager::setReceivedFlowerCountForUser(const std::string& userId, std::int64_t count) {
    ZUN_ASSERT_MAIN_THREAD();
    if (userId.empty() || count == receivedFlowerCountForUser(userId)) return;
    NSUserDefaults::standardUserDefaults()->setInteger(count, receivedFlowerKeyForUser(userId));
    postReceivedFlowerCountChangedNotification();
}

void ZUNPresentManager::setServerFlowerCountForUser(const std::string& userId, std::int64_t count) {
    if (userId.empty()) return;
    std::int64_t inFlight = 0;
    if (auto tasks = pendingFlowerSendingTasks.find(userId); tasks != pendingFlowerSendingTasks.end()) {
        inFlight = static_cast<std::int64_t>(tasks->second.size());
    }
    setFlowerCountForUser(userId, count - inFlight);
}

void ZUNPresentManager::postFlowerCountChangedNotification() {
    NSNotificationCenter::defaultCenter()->postNotificationName(kPresentCountChangedNotification, self<NSObject>());
}

void ZUNPresentManager::postReceivedFlowerCountChangedNotification() {
    NSNotificationCenter::defaultCenter()->postNotificationName(kReceivedPresentCountChangedNotification,
                                                                self<NSObject>());
}

// ---- Sending ----

bool ZUNPresentManager::sendFlowerToUser(const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    if (userId.empty()) return false;
    if (!ZUNLoginManager::manager()->hasLogin()) return false;
    const std::string sender = currentUserId();
    if (sender.empty() || sender == userId) return false;
    if (!NetworkReachabilityManager::sharedManager()->isReachable()) {
        showInfoWithStatus(kNoNetworkMessage);
        return false;
    }
    // A count below zero (the server's count less sends in flight) has no
    // flower to give either.
    if (flowerCount() <= 0) {
        noFlowerToast();
        return false;
    }
    const std::string taskId = NSUUID::UUID().UUIDString();
    setFlowerCountForUser(sender, flowerCountForUser(sender) - 1);
    pendingFlowerSendingTasks[sender].insert(taskId);
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    sendFlowerToUserInternal(
        userId, sendingFlowerRetryMaximumCount,
        [weak, sender, userId, taskId](const std::optional<std::string>& message) {
            auto strong = weak.lock();
            if (!strong) return;
            strong->pendingFlowerSendingTasks[sender].erase(taskId);
            if (!message) return;
            strong->setFlowerCountForUser(sender, strong->flowerCountForUser(sender) + 1);
            if (!message->empty()) ZUNProgressHUD::showErrorWithStatus(*message);
            NSNotificationCenter::defaultCenter()->postNotificationName(
                kFlowerSendingFailedNotification, strong->self<NSObject>(),
                Json{{kFlowerSendingFailedSenderKey, sender}, {kFlowerSendingFailedReceiverKey, userId}});
        });
    if (flowerCount() == 0) noFlowerToast();
    return true;
}

void ZUNPresentManager::sendFlowerToUserInternal(
    const std::string& userId, std::int64_t retryCount,
    OnceBlock<void(const std::optional<std::string>& message)> completion) {
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    ZUNHTTPInterfaceManager::manager()->sendFlowerToUser(
        userId, [weak, userId, retryCount,
                 completion = shareOnce(std::move(completion))](const std::optional<std::string>& message) {
            if (!message) {
                if (completion) completion(std::nullopt);
                return;
            }
            auto strong = weak.lock();
            if (strong && retryCount > 1) {
                presentManagerAfter(
                    strong->sendingFlowerRetryInterval,
                    bindWeak(weak, &ZUNPresentManager::sendFlowerToUserInternal, userId, retryCount - 1, completion));
                return;
            }
            if (completion) completion(message);
        });
}

void ZUNPresentManager::noFlowerToast() {
    showInfoWithStatus(kNoFlowerMessage);
}

// ---- Server refresh and daily reward ----

void ZUNPresentManager::updateWhenUserChange() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto userId = currentUserId(); !userId.empty()) lastUpdatedUserId_ = userId;
    requestPresent();
    checkoutReceivedPresentCount();
    checkoutPresentCount();
}

void ZUNPresentManager::updateWhenProfileChanges() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = currentUserId();
    if (userId.empty() || userId == lastUpdatedUserId_) return;
    updateWhenUserChange();
}

void ZUNPresentManager::checkoutPresentCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    ZUNHTTPInterfaceManager::manager()->myFlowerCountWithCompletion([weak, userId](NSInteger count) {
        if (count == static_cast<NSInteger>(NSNotFound)) return;
        if (auto strong = weak.lock()) strong->setServerFlowerCountForUser(userId, count);
    });
}

void ZUNPresentManager::checkoutReceivedPresentCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    ZUNHTTPInterfaceManager::manager()->flowerReceivedCountWithCompletion([weak, userId](NSInteger count) {
        if (count < 0) return;
        if (auto strong = weak.lock()) strong->setReceivedFlowerCountForUser(userId, count);
    });
}

void ZUNPresentManager::requestPresent() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (!ZUNLoginManager::manager()->hasLogin() || userId.empty()) return;
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    ZUNHTTPInterfaceManager::manager()->flowerLoginRewardWithCompletion(
        [weak, userId](const std::optional<std::string>&, NSInteger count, NSInteger rewarded) {
            auto strong = weak.lock();
            if (!strong) return;
            if (count < 0) {
                presentManagerAfter(strong->presentLoginRewardRetryInterval, [weak, userId] {
                    auto again = weak.lock();
                    if (again && currentUserId() == userId) again->requestPresent();
                });
                strong->checkoutPresentCount();
                return;
            }
            // A refusal without "flowers_count" says nothing of the count.
            if (count != static_cast<NSInteger>(NSNotFound)) strong->setServerFlowerCountForUser(userId, count);
            if (rewarded >= 1) strong->showLoginRewardFlowerIfNeededWithIncrement(rewarded, userId);
        });
}

void ZUNPresentManager::startPresentRequestTimer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (presentRequestTimer) presentRequestTimer->invalidate();
    // One shot at the next local midnight, on the main run loop's default mode.
    const double untilMidnight = std::max(0.0, ZUNDateManager::manager()->beginOfNextDay().timeIntervalSinceNow());
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    presentRequestTimer = NSTimer::timerWithTimeInterval(untilMidnight, false,
                                                         bindWeak(weak, &ZUNPresentManager::presentRequestTimerFired));
    NSRunLoop::mainRunLoop()->addTimer(presentRequestTimer, NSDefaultRunLoopMode);
}

void ZUNPresentManager::presentRequestTimerFired() {
    ZUN_ASSERT_MAIN_THREAD();
    requestPresent();
    std::weak_ptr<ZUNPresentManager> weak = self<ZUNPresentManager>();
    presentManagerAfter(5, bindWeak(weak, &ZUNPresentManager::startPresentRequestTimer));
}

// ---- Reward animation ----

void ZUNPresentManager::showLoginRewardFlowerIfNeededWithIncrement(std::int64_t increment, const std::string& userId) {
    ZUN_ASSERT_MAIN_THREAD();
    pendingIncrementAnimations[userId] = increment;
    if (eligableForRewardedFlowerAnimationForUser(userId)) playRewardedFlowerAnimationIfPending();
}

bool ZUNPresentManager::eligableForRewardedFlowerAnimationForUser(const std::string& userId) const {
    if (userId.empty() || userId != currentUserId()) return false;
    auto window = UIWindow::keyWindow();
    if (!window || !std::dynamic_pointer_cast<ZUNUITabbarController>(window->rootViewController())) return false;
    auto front = zun_appFrontmostViewController();
    return ZUNScreenRegistry::isScreenOfClass(front, kDiscoveryScreenClass) ||
           ZUNScreenRegistry::isScreenOfClass(front, kZoneScreenClass);
}

void ZUNPresentManager::playRewardedFlowerAnimationIfPending() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string userId = currentUserId();
    if (userId.empty()) return;
    std::int64_t increment = 0;
    if (auto pending = pendingIncrementAnimations.find(userId); pending != pendingIncrementAnimations.end()) {
        increment = pending->second;
        pendingIncrementAnimations.erase(pending);
    }
    if (increment <= 0) return;
    auto window = UIWindow::keyWindow();
    auto root = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    if (!root) return;
    std::optional<std::size_t> mySpaceIndex;
    const auto& tabs = root->childViewControllers();
    for (std::size_t i = 0; i < tabs.size() && !mySpaceIndex; ++i) {
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs[i]);
        if (navigation && !navigation->viewControllers().empty() &&
            ZUNScreenRegistry::isScreenOfClass(navigation->viewControllers().front(), kMySpaceScreenClass)) {
            mySpaceIndex = i;
        }
    }
    if (!mySpaceIndex) return;
    auto tabBar = root->tabBar();
    const std::size_t itemCount = std::max<std::size_t>(1, tabBar->items().size());
    const CGRect bar = tabBar->convertRect(tabBar->bounds(), nullptr);
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kFlowerReceivedAnimationKey).is_null()) return;
    const CGPoint vanishing{CGRectGetMinX(bar) + static_cast<CGFloat>(2 * *mySpaceIndex + 1) /
                                                     static_cast<CGFloat>(2 * itemCount) * CGRectGetWidth(bar),
                            CGRectGetMinY(bar) + 0.75 * CGRectGetHeight(bar)};
    playFlowerGetWhenLoginAnimation(increment, vanishing, tabBar);
    defaults->setBool(true, kFlowerReceivedAnimationKey);
}

void ZUNPresentManager::playFlowerGetWhenLoginAnimation(std::int64_t increment, CGPoint vanishingPoint,
                                                        const std::shared_ptr<UIView>& containerView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!containerView) return;
    auto flowerImage = UIImage::imageNamed("gift_flower");
    auto lightImage = UIImage::imageNamed("gift_flower_light");
    if (!flowerImage || !lightImage || flowerImage->size().width <= 0 || lightImage->size().width <= 0) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat W = screen.size.width;
    const CGFloat H = screen.size.height;
    const CGFloat a = presentManagerScaled(180);
    const CGFloat E = a * flowerImage->size().height / flowerImage->size().width;
    const CGFloat A = a * lightImage->size().width / flowerImage->size().width;
    const CGFloat K = A * lightImage->size().height / lightImage->size().width;
    const CGPoint M{W / 2, H / 2 + presentManagerScaled(100)};
    const CGPoint N{W / 2, M.y - 0.2 * E};

    auto overlay = std::make_shared<UIView>(containerView->convertRectFrom(screen, nullptr));
    overlay->setUserInteractionEnabled(false);
    overlay->layer()->setZPosition(3.4028234663852886e38);
    containerView->addSubview(overlay);
    auto light = std::make_shared<UIImageView>(lightImage);
    auto flower = std::make_shared<UIImageView>(flowerImage);
    overlay->addSubview(light);
    overlay->addSubview(flower);
    flower->setFrame(presentManagerRectAround(M, 0.4 * a, 0.4 * E));
    light->setFrame(presentManagerRectAround(N, 0.4 * A, 0.4 * K));
    overlay->setAlpha(0);
    light->setAlpha(0);

    UIView::animateWithDuration(0.4, [overlay] { overlay->setAlpha(1); });
    UIView::animateWithDuration(
        0.4, 0.2, 0, [light] { light->setAlpha(1); }, nullptr);
    auto sheet = ZUNPresentStyleSheet::currentStyleSheet();
    std::weak_ptr<UIView> weakContainer = containerView;
    UIView::animateWithDuration(
        0.8, 0, UIViewAnimationOptionCurveEaseOut,
        [=] {
            flower->setFrame(presentManagerRectAround(M, a, E));
            light->setBounds(CGRectMake(0, 0, A, K));
            light->setCenter(N);
            light->setTransform(CGAffineTransformMakeRotation(1.3962634015954636));
        },
        [=](bool) {
            UIView::animateWithDuration(
                0.25, 0.45, 0, [overlay] { overlay->setAlpha(0); }, nullptr);
            UIView::animateWithDuration(
                0.5, 0.2, 0,
                [=] {
                    flower->setFrame(presentManagerRectAround(vanishingPoint, 0.2 * a, 0.2 * E));
                    light->setTransform(CGAffineTransformIdentity);
                    light->setFrame(
                        presentManagerRectAround({vanishingPoint.x, vanishingPoint.y - 0.04 * E}, 0.2 * A, 0.2 * K));
                },
                [=](bool) {
                    auto container = weakContainer.lock();
                    flower->removeFromSuperview();
                    light->removeFromSuperview();
                    overlay->removeFromSuperview();
                    if (!container) return;
                    auto label = std::make_shared<UILabel>();
                    label->setText("+ " + std::to_string(increment));
                    label->setFont(sheet->fontOfH1());
                    label->setTextColor(sheet->colorOfRedTint());
                    label->sizeToFit();
                    label->setAlpha(0);
                    label->setCenter(container->convertPointFrom(vanishingPoint, nullptr));
                    label->setTransform(CGAffineTransformMakeScale(0.3, 0.3));
                    container->addSubview(label);
                    const CGPoint rise =
                        container->convertPointFrom({vanishingPoint.x + 2 * sheet->lengthOfHorizontalSpacing1(),
                                                     vanishingPoint.y - sheet->lengthOfHorizontalSpacing2()},
                                                    nullptr);
                    UIView::animateWithDuration(
                        0.75,
                        [label, rise] {
                            label->setAlpha(1);
                            label->setCenter(rise);
                            label->setTransform(CGAffineTransformIdentity);
                        },
                        [label](bool) {
                            UIView::animateWithDuration(
                                0.375, [label] { label->setAlpha(0); },
                                [label](bool) { label->removeFromSuperview(); });
                        });
                });
        });
}
