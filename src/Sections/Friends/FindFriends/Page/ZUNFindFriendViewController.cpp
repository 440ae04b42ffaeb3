#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"

#include "Sections/Friends/FindFriends/Page/ZUNFindFriendProfileServices.h"

#include <numbers>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIView+ZUNHighlightedEffect.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNGuidanceManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Friends/FindFriends/Deck/UIView+ZUNCardSkipViewReuseIdentifier.h"
#include "Sections/Friends/FindFriends/Match/ZUNFriendMatchedViewController.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationViewController.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendLoadingStateCardView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::optional<std::string> findFriendTextArgument(const Json& arguments, const char* key) {
    if (!arguments.is_object()) return std::nullopt;
    auto it = arguments.find(key);
    if (it == arguments.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::shared_ptr<UIImage> findFriendScaledImage(const std::string& name, CGSize size) {
    auto image = UIImage::imageNamed(name);
    return image ? scaledToSize(*image, size) : nullptr;
}

bool findFriendUserDefaultsHas(const char* key) {
    return !NSUserDefaults::standardUserDefaults()->objectForKey(key).is_null();
}

}  // namespace

// MARK: - Creation

ZUNFindFriendViewController::ZUNFindFriendViewController(PassKey<ZUNFindFriendViewController>) {
    setTitle("求交往");
}

ZUNFindFriendViewController::~ZUNFindFriendViewController() = default;

std::shared_ptr<ZUNFindFriendViewController> ZUNFindFriendViewController::initWithGameCode(
    const std::optional<std::string>& gameCode, const std::optional<std::string>& from) {
    return initWithGameCode(gameCode, std::nullopt, from);
}

std::shared_ptr<ZUNFindFriendViewController> ZUNFindFriendViewController::initWithFirstUserId(
    const std::optional<std::string>& firstUserId, const std::optional<std::string>& from) {
    return initWithGameCode(std::nullopt, firstUserId, from);
}

std::shared_ptr<ZUNFindFriendViewController> ZUNFindFriendViewController::initWithGameCode(
    const std::optional<std::string>& gameCode, const std::optional<std::string>& firstUserId,
    const std::optional<std::string>& from) {
    return makeWithManager(std::make_shared<ZUNFriendEncounterManager>(gameCode, firstUserId, from));
}

std::shared_ptr<ZUNFindFriendViewController> ZUNFindFriendViewController::initWithFriendCorrelationModels(
    std::vector<std::shared_ptr<ZUNFriendCorrelationModel>> models) {
    auto page = makeWithManager(std::make_shared<ZUNFriendEncounterManager>());
    page->initialModels_ = std::move(models);
    return page;
}

// The page binds what its manager reports: a state change to the
// end-of-cards placeholder, arriving cards to the deck.
std::shared_ptr<ZUNFindFriendViewController> ZUNFindFriendViewController::makeWithManager(
    std::shared_ptr<ZUNFriendEncounterManager> manager) {
    auto page = std::make_shared<ZUNFindFriendViewController>(PassKey<ZUNFindFriendViewController>());
    const std::weak_ptr<ZUNFindFriendViewController> weakPage = page;
    manager->loadingStateChanged = [weakPage](NSInteger) {
        auto strong = weakPage.lock();
        if (strong && strong->isViewLoaded()) strong->updateLoadingView();
    };
    manager->cardsArrived = bindWeak(weakPage, &ZUNFindFriendViewController::dataReceived);
    manager->loadFinished = bindWeak(weakPage, &ZUNFindFriendViewController::loadFinished);
    page->manager_ = std::move(manager);
    return page;
}

void ZUNFindFriendViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNFindFriendViewController", [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(
            initWithGameCode(findFriendTextArgument(arguments, "game_code"),
                             findFriendTextArgument(arguments, "user_id"), findFriendTextArgument(arguments, "from")));
    });
}

// MARK: - View

void ZUNFindFriendViewController::configureButton(const std::shared_ptr<ZUNDirectionButton>& button) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGSize size = css.findFriendButtonSize();
    button->setFrame(CGRectMake(0, 0, size.width, size.height));
    button->setLayoutDirection(2);
    button->titleLabel()->setFont(css.fontOfH6());
    button->setTitleColor(css.colorOfLighterText(), UIControlStateNormal);
    button->setBackgroundImage(imageWithColor(*css.colorOfRedTint(), CGSizeMake(1, 1)), UIControlStateNormal);
    button->setAdjustsImageWhenDisabled(false);
    button->setAdjustsImageWhenHighlighted(false);
    button->layer()->setCornerRadius(size.width / 2);
    button->setClipsToBounds(true);
    zun_addHighlightedEffect(button);
}

void ZUNFindFriendViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    properNavigationItem(*this)->setRightBarButtonItem(ZUNUINavigationController::createEditBarButtonItemWithTarget(
        weakSelf, bindWeak(weakSelf, &ZUNFindFriendViewController::showUserInfoTableViewController)));

    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(css.colorOfBackground());

    const CGRect screen = UIScreen::mainScreen()->bounds();
    loadingEndView_ =
        ZUNLoadingView::initWithFrame(CGRectMake(0, 0, screen.size.width, screen.size.height), root,
                                      std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNFindFriendViewController>()));
    loadingEndView_->setButtonSize(CGSizeMake(150, loadingEndView_->buttonSize().height));
    loadingEndView_->hide();

    deckView_ = std::make_shared<ZUNCardSkipView>(CGRectZero);
    deckView_->cardSize = css.findFriendCardSize();
    deckView_->centerOffset = css.centerOffset();
    deckView_->setDelegate(self<ZUNFindFriendViewController>());
    root->addSubview(deckView_);
    ConstraintBuilder::make(deckView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });

    const CGSize buttonSize = css.findFriendButtonSize();
    wantToMeetButton_ = std::make_shared<ZUNDirectionButton>();
    configureButton(wantToMeetButton_);
    wantToMeetButton_->setBetweenSpace(css.findFriendRedHeartOffsetY());
    wantToMeetButton_->setImage(findFriendScaledImage("red_heart_icon", css.findFriendRedHeartSmallSize()),
                                UIControlStateNormal);
    wantToMeetButton_->setTitle("想认识", UIControlStateNormal);
    wantToMeetButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNFindFriendViewController::wantToMeetButtonTouched),
                                 UIControlEventTouchUpInside);

    chatButton_ = std::make_shared<ZUNDirectionButton>();
    configureButton(chatButton_);
    chatButton_->setBetweenSpace(css.findFriendChatOffsetY());
    chatButton_->setImage(findFriendScaledImage("ic_seekfriend_pm", css.findFriendChatButtonSmallSize()),
                          UIControlStateNormal);
    chatButton_->setTitle("发私信", UIControlStateNormal);
    chatButton_->setHidden(true);
    chatButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNFindFriendViewController::chatButtonTouched),
                           UIControlEventTouchUpInside);

    buttonContainerView_ = std::make_shared<UIView>();
    buttonContainerView_->addSubview(chatButton_);
    buttonContainerView_->addSubview(wantToMeetButton_);
    for (const auto& button : {chatButton_, wantToMeetButton_}) {
        ConstraintBuilder::make(button, [&](ConstraintMaker& make) {
            make.size().equalTo(buttonSize);
            make.center().equalTo(buttonContainerView_);
        });
    }
    buttonContainerView_->layer()->setCornerRadius(buttonSize.width / 2);
    buttonContainerView_->setClipsToBounds(true);
    root->addSubview(buttonContainerView_);
    updateWantToMeetButtonCenterWithVisibility(false);

    auto heart = UIImage::imageNamed("red_heart_rotate");
    redHeartImageView_ = std::make_shared<UIImageView>(
        heart ? heart->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    redHeartImageView_->setHidden(true);
    root->addSubview(redHeartImageView_);
}

void ZUNFindFriendViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (waitingForReuse_) {
        prepareForReuse();
        if (!initialModels_.empty()) {
            dataReceived(initialModels_);
            completeGuidanceData();
            initialModels_.clear();
            setLoadingState(ZUNFindFriendLoadingStateIdle);
        } else {
            loadData();
        }
    }
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        auto strong = weakSelf.lock();
        if (!strong || !strong->currentInitializing_ || strong->guidanceNeeded()) return;
        strong->deckView_->reloadFromCardAtIndex(0);
        strong->completeDeckAppeared();
        strong->currentInitializing_ = false;
    });
}

void ZUNFindFriendViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    if (!currentInitializing_ || !guidanceNeeded()) return;
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    deckView_->showFromCardAtIndex(2, bindWeak(weakSelf, &ZUNFindFriendViewController::completeDeckAppeared));
    currentInitializing_ = false;
}

