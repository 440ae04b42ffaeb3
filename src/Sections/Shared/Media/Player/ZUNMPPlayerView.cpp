#include "Sections/Shared/Media/Player/ZUNMPPlayerView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "Platform/AVFoundation/AVPlayerLayer.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/MediaPlayer/MPVolumeView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISlider.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"

// --- ZUNMPMediaView

ZUNMPMediaView::ZUNMPMediaView(CGRect frame) : UIView(frame, std::make_shared<AVPlayerLayer>()) {}

std::shared_ptr<AVPlayerLayer> ZUNMPMediaView::playerLayer() const {
    return std::dynamic_pointer_cast<AVPlayerLayer>(layer());
}

void ZUNMPMediaView::setPlayer(const std::shared_ptr<AVPlayer>& player) {
    ZUN_ASSERT_MAIN_THREAD();
    playerLayer()->setPlayer(player);
}

// --- ZUNMPGestureView

namespace {
constexpr double kMPGestureNoProgress = 3.4028234663852886e38;
}  // namespace

ZUNMPGestureView::ZUNMPGestureView(CGRect frame) : UIView(frame), swipeCurrentProgress_(kMPGestureNoProgress) {}

void ZUNMPGestureView::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    seekTimeLable_ = std::make_shared<UILabel>();
    seekTimeLable_->setTextColor(UIColor::whiteColor());
    seekTimeLable_->setBackgroundColor(UIColor::clearColor());
    seekTimeLable_->setFont(UIFont::boldSystemFontOfSize(20));
    seekTimeLable_->setHidden(true);
    addSubview(seekTimeLable_);
    std::weak_ptr<ZUNMPGestureView> weak = self<ZUNMPGestureView>();
    pan_ = std::make_shared<UIPanGestureRecognizer>(
        self<ZUNMPGestureView>(), [weak](const std::shared_ptr<UIGestureRecognizer>& sender) {
            auto view = weak.lock();
            auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(sender);
            if (view && pan) view->handlePanGesture(*pan);
        });
    addGestureRecognizer(pan_);
}

ZUNMPGestureView::Mode ZUNMPGestureView::gestureModeWithCurrentPoint(CGPoint translation) {
    const double x = std::fabs(translation.x);
    const double y = std::fabs(translation.y);
    if (x <= 5 && y <= 5) return None;
    const float ratio = static_cast<float>(static_cast<float>(x) / y);
    if (ratio < 0.666f) return Vertical;
    if (ratio > 3.f) return Horizontal;
    return None;
}

void ZUNMPGestureView::setGesTureEnable(bool enabled) {
    for (const auto& recognizer : gestureRecognizers()) recognizer->setEnabled(enabled);
}

void ZUNMPGestureView::handlePanGesture(UIPanGestureRecognizer& pan) {
    auto me = self<ZUNMPGestureView>();
    if (pan.state() == UIGestureRecognizerStateChanged) {
        const CGPoint translation = pan.translationInView(me);
        const Mode mode = gestureModeWithCurrentPoint(translation);
        if (gestureMode_ == None) {
            gestureMode_ = mode;
        } else if (mode != gestureMode_) {
            return;
        }
        if (mode == Vertical) {
            const CGPoint location = pan.locationInView(me);
            if (location.y == lastPoint_.y || lastPoint_.y == 0) {
                lastPoint_ = location;
            } else {
                const float change = static_cast<float>((lastPoint_.y - location.y) / 100);
                gestureVolume_ = change;
                lastPoint_ = location;
                dispatch_async(dispatch_get_main_queue(), [change] { handlePlayVolume(change); });
            }
        } else if (mode == Horizontal) {
            const double duration = videoDuration_ > 0 ? videoDuration_ : 1;
            const float tx = static_cast<float>(translation.x);
            const double width = bounds().size.width > 0 ? bounds().size.width : 1;
            const double step = std::fabs(tx) * duration / (width * 200);
            if (tx > swipeCurrentProgress_ && swipeCurrentProgress_ != kMPGestureNoProgress) {
                seekTime_ += step;
            } else if (tx < swipeCurrentProgress_ && swipeCurrentProgress_ != kMPGestureNoProgress) {
                seekTime_ -= step;
            }
            seekTimeLable_->setHidden(false);
            seekTime_ = std::clamp(seekTime_, 0.0, std::max(0.0, videoDuration_));
            swipeCurrentProgress_ = tx;
        }
        setNeedsLayout();
    } else if (pan.state() == UIGestureRecognizerStateEnded) {
        if (!seekTimeLable_->isHidden()) swipeCurrentProgress_ = kMPGestureNoProgress;
        lastPoint_ = CGPoint{0, 0};
        gestureMode_ = None;
        setNeedsLayout();
    }
}

