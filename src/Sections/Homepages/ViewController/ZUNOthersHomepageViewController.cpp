#include "Sections/Homepages/ViewController/ZUNOthersHomepageViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Account/ZUNReportTableViewController.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Homepages/Manager/ZUNHomepageManager.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageBottomViewController.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"
#include "Sections/Homepages/ViewController/ZUNOtherPostHomepageViewController.h"
#include "Sections/Homepages/ViewController/ZUNOthersGameHomepageViewController.h"
#include "Sections/Homepages/ViewController/ZUNOthersPhotosHomepageViewController.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr long kNoTab = std::numeric_limits<long>::max();

std::optional<std::string> viewerId() {
    return ZUNOtherHomepageShowVennAndGamesLogic::currentUserId();
}

double clampUnit(double value) {
    return std::min(std::max(value, 0.0), 1.0);
}

CGRect centred(CGPoint centre, CGFloat width, CGFloat height) {
    return CGRectMake(centre.x - width / 2, centre.y - height / 2, width, height);
}

}  // namespace

ZUNOthersHomepageViewController::ZUNOthersHomepageViewController(PassKey<ZUNOthersHomepageViewController>)
    : manager_(std::make_shared<ZUNHomepageManager>()) {}

ZUNOthersHomepageViewController::~ZUNOthersHomepageViewController() {
    if (tabObserver_) NSNotificationCenter::defaultCenter()->removeObserver(tabObserver_);
}

std::shared_ptr<ZUNOthersHomepageViewController> ZUNOthersHomepageViewController::initWithOtherUserID(
    const std::string& otherUserID, bool priorAlbum) {
    auto screen = std::make_shared<ZUNOthersHomepageViewController>(PassKey<ZUNOthersHomepageViewController>());
    viewControllerInitialize(*screen);
    screen->otherUserID = otherUserID;
    screen->priorAlbum = priorAlbum;
    screen->bindManager();
    return screen;
}

std::shared_ptr<UIViewController> ZUNOthersHomepageViewController::initWithArguments(const Json& arguments) {
    if (!arguments.is_object()) return nullptr;
    auto id = arguments.find("user_id");
    if (id == arguments.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return nullptr;
    bool prior = false;
    if (auto album = arguments.find("priorAlbum"); album != arguments.end() && album->is_boolean())
        prior = album->get<bool>();
    return initWithOtherUserID(id->get<std::string>(), prior);
}

const std::shared_ptr<ZUNOtherHomepageGame>& ZUNOthersHomepageViewController::otherHomepageGame() const {
    return manager_->homepage();
}

bool ZUNOthersHomepageViewController::isOwnHomepage() const {
    auto login = ZUNLoginManager::manager();
    auto user = login->hasLogin() ? login->currentUser() : nullptr;
    return user && !user->userId.empty() && user->userId == otherUserID;
}

// ---- Life cycle ----

void ZUNOthersHomepageViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    ZUNShare::initShare();
    voiceProgressState_ = 2;
    setupLoadingView();
    loadData();
    setupBottomViewController();
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<NSObject>(), bindWeak(weak, &ZUNOthersHomepageViewController::updateSubviews));
}

void ZUNOthersHomepageViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    auto me = viewerId();
    GaugewellWrapper::logUserHomePageEventWithGuestUid(otherUserID, me);
    FlurryWrapper::logUserHomePageEventWithGuestUid(otherUserID, me);
}

void ZUNOthersHomepageViewController::viewDidDisappear(bool animated) {
    ZUNUIViewController::viewDidDisappear(animated);
    ZUNVoiceManager::manager()->endPlaying(nullptr);
}

void ZUNOthersHomepageViewController::setupLoadingView() {
    loadingView_ = ZUNLoadingView::initWithFrame(view()->bounds(), view(), self<ZUNOthersHomepageViewController>());
}

void ZUNOthersHomepageViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

void ZUNOthersHomepageViewController::bringOwnedBarToFront() {
    if (auto bar = ownedNavigationBar(*this)) {
        if (bar->superview().get() == view().get()) view()->bringSubviewToFront(bar);
    }
}