bool ZUNFindFriendViewController::guidanceNeeded() const {
    return !findFriendUserDefaultsHas(kGuidanceKey);
}

// MARK: - Start-up

void ZUNFindFriendViewController::prepareForReuse() {
    waitingForReuse_ = false;
    manager_->reset();
    currentInitializing_ = true;
    deckView_->reset();
    prepareForInitialize();
    updateWantToMeetButtonCenterWithVisibility(false);
}

void ZUNFindFriendViewController::prepareForInitialize() {
    ++initializerGeneration_;
    initializerPending_ = true;
    guidanceDataDone_ = false;
    deckAppearedDone_ = false;
    duringGuidance_ = true;
}

void ZUNFindFriendViewController::completeGuidanceData() {
    if (guidanceDataDone_) return;
    guidanceDataDone_ = true;
    if (deckAppearedDone_) initializerFinished();
}

void ZUNFindFriendViewController::completeDeckAppeared() {
    if (deckAppearedDone_) return;
    deckAppearedDone_ = true;
    if (guidanceDataDone_) initializerFinished();
}

void ZUNFindFriendViewController::initializerFinished() {
    if (!initializerPending_) return;
    initializerPending_ = false;
    const bool hasCards = !manager_->data().empty();
    duringGuidance_ = false;
    if (!hasCards) {
        updateButtonVisibilityWithCompletion(nullptr);
        return;
    }
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    auto settle = [weakSelf](bool demonstrated) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->view()->setUserInteractionEnabled(false);
        strong->updateButtonVisibilityWithCompletion([weakSelf, demonstrated] {
            auto page = weakSelf.lock();
            if (!page) return;
            page->view()->setUserInteractionEnabled(true);
            if (demonstrated) NSUserDefaults::standardUserDefaults()->setBool(true, kGuidanceKey);
            page->automaticallyMatchCurrentIfNeeded();
        });
    };
    if (guidanceNeeded()) {
        deckView_->guideWithCompletion([settle] { settle(true); });
    } else {
        settle(false);
    }
}

// MARK: - Loading

void ZUNFindFriendViewController::setLoadingState(NSInteger state) {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->setLoadingState(state);
}

void ZUNFindFriendViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->loadData();
}

void ZUNFindFriendViewController::loadFinished(bool succeeded) {
    if (succeeded) {
        completeGuidanceData();
        // The loading cards dealt beyond the last real card go.
        deckView_->removeCardFromIndex(manager_->maximumDataCursor());
    } else {
        // The loading cards turn to retry.
        deckView_->reloadCards();
        completeGuidanceData();
    }
}

void ZUNFindFriendViewController::dataReceived(const std::vector<std::shared_ptr<ZUNFriendCorrelationModel>>& models) {
    const NSInteger begin = duringGuidance_ && guidanceNeeded() ? 0 : deckView_->currentCardIndex();
    manager_->setupNewData(models, begin);
    deckView_->reloadCards();
    if (!duringGuidance_) updateButtonVisibilityWithCompletion(nullptr);
    updateLoadingView();
}

// MARK: - The deck's questions

NSInteger ZUNFindFriendViewController::numberOfVisibleCards(ZUNCardSkipView&) {
    return 4;
}

NSInteger ZUNFindFriendViewController::numberOfTotalCards(ZUNCardSkipView&) {
    return manager_->numberOfTotalCards();
}

std::shared_ptr<ZUNFriendCorrelationViewController> ZUNFindFriendViewController::cardControllerForView(
    const std::shared_ptr<UIView>& view) const {
    if (!view) return nullptr;
    for (const auto& child : childViewControllers()) {
        auto card = std::dynamic_pointer_cast<ZUNFriendCorrelationViewController>(child);
        if (card && card->isViewLoaded() && card->view() == view) return card;
    }
    return nullptr;
}

