#include "Sections/Shared/Media/Player/ZUNMPViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNAlertView.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/AVFoundation/AVPlayerLayer.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Media/Player/ZUNMPVideoPlayer.h"

ZUNMPViewController::ZUNMPViewController(PassKey<ZUNMPViewController>) {}
ZUNMPViewController::~ZUNMPViewController() = default;

std::shared_ptr<ZUNMPViewController> ZUNMPViewController::initWithFrame(CGRect frame,
                                                                        const std::shared_ptr<UIViewController>& parent,
                                                                        bool isLandscape) {
    ZUN_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<ZUNMPViewController>(PassKey<ZUNMPViewController>());
    controller->parentVC_ = parent;
    if (parent) controller->containerViewFrame_ = parent->view()->frame();
    controller->originalFrame_ = frame;
    controller->isLandscape_ = isLandscape;
    if (parent) {
        parent->view()->addSubview(controller->view());
    } else {
        controller->view();
    }
    return controller;
}

std::shared_ptr<ZUNMPViewController> ZUNMPViewController::initWithFrame(CGRect frame,
                                                                        const std::shared_ptr<ZUNPlayItem>& item) {
    auto controller =
        initWithFrame(frame, item ? item->parentViewController.lock() : nullptr, item ? item->isLandscape : true);
    controller->item_ = item;
    return controller;
}

std::shared_ptr<ZUNMPViewController> ZUNMPViewController::playWithOriginalFrame(
    CGRect frame, const std::shared_ptr<ZUNPlayItem>& item) {
    auto controller = initWithFrame(frame, item);
    controller->playWithItem(item);
    return controller;
}

void ZUNMPViewController::loadView() {
    createPlayerEngine();
    createPlayerView();
    setView(playerView_);
}

void ZUNMPViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNMPViewController>();
    auto application = UIApplication::sharedApplication();
    center->addObserver(me, &ZUNMPViewController::applicationDidEnterBackground,
                        UIApplicationDidEnterBackgroundNotification, application);
    center->addObserver(me, &ZUNMPViewController::applicationWillEnterForeground,
                        UIApplicationWillEnterForegroundNotification, application);
}

void ZUNMPViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (item_ && item_->defaultFullscreen) enterFullScreen();
}

void ZUNMPViewController::createPlayerEngine() {
    videoPlayer_ = std::make_shared<ZUNMPVideoPlayer>();
    player_ = videoPlayer_;
    std::weak_ptr<ZUNMPViewController> weak = self<ZUNMPViewController>();
    player_->setCallback([weak](long event, const Json& argument) -> Json {
        auto controller = weak.lock();
        return controller ? controller->handleEvent(event, argument) : Json(false);
    });
}

void ZUNMPViewController::createPlayerView() {
    auto me = self<ZUNMPViewController>();
    std::weak_ptr<ZUNMPViewController> weak = me;
    playerView_ = std::make_shared<ZUNMPPlayerView>(originalFrame_, isLandscape_);
    playerView_->setup();
    playerView_->delegate = me;
    if (item_) {
        playerView_->setLoadingView(item_->loadingView.lock());
        playerView_->setRetryView(item_->retryView.lock());
    }
    auto full = bindWeak(weak, &ZUNMPViewController::enterFullScreen);
    playerView_->bottomItems = {
        std::make_shared<ZUNMPCustomButtonItem>(1, "", UIImage::imageNamed("mp_fullscreen_btn"), nullptr, full),
        std::make_shared<ZUNMPCustomButtonItem>(2, "标清", nullptr, nullptr, full)};
    auto mediaView = std::make_shared<ZUNMPMediaView>(playerView_->bounds());
    mediaView->playerLayer()->setVideoGravity(AVLayerVideoGravityResizeAspect);
    player_->seekComplete = [weak](bool) {
        if (auto controller = weak.lock()) controller->isSeeking_ = false;
    };
    player_->playerEngineReady = [weak, mediaView](const std::shared_ptr<AVPlayer>& platformPlayer) {
        auto controller = weak.lock();
        if (!controller) return;
        mediaView->setPlayer(platformPlayer);
        controller->player_->play();
        controller->playerView_->setIsPlaying(true);
        std::weak_ptr<AVPlayer> weakPlayer = platformPlayer;
        platformPlayer->addObserver(std::weak_ptr<const void>(controller), "status", NSKeyValueObservingOptionNew,
                                    [weak, weakPlayer](const PlatformObservedChange&) {
                                        auto c = weak.lock();
                                        auto p = weakPlayer.lock();
                                        if (c && p) c->playerView_->setIsPlaying(p->status() != AVPlayerStatusUnknown);
                                    });
        controller->player_->addObserver(std::weak_ptr<const void>(controller), "currentTime",
                                         NSKeyValueObservingOptionNew, [weak](const PlatformObservedChange& change) {
                                             auto c = weak.lock();
                                             if (c && !c->isSeeking_)
                                                 c->playerView_->setCurrentTime(*change.newAs<double>());
                                         });
        controller->player_->addObserver(std::weak_ptr<const void>(controller), "duration",
                                         NSKeyValueObservingOptionNew, [weak](const PlatformObservedChange& change) {
                                             auto c = weak.lock();
                                             if (!c) return;
                                             const double value = *change.newAs<double>();
                                             if (value == c->lastDuration_) return;
                                             c->lastDuration_ = value;
                                             c->playerView_->setEndTime(value);
                                         });
    };
    playerView_->setMediaView(mediaView);
    playerView_->setNeedsLayout();
}