void ZUNMPGestureView::handlePlayVolume(double change) {
    auto volumeView = std::make_shared<MPVolumeView>();
    for (const auto& subview : volumeView->subviews()) {
        auto slider = std::dynamic_pointer_cast<MPVolumeSlider>(subview);
        if (!slider) continue;
        slider->setValue(static_cast<float>(std::clamp(slider->value() + change, 0.0, 1.0)), false);
        slider->sendActionsForControlEvents(UIControlEventTouchUpInside);
        return;
    }
}

void ZUNMPGestureView::layoutSubviews() {
    UIView::layoutSubviews();
    seekTimeLable_->setFrame(CGRect{{10, bounds().size.height / 3 + 20}, {bounds().size.width, 30}});
}

// --- ZUNReplayView

ZUNReplayView::ZUNReplayView() = default;

void ZUNReplayView::setup() {
    setUserInteractionEnabled(true);
    setContentMode(UIViewContentModeScaleAspectFill);
    replayButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    replayButton_->setTitle(std::string("重播"), UIControlStateNormal);
    std::weak_ptr<ZUNReplayView> weak = self<ZUNReplayView>();
    replayButton_->addTarget(self<ZUNReplayView>(), bindWeak(weak, &ZUNReplayView::replay),
                             UIControlEventTouchUpInside);
    addSubview(replayButton_);
}

void ZUNReplayView::replay() {
    if (action) action();
    setHidden(true);
}

void ZUNReplayView::layoutSubviews() {
    UIImageView::layoutSubviews();
    const CGRect b = bounds();
    replayButton_->setFrame(CGRect{{b.size.width / 2 - 30, b.size.height / 2 - 30}, {60, 60}});
}

// --- ZUNMPPlayerView