std::shared_ptr<UIView> ZUNFindFriendViewController::contentViewForCardAtIndex(ZUNCardSkipView& deck, NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    auto card = manager_->modelAtIndex(index);
    const std::string identifier = card && card->cardType ? *card->cardType : (card ? "" : kLoadingReuseIdentifier);
    auto view = deck.contentViewAtIndex(index);
    if (!view || zun_cardSkipViewReuseIdentifier(*view) != identifier)
        view = deck.dequeueContentViewWithIdentifier(identifier);
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    if (card) {
        auto controller = cardControllerForView(view);
        if (!controller) {
            controller = std::make_shared<ZUNFriendCorrelationViewController>();
            addChildViewController(controller);
            controller->didMoveToParentViewController(self<ZUNFindFriendViewController>());
            view = controller->view();
        }
        controller->setModel(card);
        controller->setLiked(card->liked());
        std::weak_ptr<ZUNFriendCorrelationModel> weakCard = card;
        controller->setInterceptingBlock([weakSelf, weakCard] {
            auto strong = weakSelf.lock();
            auto model = weakCard.lock();
            if (!strong || !model || model->likedMe) return false;
            return strong->showIncompleteInformationIfNeeded();
        });
    } else {
        auto loading = std::dynamic_pointer_cast<ZUNFriendLoadingStateCardView>(view);
        if (!loading) loading = std::make_shared<ZUNFriendLoadingStateCardView>(CGRectZero);
        loading->setLoadingState(manager_->loadingState());
        loading->setRetryBlock(bindWeak(weakSelf, &ZUNFindFriendViewController::loadData));
        view = loading;
    }
    zun_setCardSkipViewReuseIdentifier(*view, identifier);
    return view;
}

void ZUNFindFriendViewController::canBeSkippedHandler(ZUNCardSkipView&, NSInteger index,
                                                      std::function<void(bool)> handler) {
    ZUN_ASSERT_MAIN_THREAD();
    if (duringGuidance_ && guidanceNeeded()) {
        handler(false);
        return;
    }
    if (!manager_->canBeSkippedWithoutNetwork(index) && !NetworkReachabilityManager::sharedManager()->isReachable()) {
        zun_showNetworkFailure();
        handler(false);
        return;
    }
    handler(true);
}

void ZUNFindFriendViewController::cardSkipped(ZUNCardSkipView&, NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto prompts = manager_->cardSkippedAtIndex(index);
    if (prompts.checkInformationCompletion) showIncompleteInformationIfNeeded();
    if (prompts.settingGuidance) showSettingGuidanceIfNeeded();
    updateButtonVisibilityWithCompletion(nullptr);
    updateLoadingView();
}

// MARK: - Liking and matches

void ZUNFindFriendViewController::wantToMeetButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!NetworkReachabilityManager::sharedManager()->isReachable()) {
        zun_showNetworkFailure();
        return;
    }
    auto card = manager_->modelAtIndex(deckView_->currentCardIndex());
    if (!card || card->liked()) return;
    if (!card->likedMe && showIncompleteInformationIfNeeded()) return;
    manager_->likeCardAtIndex(deckView_->currentCardIndex());
    view()->setUserInteractionEnabled(false);
    deckView_->resetTopCardWithCompletion();
    updateButtonVisibilityWithCompletion(nullptr);
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    const NSInteger index = deckView_->currentCardIndex();
    flowRedHeartWithCompletion([weakSelf, index] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        if (auto controller = strong->cardControllerForView(strong->deckView_->contentViewAtIndex(index)))
            controller->setLiked(true);
        strong->view()->setUserInteractionEnabled(true);
    });
    if (card->likedMe) presentMatchWithUser(card, true);
}

void ZUNFindFriendViewController::presentMatchWithUser(const std::shared_ptr<ZUNFriendCorrelationModel>& card,
                                                       bool countingDown) {
    auto match = ZUNFriendMatchedViewController::initWithMatchedUser(card->user, countingDown);
    presentViewController(match, true, nullptr);
}

void ZUNFindFriendViewController::automaticallyMatchCurrentIfNeeded() {
    auto card = manager_->modelAtIndex(deckView_->currentCardIndex());
    if (!card || !card->liked() || !card->likedMe) return;
    auto controller = cardControllerForView(deckView_->contentViewAtIndex(deckView_->currentCardIndex()));
    if (!controller) return;
    view()->setUserInteractionEnabled(false);
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    UIView::animateWithDuration(
        0.2, [controller] { controller->setLiked(true); },
        [weakSelf, card](bool) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            if (strong->parentViewController()) strong->presentMatchWithUser(card, false);
            strong->view()->setUserInteractionEnabled(true);
        });
}

void ZUNFindFriendViewController::chatButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    auto card = manager_->modelAtIndex(deckView_->currentCardIndex());
    if (!card || !card->user || !card->user->userId || !navigationController()) return;
    auto chat = ZUNUnavailableScreenViewController::screenOrUnavailable(
        "ZUNChatViewController", Json{{"user_id", *card->user->userId}, {"userInfo", card->user->JSONDictionary()}});
    if (chat) navigationController()->pushViewController(chat, true);
}