void ZUNOthersHomepageViewController::bindManager() {
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    manager_->setOwnerId(otherUserID);
    manager_->loadingStarted = [weak] {
        auto screen = weak.lock();
        if (screen && screen->loadingView_) screen->loadingView_->showAnimated(false, nullptr);
    };
    manager_->loadingEnded = [weak] {
        auto screen = weak.lock();
        if (screen && screen->loadingView_) screen->loadingView_->hide();
    };
    manager_->homepageLoaded = bindWeak(weak, &ZUNOthersHomepageViewController::homepageLoaded);
    // Reported only while no page is shown: a shown page stays as it is.
    manager_->loadFailed = bindWeak(weak, &ZUNOthersHomepageViewController::homepageFailed);
    manager_->flowerTakenBack = bindWeak(weak, &ZUNOthersHomepageViewController::flowerTakenBack);
}

void ZUNOthersHomepageViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->setOwnerId(otherUserID);
    manager_->loadHomepage();
}

void ZUNOthersHomepageViewController::homepageLoaded(const std::shared_ptr<ZUNOtherHomepageGame>& record) {
    if (record->userInfo && record->userInfo->nickname)
        setZun_jumpBackNavigationNote(*this, record->userInfo->nickname);
    setupSubViewWithData(record);
    setupBarButtonItems(record);
    updateSubviews();
}

void ZUNOthersHomepageViewController::homepageFailed() {
    if (loadingView_) loadingView_->failed();
    bringOwnedBarToFront();
}

void ZUNOthersHomepageViewController::setupBottomViewController() {
    if (isOwnHomepage()) return;
    bottomViewController_ = ZUNOtherHomepageBottomViewController::initWithOtherUserId(otherUserID, manager_);
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    bottomViewController_->sendingFlowersBlock =
        bindWeak(weak, &ZUNOthersHomepageViewController::actionForSendingFlowers);
    bottomViewController_->addingFriendBlock = bindWeak(weak, &ZUNOthersHomepageViewController::actionForAddingFriend);
    bottomViewController_->sendingPrivateMessageBlock =
        bindWeak(weak, &ZUNOthersHomepageViewController::actionForPrivateMessage);
    addChildViewController(bottomViewController_);
    view()->addSubview(bottomViewController_->view());
    const CGFloat height = ZUNHomepageStyleSheet::currentStyleSheet()->heightOfBottomView();
    ConstraintBuilder::make(bottomViewController_->view(), [&](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(view());
        make.height().equalTo(height);
    });
    bottomViewController_->didMoveToParentViewController(self<UIViewController>());
}

std::shared_ptr<ZUNOtherHomepageTabViewController> ZUNOthersHomepageViewController::tabForIndex(long tab) const {
    if (tab == 0) return gameViewController_;
    if (tab == 1) return photosViewController_;
    if (tab == 2) return publishViewController_;
    return nullptr;
}

void ZUNOthersHomepageViewController::setupSubViewWithData(const std::shared_ptr<ZUNOtherHomepageGame>& data) {
    if (gameViewController_ && publishViewController_) {
        gameViewController_->refreshWithData(data);
        publishViewController_->refreshWithData(data);
        photosViewController_->refreshWithData(data);
        return;
    }
    gameViewController_ = ZUNOthersGameHomepageViewController::initWithData(data);
    publishViewController_ = ZUNOtherPostHomepageViewController::initWithData(data);
    photosViewController_ = ZUNOthersPhotosHomepageViewController::initWithData(data);
    for (const auto& tab : {gameViewController_, publishViewController_, photosViewController_}) {
        addChildViewController(tab);
        view()->insertSubviewBelowSubview(tab->view(), loadingView_);
        tab->didMoveToParentViewController(self<UIViewController>());
    }
    if (bottomViewController_) view()->bringSubviewToFront(bottomViewController_->view());
    setCurrentTabWithPriorAlbum(priorAlbum, data);
    applyTabInsets(bottomViewController_ != nullptr);

    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    for (const auto& tab : {gameViewController_, publishViewController_, photosViewController_}) {
        auto header = tab->headerView();
        header->addForUserInfoWithTarget(self<NSObject>(),
                                         bindWeak(weak, &ZUNOthersHomepageViewController::showAvatar));
        header->setVoiceBubbleBlock(bindWeak(weak, &ZUNOthersHomepageViewController::voiceBubbleAction));
    }
    voiceProgress_ = data->userInfo ? data->userInfo->audioDuration : 0;
    setBubbleViewsTips(stringWithVoiceProgress(voiceProgress_));
    bringOwnedBarToFront();
    if (!tabObserver_) {
        tabObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNTwoLineLabelWithStrokeControlNotification, nullptr, nullptr,
            bindWeak(weak, &ZUNOthersHomepageViewController::switchViewController));
    }
}