namespace {
double playerViewScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

std::shared_ptr<UIButton> playerViewButton(const char* image, const std::shared_ptr<ZUNMPPlayerView>& owner,
                                           void (ZUNMPPlayerView::*action)()) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->setShowsTouchWhenHighlighted(true);
    button->setImageEdgeInsets(UIEdgeInsets{0.5, 0.5, 0.5, 0.5});
    std::weak_ptr<ZUNMPPlayerView> weak = owner;
    button->addTarget(
        owner,
        [weak, action](const std::shared_ptr<UIControl>&) {
            if (auto view = weak.lock()) ((*view).*action)();
        },
        UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UILabel> playerViewLabel(double alpha, double fontSize) {
    auto label = std::make_shared<UILabel>();
    label->setTextColor(UIColor::colorWithWhite(1, alpha));
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}
}  // namespace

ZUNMPPlayerView::ZUNMPPlayerView(CGRect frame, bool isLandscape) : UIView(frame), isLandscape_(isLandscape) {}

ZUNMPPlayerView::~ZUNMPPlayerView() {
    if (autoHiddenControlTimer_) autoHiddenControlTimer_->invalidate();
}

void ZUNMPPlayerView::setup() {
    auto me = self<ZUNMPPlayerView>();
    const double w = playerViewScreenWidth();
    setClipsToBounds(true);
    setBackgroundColor(UIColor::blackColor());
    std::weak_ptr<ZUNMPPlayerView> weak = me;
    tapGesture_ = std::make_shared<UITapGestureRecognizer>(me, bindWeak(weak, &ZUNMPPlayerView::onTapGesture));
    tapGesture_->setDelegate(me);
    addGestureRecognizer(tapGesture_);

    gestureView_ = std::make_shared<ZUNMPGestureView>();
    gestureView_->setup();
    gestureView_->setBackgroundColor(UIColor::clearColor());
    topControlsView_ = std::make_shared<UIView>();
    bottomControlsView_ = std::make_shared<UIView>();
    bottomControlsView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    gestureView_->setGesTureEnable(isFullScreen_);
    addSubview(gestureView_);
    addSubview(bottomControlsView_);
    addSubview(topControlsView_);

    titleLabel_ = playerViewLabel(1, 16);
    topControlsView_->addSubview(titleLabel_);
    backButton_ = playerViewButton("btn_back_hasbg_normal", me, &ZUNMPPlayerView::onBackButton);
    backButton_->setHidden(true);
    backButton_->setImageEdgeInsets(UIEdgeInsets{-50 * w / 720, -60 * w / 720, 0.5, 0.5});
    topControlsView_->addSubview(backButton_);
    rightButton_ = playerViewButton("mp_share_btn", me, &ZUNMPPlayerView::layoutIfNeeded);
    rightButton_->setHidden(true);
    topControlsView_->addSubview(rightButton_);

    playAndStopButton_ = playerViewButton("btn_bar_play_normal", me, &ZUNMPPlayerView::onPlayAndStopButton);
    fullScreenButton_ = playerViewButton("btn_bar_fullscreen_normal", me, &ZUNMPPlayerView::onFullScreenButton);
    bufferProgressView_ = std::make_shared<UIProgressView>(UIProgressViewStyleDefault);
    bufferProgressView_->setProgress(0);
    bufferProgressView_->setTrackTintColor(UIColor::colorWithWhite(1, 0.3));
    bufferProgressView_->setProgressTintColor(UIColor::colorWithWhite(1, 0.6));
    playProgressSlider_ = std::make_shared<UISlider>();
    playProgressSlider_->setMinimumValue(0);
    playProgressSlider_->setMaximumValue(1);
    playProgressSlider_->setMaximumTrackTintColor(UIColor::clearColor());
    playProgressSlider_->setThumbImage(UIImage::imageNamed("slideThumb"), UIControlStateNormal);
    auto sliderAction = [weak](void (ZUNMPPlayerView::*action)()) {
        return [weak, action](const std::shared_ptr<UIControl>&) {
            if (auto view = weak.lock()) ((*view).*action)();
        };
    };
    playProgressSlider_->addTarget(me, sliderAction(&ZUNMPPlayerView::dragProgressDidBegin), UIControlEventTouchDown);
    playProgressSlider_->addTarget(me, sliderAction(&ZUNMPPlayerView::dragProgressDidEnd),
                                   UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    playProgressSlider_->addTarget(me, sliderAction(&ZUNMPPlayerView::dragProgressDidChangeValue),
                                   UIControlEventValueChanged);
    beginTimeLable_ = playerViewLabel(1, w * 20 / 720);
    endTimeLable_ = playerViewLabel(0.5, w * 20 / 720);
    timeSeperatorLabel_ = playerViewLabel(0.5, 9);
    timeSeperatorLabel_->setText(std::string("/"));
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{playAndStopButton_, fullScreenButton_,
                                                                 bufferProgressView_, playProgressSlider_,
                                                                 beginTimeLable_, endTimeLable_, timeSeperatorLabel_}) {
        bottomControlsView_->addSubview(view);
    }
    bottomControlsView_->sendSubviewToBack(bufferProgressView_);
    beginTimeLable_->setText(std::string("00:00"));
    endTimeLable_->setText(std::string("00:00"));
}

void ZUNMPPlayerView::setIsLandscape(bool landscape) {
    isLandscape_ = landscape;
    setNeedsLayout();
}

void ZUNMPPlayerView::setIsPlaying(bool playing) {
    isPlaying_ = playing;
    playAndStopButton_->setImage(UIImage::imageNamed(playing ? "btn_bar_pause_normal" : "btn_bar_play_normal"),
                                 UIControlStateNormal);
}

void ZUNMPPlayerView::setIsFullScreen(bool fullScreen) {
    isFullScreen_ = fullScreen;
    gestureView_->setGesTureEnable(fullScreen);
    setNeedsLayout();
}

void ZUNMPPlayerView::setHideBackButton(bool hide) {
    hideBackButton_ = hide;
    backButton_->setHidden(hide);
}

void ZUNMPPlayerView::setMediaView(const std::shared_ptr<ZUNMPMediaView>& view) {
    if (view == mediaView_) return;
    if (mediaView_) mediaView_->removeFromSuperview();
    mediaView_ = view;
    if (!view) return;
    addSubview(view);
    sendSubviewToBack(view);
}

void ZUNMPPlayerView::setLoadingView(const std::shared_ptr<UIView>& view) {
    if (auto old = loadingView_.lock(); old && old != view) old->removeFromSuperview();
    loadingView_ = view;
    if (!view) return;
    addSubview(view);
    view->setHidden(true);
    setNeedsLayout();
}

void ZUNMPPlayerView::setRetryView(const std::shared_ptr<UIView>& view) {
    if (auto old = retryView_.lock(); old && old != view) old->removeFromSuperview();
    retryView_ = view;
    if (!view) return;
    insertSubviewBelowSubview(view, bottomControlsView_);
    view->setHidden(true);
    setNeedsLayout();
}

std::string ZUNMPPlayerView::dateFormatterStringWithTimeInsterval(double seconds) {
    NSDateFormatter formatter;
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter.setTimeZone(NSTimeZone::GMT());
    // The 24-hour field: 13 hours show as 13, not 01.
    formatter.setDateFormat(seconds / 3600 >= 1 ? "HH:mm:ss" : "mm:ss");
    return formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(seconds));
}

