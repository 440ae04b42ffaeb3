#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"

#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNRingLoadingView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNRetryViewForPlayer.h"

ZUNPlayerWrap::ZUNPlayerWrap() = default;
ZUNPlayerWrap::~ZUNPlayerWrap() = default;

std::shared_ptr<ZUNPlayerWrap> ZUNPlayerWrap::initWithFrame(CGRect frame,
                                                            const std::shared_ptr<UIViewController>& page) {
    auto wrap = std::make_shared<ZUNPlayerWrap>();
    wrap->playerViewController_ = ZUNMPViewController::initWithFrame(frame, page);
    wrap->parentViewController_ = page;
    return wrap;
}

std::any ZUNPlayerWrap::observedValue(const std::string& key) const {
    if (key == "hiddenStatusBar") return hiddenStatusBar_;
    return {};
}

void ZUNPlayerWrap::setHiddenStatusBar(bool hidden) {
    observedSet("hiddenStatusBar", hiddenStatusBar_, [&] { hiddenStatusBar_ = hidden; });
}

void ZUNPlayerWrap::setPlayerViewController(std::shared_ptr<ZUNMPViewController> controller) {
    playerViewController_ = std::move(controller);
}

void ZUNPlayerWrap::playWithOriginalFrame(CGRect frame, const std::shared_ptr<ZUNPlayItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (playerViewController_) {
        playerViewController_->view()->removeFromSuperview();
        playerViewController_ = nullptr;
    }
    playerViewController_ = ZUNMPViewController::playWithOriginalFrame(frame, item);
}

void ZUNPlayerWrap::play() {
    if (playerViewController_) playerViewController_->play();
}

void ZUNPlayerWrap::pause() {
    if (playerViewController_) playerViewController_->pause();
}

void ZUNPlayerWrap::setupLoadingViewInPlayer() {
    loadingViewInPlayer_ = std::make_shared<ZUNRingLoadingView>(CGRect{});
    loadingViewInPlayer_->setHidden(true);
    loadingViewInPlayer_->setCircleWidth(2);
    loadingViewInPlayer_->setCircleColor(UIColor::whiteColor());
    loadingViewInPlayer_->setColorPercent(0.125);
    loadingViewInPlayer_->setIndicatorColor(ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
}

void ZUNPlayerWrap::setupRetryViewInPlayer() {
    retryViewInPlayer_ = std::make_shared<ZUNRetryViewForPlayer>(CGRect{});
    retryViewInPlayer_->setup();
    std::weak_ptr<ZUNPlayerWrap> weak = self<ZUNPlayerWrap>();
    retryViewInPlayer_->retryAction = [weak] {
        auto wrap = weak.lock();
        if (!wrap) return;
        if (wrap->playerViewController_) wrap->playerViewController_->playWithItem(nullptr);
        if (wrap->retryViewInPlayer_) wrap->retryViewInPlayer_->setHidden(true);
    };
}

void ZUNPlayerWrap::hiddenRetryButtonAndAdjustTitleLabel() {
    if (!retryViewInPlayer_) return;
    retryViewInPlayer_->retryButton()->setHidden(true);
    retryViewInPlayer_->centreTitleLabel();
}

std::shared_ptr<ZUNPlayItem> ZUNPlayerWrap::setupPlayerItemWithVideoItem(const std::shared_ptr<ZUNVideoItem>& video) {
    ZUN_ASSERT_MAIN_THREAD();
    auto item = std::make_shared<ZUNPlayItem>();
    if (video) {
        item->playURL = video->videoURL.value_or("");
        item->coverURL = video->coverURL.value_or("");
        item->isLandscape = video->isLandscape();
    }
    item->parentViewController = parentViewController_;
    std::weak_ptr<ZUNPlayerWrap> weak = self<ZUNPlayerWrap>();
    item->backAction = [weak] {
        auto wrap = weak.lock();
        auto page = wrap ? wrap->parentViewController() : nullptr;
        if (!page) return;
        auto navigation = page->navigationController();
        if (!navigation || navigation->viewControllers().size() < 2) {
            auto container = page->parentViewController() ? page->parentViewController() : page;
            if (auto presenter = container->presentingViewController())
                presenter->dismissViewControllerAnimated(true, nullptr);
        } else {
            navigation->popViewControllerAnimated(true);
        }
    };
    item->fullscreenAction = [weak](bool entering) {
        auto wrap = weak.lock();
        if (!wrap) return;
        wrap->setHiddenStatusBar(entering);
        auto player = wrap->playerViewController_;
        if (!player || !player->isViewLoaded()) return;
        auto view = player->view();
        auto host = view->superview();
        if (!host) return;
        if (entering) {
            host->bringSubviewToFront(view);
        } else {
            CGRect frame = view->frame();
            frame.origin.y = 20;
            view->setFrame(frame);
            host->sendSubviewToBack(view);
        }
    };
    item->startLoading = [weak] {
        auto wrap = weak.lock();
        if (!wrap || !wrap->loadingViewInPlayer_) return;
        wrap->loadingViewInPlayer_->setHidden(false);
        wrap->loadingViewInPlayer_->startAnimation();
    };
    item->endLoading = [weak] {
        auto wrap = weak.lock();
        if (!wrap || !wrap->loadingViewInPlayer_) return;
        wrap->loadingViewInPlayer_->setHidden(true);
        wrap->loadingViewInPlayer_->stopAnimation();
    };
    item->retry = [weak](long code) {
        auto wrap = weak.lock();
        if (!wrap) return;
        if (wrap->loadingViewInPlayer_) wrap->loadingViewInPlayer_->setHidden(true);
        auto retryView = wrap->retryViewInPlayer_;
        if (!retryView) return;
        retryView->setHidden(false);
        if (code == 2 || code == 1) wrap->hiddenRetryButtonAndAdjustTitleLabel();
        switch (code) {
            case 0:
                retryView->titleLabel()->setText(std::string(kStalledText));
                break;
            case 1:
                retryView->titleLabel()->setText(std::string(kNoNetworkText));
                break;
            case 2:
                retryView->titleLabel()->setText(std::string(kCannotPlayText));
                break;
            default:
                retryView->titleLabel()->setText(std::nullopt);
                break;
        }
    };
    setupLoadingViewInPlayer();
    setupRetryViewInPlayer();
    item->loadingView = loadingViewInPlayer_;
    item->retryView = retryViewInPlayer_;
    return item;
}