Json ZUNMPViewController::handleEvent(long event, const Json& argument) {
    const double number = argument.is_number() ? argument.get<double>() : 0;
    switch (event) {
        case ZUNMPPlayerEventLoadFinished:
            loadFinished();
            return nullptr;
        case ZUNMPPlayerEventPlaybackFinished:
            playbackFinished();
            return nullptr;
        case ZUNMPPlayerEventError:
            encounterError(argument.is_number() ? JsonNumber::integerValue(argument) : 0);
            return nullptr;
        case ZUNMPPlayerEventSeekPosition:
            return nullptr;
        case ZUNMPPlayerEventBufferProgress:
            bufferProgress(static_cast<float>(number));
            return nullptr;
        case ZUNMPPlayerEventBeginBuffer:
            begainBuffer();
            return nullptr;
        case ZUNMPPlayerEventEndBuffer:
            endBuffer();
            return nullptr;
        default:
            return false;
    }
}

void ZUNMPViewController::playWithItem(const std::shared_ptr<ZUNPlayItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!item) {
        player_->play();
        return;
    }
    item_ = item;
    playerView_->setLoadingView(item->loadingView.lock());
    playerView_->setRetryView(item->retryView.lock());
    playerView_->setIsLandscape(item->isLandscape);
    isLandscape_ = item->isLandscape;
    playerView_->setNeedsLayout();
    if (item->defaultFullscreen && !playerView_->isFullScreen()) enterFullScreen();
    if (item->playURL.empty()) return;
    player_->begineBuffer = item->startLoading;
    player_->endBuffer = item->endLoading;
    playWithURL(item->playURL);
    setCoverURL(item->coverURL);
}

void ZUNMPViewController::load(const std::string& url) {
    if (item_ && item_->startLoading) item_->startLoading();
    player_->loadURL(url);
    url_ = url;
}

void ZUNMPViewController::playWithURL(const std::string& url) {
    const std::string network = ZUNMPNetwork::getNetWorkStates();
    if (network == "2G" || network == "3G" || network == "4G") {
        std::string message = kCellularMessage;
        message.replace(message.find("%@"), 2, network);
        auto alert = std::make_shared<ZUNAlertView>(std::string(kCellularTitle), message);
        std::weak_ptr<ZUNMPViewController> weak = self<ZUNMPViewController>();
        alert->addButtonWithTitle("取消", [weak] {
            auto controller = weak.lock();
            if (controller && controller->item_)
                controller->playerView_->hideStatusBarAction = controller->item_->hidenStatusBarAction;
        });
        alert->addButtonWithTitle(kCellularTitle, bindWeak(weak, &ZUNMPViewController::load, url));
        alert->show();
    } else if (network == "WIFI") {
        load(url);
    } else {
        encounterError(1);
    }
}

void ZUNMPViewController::setHiddenStatus() {
    if (item_) playerView_->hideStatusBarAction = item_->hidenStatusBarAction;
    playerView_->setAutoHiddenTimer();
}

void ZUNMPViewController::loadFinished() {
    setHiddenStatus();
    if (isReplay_) {
        isReplay_ = false;
        playerView_->setIsPlaying(true);
        player_->play();
    }
    if (item_ && item_->endLoading) item_->endLoading();
}

void ZUNMPViewController::playbackFinished() {
    playerView_->setIsPlaying(false);
    playerView_->showReplayView();
}

void ZUNMPViewController::encounterError(long code) {
    if (item_ && item_->endLoading) item_->endLoading();
    if (item_ && item_->retry) item_->retry(code);
}

void ZUNMPViewController::bufferProgress(float fraction) {
    playerView_->setBufferProgress(fraction);
}

void ZUNMPViewController::begainBuffer() {
    if (item_ && item_->startLoading) item_->startLoading();
}

void ZUNMPViewController::endBuffer() {
    if (item_ && item_->endLoading) item_->endLoading();
    if (item_) {
        if (auto retry = item_->retryView.lock(); retry && !retry->isHidden()) retry->setHidden(true);
    }
    if (!player_->bManualPause) player_->play();
}

void ZUNMPViewController::playerViewDidChangePlayStatus(ZUNMPPlayerView&, bool playing) {
    if (!url_.empty()) {
        player_->bManualPause = !playing;
        if (playing) {
            player_->play();
        } else {
            player_->pause();
        }
    } else {
        playerView_->setIsPlaying(false);
        playWithItem(item_);
    }
}

void ZUNMPViewController::playerViewDidChangeProgress(ZUNMPPlayerView&, double seconds) {
    seekTime(seconds);
}