void ZUNMPPlayerView::setCurrentTime(double seconds) {
    if (dragging_) return;
    currentTimeInterval_ = seconds;
    beginTimeLable_->setText(dateFormatterStringWithTimeInsterval(seconds));
    playProgressSlider_->setValue(endTimeInterval_ > 0 ? static_cast<float>(seconds / endTimeInterval_) : 0.f);
}

void ZUNMPPlayerView::setEndTime(double seconds) {
    endTimeInterval_ = seconds;
    endTimeLable_->setText(dateFormatterStringWithTimeInsterval(seconds));
}

void ZUNMPPlayerView::setBufferProgress(float fraction) {
    bufferProgressView_->setProgress(fraction);
}

void ZUNMPPlayerView::setPlayProgress(float fraction) {
    playProgressSlider_->setValue(fraction);
}

void ZUNMPPlayerView::onBackButton() {
    if (auto target = delegate.lock()) target->playerViewDidBack(*this);
    gestureView_->setGesTureEnable(false);
    isFullScreen_ = false;
    setNeedsLayout();
}

void ZUNMPPlayerView::onPlayAndStopButton() {
    setIsPlaying(!isPlaying_);
    if (auto target = delegate.lock()) target->playerViewDidChangePlayStatus(*this, isPlaying_);
}

void ZUNMPPlayerView::onFullScreenButton() {
    fullScreenButton_->setImage(UIImage::imageNamed("btn_bar_fullscreen_normal"), UIControlStateNormal);
    if (auto target = delegate.lock()) {
        const bool answered = isFullScreen_ ? target->playerViewShouldExitFullScreenButton(*this, *fullScreenButton_)
                                            : target->playerViewShouldFullScreenButton(*this, *fullScreenButton_);
        if (answered) isFullScreen_ = !isFullScreen_;
    }
    gestureView_->setGesTureEnable(isFullScreen_);
    setNeedsLayout();
}

void ZUNMPPlayerView::dragProgressDidBegin() {
    dragging_ = true;
    dragBeginTimeInterval_ = currentTimeInterval_;
}

void ZUNMPPlayerView::dragProgressDidChangeValue() {
    beginTimeLable_->setText(dateFormatterStringWithTimeInsterval(endTimeInterval_ * playProgressSlider_->value()));
    resetAutoHiddenTimer();
}

void ZUNMPPlayerView::dragProgressDidEnd() {
    if (auto target = delegate.lock())
        target->playerViewDidChangeProgress(*this, endTimeInterval_ * playProgressSlider_->value());
    dragging_ = false;
}

void ZUNMPPlayerView::setControlsHidden(bool hidden) {
    setTopControlsViewHidden(hidden || hideTopControl_);
    setBottomControlsViewHidden(hidden || hideBottomControl_);
}