void ZUNOthersHomepageViewController::setCurrentTabWithPriorAlbum(bool prior,
                                                                  const std::shared_ptr<ZUNOtherHomepageGame>& data) {
    const bool album = data && data->hasAlbum();
    if (prior && album) return setCurrentTab(1);
    if (data && !data->games.empty()) return setCurrentTab(0);
    if (album) return setCurrentTab(1);
    if (data && data->postCount >= 1) return setCurrentTab(2);
    setCurrentTab(0);
}

void ZUNOthersHomepageViewController::applyTabInsets(bool withBar) {
    const CGFloat bottom = withBar ? ZUNHomepageStyleSheet::currentStyleSheet()->heightOfBottomView() : 0;
    for (const auto& tab : {gameViewController_, publishViewController_, photosViewController_}) {
        if (!tab) continue;
        ConstraintBuilder::remake(tab->view(), [&](ConstraintMaker& make) {
            make.top().leading().trailing().equalTo(view());
            make.bottom().equalTo(view()).offset(-bottom);
        });
    }
}

void ZUNOthersHomepageViewController::updateSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool showBar = !isOwnHomepage();
    applyTabInsets(showBar && bottomViewController_);
    if (bottomViewController_) bottomViewController_->view()->setHidden(!showBar);
}

long ZUNOthersHomepageViewController::currentTab() const {
    for (long tab : {0L, 1L, 2L}) {
        auto controller = tabForIndex(tab);
        if (controller && controller->isViewLoaded() && !controller->view()->isHidden()) return tab;
    }
    return kNoTab;
}

void ZUNOthersHomepageViewController::setCurrentTab(long tab) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& controller : {gameViewController_, photosViewController_, publishViewController_}) {
        if (controller) controller->view()->setHidden(true);
    }
    auto target = tabForIndex(tab);
    if (!target) return;
    target->view()->setHidden(false);
    updateVoiceBubbleViewStateWithHeaderView(target->headerView());
}

std::shared_ptr<ZUNOtherHomepageHeaderView> ZUNOthersHomepageViewController::headerViewForTab(long tab) const {
    auto controller = tabForIndex(tab);
    return controller ? controller->headerView() : nullptr;
}

std::shared_ptr<ZUNOtherHomepageHeaderView> ZUNOthersHomepageViewController::headerView() const {
    for (long tab : {0L, 2L, 1L}) {
        auto controller = tabForIndex(tab);
        if (controller && controller->isViewLoaded() && !controller->view()->isHidden())
            return controller->headerView();
    }
    return nullptr;
}

void ZUNOthersHomepageViewController::switchViewController(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    long tab = kNoTab;
    if (info.is_object()) {
        auto value = info.find("tab");
        if (value != info.end() && value->is_number()) tab = JsonNumber::integerValue(*value);
    }
    switchFormGameToPublish(tab);
}

void ZUNOthersHomepageViewController::switchFormGameToPublish(long tab) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameViewController_) return;
    auto target = headerViewForTab(tab);
    if (!target) {
        setCurrentTab(tab);
        return;
    }
    const long current = currentTab();
    auto header = headerView();
    const double r = clampUnit(header ? header->ratio() : 1);
    double s = r;
    if (current == 0) {
        s = 2 * r - 1;
    } else if (tab == 0) {
        s = (1 + r) / 2;
    }
    if (auto record = otherHomepageGame()) target->flowerCountView()->resetValue(record->flowersTotal);
    setCurrentTab(tab);
    target->headOffsetFromRatio(s, target->ratio());
    bringOwnedBarToFront();
}