// MARK: - The button under the deck

void ZUNFindFriendViewController::updateButtonVisibilityWithCompletion(std::function<void()> completion) {
    auto card = manager_->modelAtIndex(deckView_->currentCardIndex());
    const auto target = card && card->liked() ? chatButton_ : wantToMeetButton_;
    const auto shown = wantToMeetButton_->isHidden() ? chatButton_ : wantToMeetButton_;
    const bool onScreen = buttonContainerView_->center().y < CGRectGetMaxY(view()->bounds());
    if (onScreen && card && shown != target) {
        const auto options = UIViewAnimationOptionShowHideTransitionViews |
                             (target == chatButton_ ? UIViewAnimationOptionTransitionFlipFromLeft
                                                    : UIViewAnimationOptionTransitionFlipFromRight);
        UIView::transitionFromView(shown, target, 0.5, options, nullptr);
    } else {
        shown->setHidden(true);
        target->setHidden(false);
    }
    animateButtonVisibility(card != nullptr, std::move(completion));
}

void ZUNFindFriendViewController::animateButtonVisibility(bool visible, std::function<void()> completion) {
    wantToMeetButton_->setUserInteractionEnabled(visible);
    std::weak_ptr<ZUNFindFriendViewController> weakSelf = self<ZUNFindFriendViewController>();
    UIView::animateWithDuration(
        0.65, 0, 0.65, 0, 0,
        bindWeak(weakSelf, &ZUNFindFriendViewController::updateWantToMeetButtonCenterWithVisibility, visible),
        [completion](bool) {
            if (completion) completion();
        });
}

void ZUNFindFriendViewController::updateWantToMeetButtonCenterWithVisibility(bool visible) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    const CGSize size = css.findFriendButtonSize();
    buttonContainerView_->setBounds(CGRectMake(0, 0, size.width, size.height));
    const CGRect bounds = view()->bounds();
    const CGFloat offset = size.height / 2 + css.findFriendButtonBottomMargin();
    buttonContainerView_->setCenter(
        CGPointMake(CGRectGetMidX(bounds), CGRectGetMaxY(bounds) + (visible ? -offset : offset)));
}

void ZUNFindFriendViewController::flowRedHeartWithCompletion(std::function<void()> completion) {
    const auto& css = *ZUNFriendStyleSheet::currentStyleSheet();
    auto heart = redHeartImageView_;
    auto imageView = wantToMeetButton_->imageView();
    const CGRect frame = imageView->convertRect(imageView->bounds(), heart->superview());
    heart->setHidden(false);
    heart->setTransform(CGAffineTransformIdentity);
    heart->setBounds(CGRectMake(0, 0, frame.size.height, frame.size.width));
    heart->setCenter(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
    heart->setTintColor(UIColor::whiteColor());
    heart->setAlpha(0.5);

    const CGPoint F = heart->layer()->position();
    const CGPoint H = deckView_->convertPoint(deckView_->cardAnchorCenter(), heart->superview());
    const CGFloat s = css.findFriendRedHeartScale();
    CGAffineTransform end = CGAffineTransformMakeScale(s, s);
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        heart->setTransform(CGAffineTransformMakeRotation(-std::numbers::pi / 2));
        UIView::animateWithDuration(0.5, [heart, H] { heart->setCenter(H); });
        end = CGAffineTransformConcat(end, CGAffineTransformMakeRotation(-std::numbers::pi / 2));
    } else {
        CGPath path;
        path.moveToPoint(F);
        path.addCurveToPoint(CGPointMake(F.x - 35, 0.5 * F.y + 0.4 * H.y), CGPointMake(F.x, 0.3 * F.y + 0.7 * H.y), H);
        auto flight = CAKeyframeAnimation::animationWithKeyPath("position");
        flight->path = path;
        flight->duration = 0.5;
        flight->rotationMode = kCAAnimationRotateAuto;
        flight->removedOnCompletion = false;
        flight->fillMode = kCAFillModeBoth;
        heart->layer()->addAnimation(flight, "position");
        heart->layer()->setPosition(H);
    }
    const auto tint = css.colorOfRedTint();
    const CGFloat alpha = css.findFriendRedHeartAlpha();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.1 * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [heart, end, tint, alpha, completion] {
                       UIView::animateWithDuration(
                           0.5, 0, 0,
                           [heart, end, tint, alpha] {
                               heart->setTransform(end);
                               heart->setTintColor(tint);
                               heart->setAlpha(alpha);
                           },
                           [heart, completion](bool) {
                               heart->setHidden(true);
                               heart->layer()->removeAllAnimations();
                               if (completion) completion();
                           });
                   });
}