void ZUNMPPlayerView::setTopControlsViewHidden(bool hidden) {
    if (hideTopControl_) {
        topControlsView_->setHidden(true);
        return;
    }
    const double duration = hidden ? 0.8 : (hideBottomControl_ ? 0.8 : 0.3);
    std::weak_ptr<ZUNMPPlayerView> weak = self<ZUNMPPlayerView>();
    const bool fullScreen = isFullScreen_;
    UIView::animateWithDuration(
        duration,
        [this, hidden, fullScreen] {
            if (!hidden) {
                topControlsView_->setAlpha(1);
            } else if (fullScreen) {
                topControlsView_->setAlpha(0);
            }
        },
        [weak, hidden](bool) {
            auto view = weak.lock();
            if (view && view->isFullScreen_) view->topControlsView_->setHidden(hidden);
        });
}

void ZUNMPPlayerView::setBottomControlsViewHidden(bool hidden) {
    if (hideBottomControl_) {
        bottomControlsView_->setHidden(true);
        return;
    }
    const double duration = hidden ? 0.8 : (hideBottomControl_ ? 0.8 : 0.3);
    std::weak_ptr<ZUNMPPlayerView> weak = self<ZUNMPPlayerView>();
    UIView::animateWithDuration(
        duration, [this, hidden] { bottomControlsView_->setAlpha(hidden ? 0 : 1); },
        [weak, hidden](bool) {
            if (auto view = weak.lock()) view->bottomControlsView_->setHidden(hidden);
        });
}

void ZUNMPPlayerView::setHideTopControl(bool hide) {
    hideTopControl_ = hide;
    topControlsView_->setHidden(hide);
    if (!hide) topControlsView_->setAlpha(1);
}

void ZUNMPPlayerView::setHideBottomControl(bool hide) {
    hideBottomControl_ = hide;
    bottomControlsView_->setHidden(hide);
}

void ZUNMPPlayerView::callbackHiddenStatusBarAction() {
    if (hideStatusBarAction && !isFullScreen_) hideStatusBarAction(hideControls_);
}

void ZUNMPPlayerView::autoHide() {
    hideControls_ = true;
    setControlsHidden(true);
    callbackHiddenStatusBarAction();
}

void ZUNMPPlayerView::setAutoHiddenTimer() {
    cancelAutoHiddenTimer();
    std::weak_ptr<ZUNMPPlayerView> weak = self<ZUNMPPlayerView>();
    autoHiddenControlTimer_ =
        NSTimer::timerWithTimeInterval(kAutoHideInterval, true, bindWeak(weak, &ZUNMPPlayerView::autoHide));
    NSRunLoop::mainRunLoop()->addTimer(autoHiddenControlTimer_, NSRunLoopCommonModes);
}

void ZUNMPPlayerView::resetAutoHiddenTimer() {
    if (autoHiddenControlTimer_) setAutoHiddenTimer();
}

void ZUNMPPlayerView::cancelAutoHiddenTimer() {
    if (autoHiddenControlTimer_) autoHiddenControlTimer_->invalidate();
    autoHiddenControlTimer_ = nullptr;
}

void ZUNMPPlayerView::onTapGesture() {
    hideControls_ = !hideControls_;
    setControlsHidden(hideControls_);
    resetAutoHiddenTimer();
    callbackHiddenStatusBarAction();
}

bool ZUNMPPlayerView::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& recognizer,
                                                          const std::shared_ptr<UITouch>& touch) {
    if (recognizer != tapGesture_) return true;
    if (bottomControlsView_->isHidden()) return true;
    const CGPoint point = touch->locationInView(self<ZUNMPPlayerView>());
    return !CGRectContainsPoint(bottomControlsView_->frame(), point);
}

void ZUNMPPlayerView::creatReplayView() {
    if (replayView_) {
        replayView_->setHidden(true);
        return;
    }
    replayView_ = std::make_shared<ZUNReplayView>();
    replayView_->setup();
    std::weak_ptr<ZUNMPPlayerView> weak = self<ZUNMPPlayerView>();
    replayView_->action = [weak] {
        auto view = weak.lock();
        if (!view) return;
        if (auto target = view->delegate.lock()) target->replay();
    };
    addSubview(replayView_);
    replayView_->setFrame(bounds());
    replayView_->setHidden(true);
}