void ZUNOthersHomepageViewController::setupBarButtonItems(const std::shared_ptr<ZUNOtherHomepageGame>& data) {
    auto item = ownedNavigationItem(*this);
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    const auto& shown = item ? item->rightBarButtonItems() : std::vector<std::shared_ptr<UIBarButtonItem>>();
    auto isShown = [&](const std::shared_ptr<UIBarButtonItem>& button) {
        return std::find(shown.begin(), shown.end(), button) != shown.end();
    };
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    if (!isOwnHomepage()) {
        if (!dotBarItem_) {
            dotBarItem_ = ZUNUINavigationController::createDotBarButtonItemWithTarget(
                self<NSObject>(), bindWeak(weak, &ZUNOthersHomepageViewController::actionForDotBarItem));
        }
        if (!isShown(dotBarItem_)) items.push_back(dotBarItem_);
    }
    if (data && data->shareData) {
        if (!shareBarButtonItem_) {
            shareBarButtonItem_ = ZUNUINavigationController::createShareBarButtonItemWithTarget(
                self<NSObject>(), bindWeak(weak, &ZUNOthersHomepageViewController::share));
        }
        if (shareBarButtonItem_ && !isShown(shareBarButtonItem_)) items.push_back(shareBarButtonItem_);
    }
    if (!items.empty() && item) item->setRightBarButtonItems(items);
}

// ---- Dot menu, share, report ----

void ZUNOthersHomepageViewController::actionForDotBarItem() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    actionSheet_ = std::make_shared<ZUNActionSheet>();
    if (bottomViewController_ && bottomViewController_->state() == 2) {
        actionSheet_->addButtonWithStyle(2, "删除好友", bindWeak(weak, &ZUNOthersHomepageViewController::deleteFriend));
    }
    actionSheet_->addButtonWithStyle(2, "举报", bindWeak(weak, &ZUNOthersHomepageViewController::reportOwner));
    actionSheet_->addButtonWithStyle(1, "取消", nullptr);
    actionSheet_->showInContainer(self<UIViewController>());
}

void ZUNOthersHomepageViewController::reportOwner() {
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    // A report is sent as the logged-in user: log in first.
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            auto report = ZUNReportTableViewController::initWithReportContent();
            report->reportType = "user";
            report->reportId = screen->otherUserID;
            screen->presentViewController(ZUNUINavigationController::initWithRootViewController(report), true, nullptr);
        },
        self<UIViewController>());
}

void ZUNOthersHomepageViewController::deleteFriend() {
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    auto alert =
        std::make_shared<ZUNAlertView>(std::string("确认删除好友?"), std::string("将会同时把我从对方的好友列表中删除"));
    alert->addButtonWithTitle("取消", nullptr);
    alert->addButtonWithTitle("确认删除", [weak] {
        auto screen = weak.lock();
        if (!screen || !screen->bottomViewController_) return;
        screen->bottomViewController_->setState(0);
        ZUNFriendRelations::deleteFriendWithUser(
            screen->otherUserID, screen->bottomViewController_, [screen](const std::optional<std::string>& relation) {
                if (relation) return;
                zun_showNetworkFailure();
                dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.5 * NSEC_PER_SEC)),
                               dispatch_get_main_queue(), [screen] {
                                   if (screen->bottomViewController_) screen->bottomViewController_->setState(2);
                               });
            });
    });
    alert->show();
}

void ZUNOthersHomepageViewController::share() {
    auto record = otherHomepageGame();
    if (!record || !record->shareData) return;
    ZUNShare::shareUserUsingShareData(record->shareData, self<UIViewController>(), [](auto&&...) {});
}

// ---- Voice introduction ----

std::string ZUNOthersHomepageViewController::stringWithVoiceProgress(double seconds) {
    return ZUNVoiceBubbleView::tipsWithSeconds(seconds);
}

void ZUNOthersHomepageViewController::setBubbleViewsType(long type) {
    std::vector<std::shared_ptr<ZUNVoiceBubbleView>> bubbles;
    for (long tab : {0L, 1L, 2L}) {
        auto header = headerViewForTab(tab);
        if (!header || !header->voiceBubbleView()) return;
        bubbles.push_back(header->voiceBubbleView());
    }
    for (const auto& bubble : bubbles) bubble->setType(type);
}

void ZUNOthersHomepageViewController::setBubbleViewsTips(const std::string& tips) {
    std::vector<std::shared_ptr<ZUNVoiceBubbleView>> bubbles;
    for (long tab : {0L, 1L, 2L}) {
        auto header = headerViewForTab(tab);
        if (!header || !header->voiceBubbleView()) return;
        bubbles.push_back(header->voiceBubbleView());
    }
    for (const auto& bubble : bubbles) bubble->setTips(tips);
}