// MARK: - End of the day's cards

void ZUNFindFriendViewController::updateLoadingView() {
    if (!loadingEndView_) return;
    if (manager_->loadingState() == ZUNFindFriendLoadingStateFinished && manager_->data().size() < 2) {
        loadingEndView_->button()->setTitle("重新浏览今日精选", UIControlStateNormal);
        loadingEndView_->emptyWithTitle("明天再来\n每天0点后，将为你精选一波新朋友", std::nullopt,
                                        UIImage::imageNamed("loadingEmpty"), false);
        view()->sendSubviewToBack(loadingEndView_);
    } else {
        loadingEndView_->hide();
    }
}

void ZUNFindFriendViewController::loadingViewClickButton(ZUNLoadingView&, UIButton&) {
    reloadData();
}

void ZUNFindFriendViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    manager_->clearData();
    deckView_->reset();
    setLoadingState(ZUNFindFriendLoadingStateFinished);
    const auto again = manager_->models();
    dataReceived(again);
    deckView_->showFromCardAtIndex(0);
}

// MARK: - Profile and settings

bool ZUNFindFriendViewController::showIncompleteInformationIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (info && info->requiredInformationForFindingFriendCompleted()) return false;
    if (presentedViewController()) return false;
    std::shared_ptr<UIViewController> completion;
    if (const auto& make = ZUNFindFriendProfileServices::shared().makeCompletionPage) {
        const std::weak_ptr<ZUNFindFriendViewController> weakSelf = NSObject::self<ZUNFindFriendViewController>();
        // Going on closes the page; leaving closes it and this screen too.
        completion = make(
            bindWeak(weakSelf, &ZUNFindFriendViewController::dismissViewControllerAnimated, true, nullptr), [weakSelf] {
                auto strong = weakSelf.lock();
                if (!strong) return;
                const std::weak_ptr<ZUNFindFriendViewController> weakAgain = strong;
                strong->dismissViewControllerAnimated(true, [weakAgain] {
                    auto page = weakAgain.lock();
                    if (page && page->navigationController())
                        page->navigationController()->popViewControllerAnimated(true);
                });
            });
    } else {
        completion = ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNUserInfoCompletionViewController",
                                                                             Json::object());
    }
    if (!completion) return false;
    completion->setHidesBottomBarWhenPushed(true);
    auto navigation = ZUNUINavigationController::initWithRootViewController(completion);
    zun_setupBlurTransition(*navigation);
    presentViewController(navigation, true, nullptr);
    return true;
}

void ZUNFindFriendViewController::showUserInfoTableViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    auto guidance = ZUNGuidanceManager::manager();
    const bool showing = guidance->isShowing();
    FlurryWrapper::logGoingToFindFriendSettingEventWhenGuideIsShowing(showing);
    GaugewellWrapper::logGoingToFindFriendSettingEventWhenGuideIsShowing(showing);
    auto settings = ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNUserInfoTableViewController",
                                                                            Json{{"entranceType", 0}});
    if (settings && navigationController()) navigationController()->pushViewController(settings, true);
    guidance->dismiss();
}

void ZUNFindFriendViewController::showSettingGuidanceIfNeeded() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || findFriendUserDefaultsHas(kSettingGuidanceKey)) return;
    if (!info->requiredInformationForFindingFriendCompleted() || info->informationCompletion() == 1.0) return;
    auto item = properNavigationItem(*this)->rightBarButtonItem();
    auto target = item ? item->customView() : nullptr;
    if (!target) return;
    auto guidance = ZUNGuidanceManager::manager();
    guidance->pointToRect(target->convertRect(target->bounds(), nullptr), 3 * std::numbers::pi / 4,
                          "精确找朋友？提升吸引力？\n点此个性化设置", nullptr);
    guidance->highlightView(target);
    guidance->animate();
    guidance->enableButton(false);
    NSUserDefaults::standardUserDefaults()->setBool(true, kSettingGuidanceKey);
}