void ZUNMPViewController::seekTime(double seconds) {
    isSeeking_ = true;
    player_->seekTime(seconds);
}

bool ZUNMPViewController::playerViewShouldFullScreenButton(ZUNMPPlayerView&, UIButton&) {
    enterFullScreen();
    return true;
}

bool ZUNMPViewController::playerViewShouldExitFullScreenButton(ZUNMPPlayerView&, UIButton&) {
    exitFullScreen();
    return true;
}

void ZUNMPViewController::playerViewDidBack(ZUNMPPlayerView&) {
    if (playerView_->isFullScreen()) {
        exitFullScreen();
        return;
    }
    player_->stop();
    if (item_ && item_->backAction) item_->backAction();
    playerView_->cancelAutoHiddenTimer();
}

void ZUNMPViewController::replay() {
    isReplay_ = true;
    player_->loadURL(url_);
}

void ZUNMPViewController::play() {
    player_->bManualPause = false;
    player_->play();
    playerView_->setIsPlaying(true);
}

void ZUNMPViewController::pause() {
    player_->bManualPause = true;
    player_->pause();
    playerView_->setIsPlaying(false);
}

void ZUNMPViewController::setCoverURL(const std::string& url) {
    coverURL_ = url;
    if (!url.empty()) playerView_->setBlurImageWithCoverURL(url);
}

void ZUNMPViewController::enterFullScreen() {
    playerView_->setIsFullScreen(true);
    playerView_->setHideBackButton(false);
    const CGRect from = CGRectIsEmpty(originalFrame_) && item_ ? item_->originFrame : originalFrame_;
    view()->setFrame(from);
    auto parent = parentVC_.lock();
    std::weak_ptr<ZUNMPViewController> weak = self<ZUNMPViewController>();
    UIView::animateWithDuration(
        0.2, 0, UIViewAnimationOptionCurveEaseIn,
        [weak, parent] {
            auto controller = weak.lock();
            if (!controller || !parent) return;
            parent->view()->setFrame(UIScreen::mainScreen()->bounds());
            auto navigation = parent->navigationController();
            controller->hasNavigationBarShow_ = navigation && !navigation->isNavigationBarHidden();
            if (controller->hasNavigationBarShow_) navigation->setNavigationBarHidden(true, false);
            const CGRect whole = parent->view()->bounds();
            if (controller->isLandscape_) {
                // Turned a quarter: the picture's bounds are the parent's turned sideways.
                controller->view()->setTransform(CGAffineTransformMakeRotation(M_PI_2));
                controller->view()->setBounds(CGRect{{0, 0}, {whole.size.height, whole.size.width}});
                controller->view()->setCenter(CGPoint{CGRectGetMidX(whole), CGRectGetMidY(whole)});
            } else {
                controller->view()->setFrame(whole);
            }
        },
        nullptr);
    if (item_ && item_->fullscreenAction) {
        item_->fullscreenAction(true);
        hideStatusBar(true);
    }
}

void ZUNMPViewController::exitFullScreen() {
    playerView_->setHideBackButton(true);
    auto parent = parentVC_.lock();
    if (parent) {
        parent->view()->setFrame(containerViewFrame_);
        if (hasNavigationBarShow_) {
            if (auto navigation = parent->navigationController()) navigation->setNavigationBarHidden(false, false);
        }
    }
    playerView_->setIsFullScreen(false);
    std::weak_ptr<ZUNMPViewController> weak = self<ZUNMPViewController>();
    const bool ownFrame = !CGRectIsEmpty(originalFrame_);
    UIView::animateWithDuration(
        0.2, 0, UIViewAnimationOptionCurveEaseOut,
        [weak] {
            auto controller = weak.lock();
            if (!controller) return;
            if (controller->isLandscape_) controller->view()->setTransform(CGAffineTransformIdentity);
            const CGRect to = CGRectIsEmpty(controller->originalFrame_) && controller->item_
                                  ? controller->item_->originFrame
                                  : controller->originalFrame_;
            controller->view()->setFrame(to);
        },
        [weak, ownFrame](bool) {
            auto controller = weak.lock();
            if (!controller || ownFrame) return;
            if (controller->item_ && controller->item_->backAction) controller->item_->backAction();
        });
    if (item_ && item_->fullscreenAction) {
        item_->fullscreenAction(false);
        hideStatusBar(false);
    }
}

void ZUNMPViewController::hideStatusBar(bool hidden) {
    if (auto parent = parentVC_.lock()) {
        (void)parent->prefersStatusBarHidden();
        parent->setNeedsStatusBarAppearanceUpdate();
    } else {
        UIApplication::sharedApplication()->setStatusBarHidden(hidden);
    }
}

void ZUNMPViewController::applicationDidEnterBackground(const NSNotification&) {
    if (!player_->bManualPause && !isReplay_) player_->pause();
}

void ZUNMPViewController::applicationWillEnterForeground(const NSNotification&) {
    if (!player_->bManualPause && !isReplay_) player_->play();
}