void ZUNOthersHomepageViewController::updateVoiceBubbleViewStateWithHeaderView(
    const std::shared_ptr<ZUNOtherHomepageHeaderView>& header) {
    if (!header || !header->voiceBubbleView()) return;
    auto bubble = header->voiceBubbleView();
    auto record = otherHomepageGame();
    auto info = record ? record->userInfo : nullptr;
    const bool shown = info && info->audioURL && info->audioDuration > 0;
    bubble->setHidden(!shown);
    if (!shown) return;
    long type = ZUNVoiceBubbleView::kTypePlay;
    if (voiceProgressState_ == 1) type = ZUNVoiceBubbleView::kTypeStop;
    if (voiceProgressState_ == 0) type = ZUNVoiceBubbleView::kTypeLoading;
    bubble->setType(type);
    bubble->setTips(stringWithVoiceProgress(voiceProgress_));
}

void ZUNOthersHomepageViewController::voiceBubbleAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto record = otherHomepageGame();
    auto info = record ? record->userInfo : nullptr;
    if (!info) return;
    const double duration = info->audioDuration;
    if (voiceProgressState_ == 2 || voiceProgressState_ == 3) {
        playRecorded_ = false;
        std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
        ZUNVoiceManager::manager()->playVoiceURL(
            info->audioURL, [weak, duration](long state, const NSErrorPtr&, double elapsed, double) {
                auto screen = weak.lock();
                if (!screen) return;
                screen->voiceProgressState_ = state;
                if (state == 1) {
                    if (!screen->playRecorded_) {
                        screen->playRecorded_ = true;
                        screen->manager_->recordVoicePlayed();
                    }
                    screen->voiceProgress_ = elapsed;
                    screen->setBubbleViewsType(4);
                } else if (state == 0) {
                    screen->voiceProgress_ = duration;
                    screen->setBubbleViewsType(5);
                } else if (state == 2) {
                    screen->voiceProgress_ = duration;
                    screen->setBubbleViewsType(3);
                } else {
                    screen->voiceProgress_ = duration;
                    zun_showNetworkFailure();
                    screen->setBubbleViewsType(3);
                }
                screen->setBubbleViewsTips(stringWithVoiceProgress(screen->voiceProgress_));
            });
        GaugewellWrapper::logVoicePlayedWithUserId(info->userId, duration);
        FlurryWrapper::logVoicePlayedWithUserId(info->userId, duration);
        return;
    }
    if (voiceProgressState_ == 1) ZUNVoiceManager::manager()->endPlaying(nullptr);
    setBubbleViewsType(3);
    voiceProgress_ = duration;
    setBubbleViewsTips(stringWithVoiceProgress(voiceProgress_));
}

// ---- Bottom bar ----

void ZUNOthersHomepageViewController::updateFlowerButton() {
    if (!bottomViewController_ || !bottomViewController_->sendingFlowersButton()) return;
    bottomViewController_->sendingFlowersButton()->setEnabled(ZUNPresentManager::manager()->flowerCount() > 0);
}

void ZUNOthersHomepageViewController::actionForSendingFlowers() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            if (screen->isOwnHomepage()) {
                screen->updateSubviews();
                return;
            }
            if (screen->manager_->sendFlower()) screen->showFlower();
            screen->updateFlowerButton();
        },
        self<UIViewController>());
    GaugewellWrapper::logSendFLowerAtUserHomepage();
    FlurryWrapper::logSendFLowerAtUserHomepage();
}

void ZUNOthersHomepageViewController::flowerTakenBack(std::int64_t flowersTotal) {
    if (auto header = headerView()) {
        header->flowerCountView()->resetValue(flowersTotal);
        header->updateFlowerView();
    }
    updateFlowerButton();
}