void ZUNMPPlayerView::showReplayView() {
    if (!replayView_) creatReplayView();
    replayView_->setFrame(bounds());
    replayView_->setHidden(false);
    setHideTopControl(false);
    bringSubviewToFront(topControlsView_);
}

void ZUNMPPlayerView::setBlurImageWithCoverURL(const std::string& url) {
    creatReplayView();
    auto replay = replayView_;
    zun_setImageWithURL(
        replay, NSURL::URLWithString(url), nullptr,
        [replay](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) {
            if (!image) return;
            if (auto blurred = applyBlurWithRadius(*image, 8, UIColor::colorWithWhite(0.2, 0.7), 2.8, nullptr))
                replay->setImage(blurred);
        });
}

void ZUNMPPlayerView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    const double w = playerViewScreenWidth();
    const double h = controlHeight_;
    if (mediaView_) mediaView_->setFrame(b);
    gestureView_->setFrame(b);
    if (replayView_) replayView_->setFrame(b);
    if (auto retry = retryView_.lock()) retry->setFrame(b);
    if (auto loading = loadingView_.lock())
        loading->setFrame(CGRect{{b.size.width / 2 - 10, b.size.height / 2 - 10}, {20, 20}});
    topControlsView_->setFrame(CGRect{{0, 0}, {b.size.width, w * 135 / 720}});
    bottomControlsView_->setFrame(CGRect{{0, b.size.height - h}, {b.size.width, h}});
    backButton_->setFrame(CGRect{{2, 0}, {w * 135 / 720, w * 135 / 720}});
    rightButton_->setFrame(CGRect{{b.size.width - 44 - 5, 0}, {44, h}});

    playAndStopButton_->setFrame(CGRect{{backButton_->frame().origin.x, 0}, {44, h}});
    const CGRect play = playAndStopButton_->frame();
    double start = CGRectGetMaxX(play);
    const bool timesAround = isLandscape_ || !isFullScreen_;
    if (timesAround) {
        beginTimeLable_->setFrame(CGRect{{CGRectGetMaxX(play), play.origin.y}, {w * 60 / 720, 44}});
        start = CGRectGetMaxX(beginTimeLable_->frame()) + 11;
    }
    const double labelWidth = beginTimeLable_->frame().size.width;
    const double barWidth = (isFullScreen_ ? b.size.width - 44 - 33 : b.size.width - 88 - 22) - 2 * labelWidth;
    const double barHeight = bufferProgressView_->frame().size.height;
    bufferProgressView_->setFrame(CGRect{{start, (h - barHeight) / 2}, {barWidth, h}});
    const CGRect bar = bufferProgressView_->frame();
    const CGRect slider{{bar.origin.x, bar.origin.y + (bar.size.height - 31) / 2}, {bar.size.width, 31}};
    playProgressSlider_->setFrame(
        CGRect{{slider.origin.x - 2, slider.origin.y - 1.5}, {slider.size.width + 3, slider.size.height + 2}});
    if (timesAround) {
        timeSeperatorLabel_->setHidden(true);
        endTimeLable_->setFrame(
            CGRect{{CGRectGetMaxX(bar) + 11, beginTimeLable_->frame().origin.y}, beginTimeLable_->frame().size});
    } else {
        beginTimeLable_->setFrame(CGRect{{CGRectGetMaxX(bar) + 11, play.origin.y}, {28, 44}});
        timeSeperatorLabel_->setHidden(false);
        timeSeperatorLabel_->setFrame(CGRect{{CGRectGetMaxX(beginTimeLable_->frame()), play.origin.y}, {9, 44}});
        endTimeLable_->setFrame(CGRect{{CGRectGetMaxX(timeSeperatorLabel_->frame()), beginTimeLable_->frame().origin.y},
                                       beginTimeLable_->frame().size});
    }
    fullScreenButton_->setHidden(isFullScreen_);
    if (!isFullScreen_) fullScreenButton_->setFrame(CGRect{{b.size.width - 44, 0}, {44, h}});
}