void ZUNOthersHomepageViewController::showFlower() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect screenBounds = UIScreen::mainScreen()->bounds();
    const CGFloat W = screenBounds.size.width;
    const CGFloat H = screenBounds.size.height;
    const CGFloat u = W / 720.0;
    auto flowerImage = UIImage::imageNamed("gift_flower");
    auto glowImage = UIImage::imageNamed("gift_flower_light");
    const CGFloat A = std::round(180 * u);
    const CGSize flowerSize = flowerImage ? flowerImage->size() : CGSizeMake(1, 1);
    const CGSize glowSize = glowImage ? glowImage->size() : flowerSize;
    const CGFloat B = A * (flowerSize.height / flowerSize.width);
    const CGFloat G = A * (glowSize.width / flowerSize.width);
    const CGFloat Gh = G * (glowSize.height / glowSize.width);
    const CGPoint P = CGPointMake(W / 2, H / 2 + std::round(100 * u));
    const CGPoint glowCentre = CGPointMake(P.x, P.y - 0.2 * B);

    auto overlay = std::make_shared<UIView>(view()->bounds());
    overlay->setUserInteractionEnabled(false);
    overlay->layer()->setZPosition(std::numeric_limits<float>::max());
    overlay->setAlpha(0);
    auto glow = std::make_shared<UIImageView>(glowImage);
    auto flower = std::make_shared<UIImageView>(flowerImage);
    overlay->addSubview(glow);
    overlay->addSubview(flower);
    view()->addSubview(overlay);
    flower->setFrame(centred(P, 0.4 * A, 0.4 * B));
    glow->setFrame(centred(glowCentre, 0.4 * G, 0.4 * Gh));
    glow->setAlpha(0);

    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    UIView::animateWithDuration(0.125, [overlay] { overlay->setAlpha(1); });
    UIView::animateWithDuration(
        0.125, 0.0625, 0, [glow] { glow->setAlpha(1); }, nullptr);
    UIView::animateWithDuration(
        0.25, 0, UIViewAnimationOptionCurveEaseOut,
        [=] {
            flower->setBounds(CGRectMake(0, 0, A, B));
            flower->setCenter(P);
            glow->setBounds(CGRectMake(0, 0, G, Gh));
            glow->setCenter(glowCentre);
            glow->setTransform(CGAffineTransformMakeRotation(1.7453292519943295));
        },
        [=](bool) {
            UIView::animateWithDuration(
                0.15, 0.35, 0, [overlay] { overlay->setAlpha(0); }, nullptr);
            auto screen = weak.lock();
            CGPoint target = P;
            if (screen) {
                if (auto header = screen->headerView()) {
                    auto avatar = header->avatarButton();
                    const CGRect inWindow = avatar->convertRect(avatar->bounds(), nullptr);
                    target = screen->view()->convertPointFrom(
                        CGPointMake(CGRectGetMidX(inWindow), CGRectGetMidY(inWindow)), nullptr);
                }
            }
            UIView::animateWithDuration(
                0.3, 0.2, 0,
                [=] {
                    flower->setBounds(CGRectMake(0, 0, 0.2 * A, 0.2 * B));
                    flower->setCenter(target);
                    glow->setTransform(CGAffineTransformIdentity);
                    glow->setBounds(CGRectMake(0, 0, 0.2 * G, 0.2 * Gh));
                    glow->setCenter(CGPointMake(target.x, target.y - 0.2 * 0.2 * B));
                },
                [=](bool) {
                    glow->removeFromSuperview();
                    flower->removeFromSuperview();
                    overlay->removeFromSuperview();
                    auto screen = weak.lock();
                    if (!screen) return;
                    const auto total = screen->manager_->addFlowerToTotal();
                    if (!total) return;
                    if (auto header = screen->headerView()) header->flowerCountView()->enqueueValue(*total);
                });
        });
}

void ZUNOthersHomepageViewController::actionForAddingFriend() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak] {
            auto screen = weak.lock();
            if (!screen) return;
            if (screen->isOwnHomepage() || !screen->bottomViewController_) {
                screen->updateSubviews();
                return;
            }
            auto bar = screen->bottomViewController_;
            auto spinner = std::make_shared<ZUNSpinningAnimationView>(
                bar->addingFriendButton()->frame(), ZUNStyleSheet::currentStyleSheet()->colorOfGrayTint(),
                bar->view()->backgroundColor());
            bar->view()->addSubview(spinner);
            auto fail = [spinner] {
                spinner->endSpinWithCompletionBlock([spinner] { spinner->removeFromSuperview(); });
                zun_showNetworkFailure();
            };
            auto done = [spinner, weak](long state, bool stateFirst) {
                auto screen = weak.lock();
                auto setState = [weak, state] {
                    if (auto s = weak.lock(); s && s->bottomViewController_) s->bottomViewController_->setState(state);
                };
                if (stateFirst) setState();
                spinner->endSpinShowTickThenHideWithCompletionBlock([spinner, setState, stateFirst] {
                    spinner->removeFromSuperview();
                    if (!stateFirst) setState();
                });
            };
            spinner->startSpinWithCompletionBlock([weak, fail, done] {
                auto screen = weak.lock();
                if (!screen) return;
                using Outcome = ZUNHomepageManager::FriendRequestOutcome;
                screen->manager_->addFriend(screen->bottomViewController_, [fail, done](Outcome outcome) {
                    switch (outcome) {
                        case Outcome::Failed:
                            return fail();
                        case Outcome::AlreadyRequesting:
                        case Outcome::Requested:
                            return done(1, true);
                        case Outcome::AlreadyFriends:
                            return done(2, true);
                        // Friends once the tick has shown.
                        case Outcome::BecameFriends:
                            return done(2, false);
                    }
                });
            });
        },
        self<UIViewController>());
}

void ZUNOthersHomepageViewController::actionForPrivateMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNOthersHomepageViewController> weak = self<ZUNOthersHomepageViewController>();
    auto open = [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        if (screen->isOwnHomepage()) {
            screen->updateSubviews();
            return;
        }
        // The owner's profile, once the homepage has it, names the chat at
        // once.
        Json arguments{{"user_id", screen->otherUserID}};
        const auto record = screen->otherHomepageGame();
        if (record && record->userInfo && record->userInfo->userId == screen->otherUserID)
            arguments["userInfo"] = record->userInfo->JSONDictionary();
        auto chat = ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNChatViewController", arguments);
        if (chat && screen->navigationController()) screen->navigationController()->pushViewController(chat, true);
    };
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        open();
    } else {
        login->presentLoginPopUpViewControllerFromViewController(
            self<UIViewController>(), [open](const auto&, const auto&) { open(); }, nullptr);
    }
    auto me = viewerId();
    GaugewellWrapper::logPrivateMsgButtonEventWithGuestUid(otherUserID, me);
    FlurryWrapper::logPrivateMsgButtonEventWithGuestUid(otherUserID, me);
}

// ---- Avatar ----

void ZUNOthersHomepageViewController::showAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    auto header = headerView();
    if (!header) return;
    auto& services = ZUNPhotoBrowserServices::shared();
    if (!services.makeWebImageModelBrowser) {
        ZUNProgressHUD::showErrorWithStatus(std::string(ZUNPhotoBrowserNotAvailable));
        return;
    }
    auto model = std::make_shared<ZUNWebImageModel>();
    auto record = otherHomepageGame();
    auto info = record ? record->userInfo : nullptr;
    if (info && info->avatarURL()) model->icon = info->avatarURL()->absoluteString();
    auto browser = services.makeWebImageModelBrowser({model}, 0);
    if (!browser) return;
    auto setShown = [weakHeader = std::weak_ptr<ZUNOtherHomepageHeaderView>(header)](bool hidden) {
        auto h = weakHeader.lock();
        if (!h) return;
        h->avatarButton()->setHidden(hidden);
        h->decorateAvatarImageView()->setHidden(hidden);
        h->avatarOutsideRoundView()->setHidden(hidden);
    };
    setShown(true);
    browser->setWillExitByTapped([setShown] { setShown(false); });
    browser->presentedWithImageZoomTransitionFromViewController(self<UIViewController>(), self<NSObject>());
}

std::shared_ptr<UIImage> ZUNOthersHomepageViewController::imageZoomTransitionSourceImage() {
    auto header = headerView();
    return header ? header->avatarButton()->backgroundImageForState(UIControlStateNormal) : nullptr;
}

CGRect ZUNOthersHomepageViewController::imageZoomTransitionSourceImageFrame() {
    auto header = headerView();
    if (!header) return CGRectZero;
    auto avatar = header->avatarButton();
    return avatar->convertRect(avatar->bounds(), nullptr);
}

CGRect ZUNOthersHomepageViewController::imageZoomTransitionSourceImageFrameForContext(const Json&) {
    return imageZoomTransitionSourceImageFrame();
}

std::shared_ptr<UIImage> ZUNOthersHomepageViewController::imageZoomTransitionSourceImageForContext(const Json&) {
    return imageZoomTransitionSourceImage();
}

std::shared_ptr<UIColor> ZUNOthersHomepageViewController::imageZoomTransitionSourcePlaceholderColor() {
    return UIColor::clearColor();
}

std::shared_ptr<UIView> ZUNOthersHomepageViewController::imageZoomTransitionSourcePlaceholderSuperview() {
    return nullptr;
}
