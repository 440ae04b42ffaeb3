#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoiceViewController.h"

#include <cmath>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNEasyHitButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAlertView+Permission.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceAnimations.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceButtonRow.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceCircleWaveView.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceEmptyView.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchPanel.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchView.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoicePlayedViewController.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNVoiceIntroductionManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNMySpaceStyleSheet* recorderSheet() {
    return ZUNMySpaceStyleSheet::currentStyleSheet();
}

std::string appDisplayName() {
    const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
    return name.is_string() ? name.get<std::string>() : std::string();
}

std::string replacingPlaceholder(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

}  // namespace

ZUNMySpaceVoiceViewController::ZUNMySpaceVoiceViewController() {
    setTitle(std::string(kTitle));
    FlurryWrapper::logMyVoice();
    GaugewellWrapper::logMyVoice();
}

ZUNMySpaceVoiceViewController::~ZUNMySpaceVoiceViewController() = default;

void ZUNMySpaceVoiceViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMySpaceVoiceViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNMySpaceVoiceViewController>();
                                      });
}

// Loading and appearing.

void ZUNMySpaceVoiceViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setupNavigationBar();
    createComponents();
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    if (profile && profile->audioURL) {
        state_ = 4;
        setHaveUploaded();
        std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
        played_->setRetryBlock(bindWeak(weak, &ZUNMySpaceVoiceViewController::enterState, 0));
    } else {
        state_ = 0;
        setEmpty();
    }
}

void ZUNMySpaceVoiceViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    dispatch_async(dispatch_get_main_queue(), [] { ZUNVoiceManager::manager()->beginUsing(); });
}

void ZUNMySpaceVoiceViewController::viewDidDisappear(bool animated) {
    ZUNUIViewController::viewDidDisappear(animated);
    stopRecordingOrPlaying();
    ZUNVoiceManager::manager()->endUsing();
}

void ZUNMySpaceVoiceViewController::viewWillLayoutSubviews() {
    ZUNUIViewController::viewWillLayoutSubviews();
    if (!emptyContainerView_) return;
    // The two containers hang below the top layout guide.
    const CGFloat guide = topLayoutGuide()->length();
    UIView* root = view().get();
    const CGFloat emptyTop = guide + recorderSheet()->voiceEmptyLabelTopMargin();
    const CGFloat stopwatchTop = guide + recorderSheet()->timeLabelTopMargin();
    ConstraintBuilder::update(emptyContainerView_,
                              [root, emptyTop](ConstraintMaker& make) { make.top().equalTo(root).offset(emptyTop); });
    ConstraintBuilder::update(stopwatchContainerView_, [root, stopwatchTop](ConstraintMaker& make) {
        make.top().equalTo(root).offset(stopwatchTop);
    });
}

// States.

void ZUNMySpaceVoiceViewController::enterState(long state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == state_) return;
    const long old = state_;
    state_ = state;
    switch (state) {
        case 0:
            if (old == 1)
                enterEmptyFromRecordingReleasing(false);
            else if (old == 2)
                enterEmptyFromRecordingReleasing(true);
            else if (old == 3)
                enterEmptyFromFinish();
            else if (old == 4)
                enterEmptyFromHaveRecorded();
            break;
        case 1:
            if (old == 0)
                enterRecordingFromEmpty();
            else if (old == 2)
                enterRecordingFromReleasing();
            break;
        case 2:
            enterReleasing();
            break;
        case 3:
            enterFinish();
            break;
        default:
            break;
    }
    updateGoBackButtonAndGesture();
}

// The press.

double ZUNMySpaceVoiceViewController::travelUp(UILongPressGestureRecognizer& gesture) const {
    const CGPoint now = gesture.locationInView(gesture.view());
    return recordLongPressGestureBeginLocation_.y - now.y;
}

void ZUNMySpaceVoiceViewController::recordGestureImageViewLongPressGestureRecognized(
    UILongPressGestureRecognizer& gesture) {
    if (resettingRecordGesture_) return;
    switch (gesture.state()) {
        case UIGestureRecognizerStateBegan: {
            recordLongPressGestureBeginLocation_ = gesture.locationInView(gesture.view());
            auto answer =
                std::make_shared<std::pair<bool, bool>>(false, false);  // answered during the request, granted
            requestPermissionWithGrantedBlock([answer](bool granted, bool early) {
                if (early) *answer = {true, granted};
            });
            if (answer->first && answer->second) {
                beginRecording();
            } else {
                resetRecordGesture();
            }
            break;
        }
        case UIGestureRecognizerStateChanged:
            enterState(travelUp(gesture) >= miminumYOffsetToCancelRecording() ? 2 : 1);
            break;
        case UIGestureRecognizerStateEnded:
            if (travelUp(gesture) >= miminumYOffsetToCancelRecording()) {
                cancelRecording();
            } else {
                finishRecording();
            }
            break;
        case UIGestureRecognizerStateCancelled:
            cancelRecording();
            break;
        default:
            break;
    }
}

void ZUNMySpaceVoiceViewController::requestPermissionWithGrantedBlock(
    std::function<void(bool granted, bool early)> granted) {
    ZUNVoiceIntroductionManager::manager()->requestMicrophonePermission([granted = std::move(granted)](bool answer,
                                                                                                       bool early) {
        if (early && !answer) {
            const std::string name = appDisplayName();
            zun_showNoPermissionWithMessage(replacingPlaceholder(kNoPermissionFormat, name),
                                            "没有麦克风权限。请到系统“设置-隐私-麦克风”中允许“" + name + "”使用麦克风");
        }
        if (granted) granted(answer, early);
    });
}

void ZUNMySpaceVoiceViewController::resetRecordGesture() {
    resettingRecordGesture_ = true;
    recordGesture_->setEnabled(false);
    recordGesture_->setEnabled(true);
    resettingRecordGesture_ = false;
}

// Recording.

void ZUNMySpaceVoiceViewController::beginRecording() {
    cancelingRecording_ = false;
    enterState(1);
    recordWaveView_->beginAnimation();
    const auto warnSeconds =
        static_cast<NSUInteger>(maximumRecordDuration() - static_cast<double>(beginSecondToWarn())) + 1;
    stopwatchView_->setSecondsRangeToTwinkle(NSRange{static_cast<NSUInteger>(beginSecondToWarn()), warnSeconds});
    stopwatchView_->setTime(0);
    voice_.reset();
    duration_ = 0;
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    NSErrorPtr error;
    const bool started = ZUNVoiceManager::manager()->beginRecordingWithProgress(
        bindWeak(weak, &ZUNMySpaceVoiceViewController::recordingWithState), &error);
    if (started) {
        ZUNSoundManager::manager()->vibrate();
    } else {
        recordingFailed();
    }
}

void ZUNMySpaceVoiceViewController::recordingWithState(long state, double currentTime, float power) {
    if (state_ != 1 && state_ != 2) return;
    stopwatchView_->setTime(currentTime);
    if (state == 3) {
        recordingFailed();
    } else if (state == 2) {
        recordingFinished();
    } else if (state == 1) {
        recordWaveView_->setFrequencyRatio((power + 40) / 50);
        if (currentTime >= maximumRecordDuration()) {
            finishRecording();
        }
    }
}

void ZUNMySpaceVoiceViewController::finishRecording() {
    cancelingRecording_ = false;
    ZUNVoiceManager::manager()->endRecording(nullptr);
}

void ZUNMySpaceVoiceViewController::cancelRecording() {
    cancelingRecording_ = true;
    ZUNVoiceManager::manager()->endRecording(nullptr);
}

void ZUNMySpaceVoiceViewController::recordingFailed() {
    resetRecordGesture();
    enterState(0);
}

void ZUNMySpaceVoiceViewController::recordingFinished() {
    resetRecordGesture();
    if (cancelingRecording_) {
        enterState(0);
        return;
    }
    view()->setUserInteractionEnabled(false);
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    ZUNVoiceIntroductionManager::manager()->readRecordedTake([weak](const NSData& take, double duration) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->view()->setUserInteractionEnabled(true);
        if (duration < screen->minimumValidRecordRuration()) {
            showInfoWithStatus(kTooShortMessage);
            screen->enterState(0);
            return;
        }
        screen->voice_ = take;
        screen->duration_ = duration;
        screen->enterState(3);
        FlurryWrapper::logVoiceRecordedWithDuration(duration, false);
        GaugewellWrapper::logVoiceRecordedWithDuration(duration, false);
    });
}

// Playing the take.

void ZUNMySpaceVoiceViewController::playOrStopButtonTouched() {
    if (!voice_ || duration_ == 0) return;
    const auto manager = ZUNVoiceManager::manager();
    if (manager->isPlaying()) {
        manager->endPlaying(nullptr);
        return;
    }
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    const bool started =
        manager->playVoice(voice_, [weak](long state, const NSErrorPtr& error, double current, double total) {
            if (auto screen = weak.lock()) screen->playingWithState(state, current, total, error);
        });
    if (started) {
        updateForPlay();
    }
}

void ZUNMySpaceVoiceViewController::playingWithState(long state, double currentTime, double, const NSErrorPtr&) {
    if (state_ != 3) return;
    if (state == 1) {
        stopwatchView_->setTime(currentTime);
    } else if (state == 2 || state == 3) {
        updateForStop();
    }
}

void ZUNMySpaceVoiceViewController::retryButtonTouched() {
    if (state_ != 3) return;
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    showConfirmMessage(kRetryConfirmMessage, "重录", [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->voice_.reset();
        screen->duration_ = 0;
        screen->enterState(0);
        screen->stopRecordingOrPlaying();
    });
}

// Uploading.

void ZUNMySpaceVoiceViewController::setBottomButtonsEnabled(bool enabled) {
    fadeTransition([this, enabled] { playButton_->setEnabled(enabled); }, playButton_);
    fadeTransition([this, enabled] { retryButton_->setEnabled(enabled); }, retryButton_);
    fadeAnimateViewVisibility(doneButton_, enabled);
}

void ZUNMySpaceVoiceViewController::doneButtonTouched() {
    if (zun_checkAndShowNetworkFailure()) return;
    const auto s = recorderSheet();
    auto spinner = std::make_shared<ZUNSpinningAnimationView>(doneButton_->frame(), s->colorOfBlueTint(),
                                                              UIColor::clearColor(), 2u);
    doneButton_->superview()->addSubview(spinner);
    doneSpinner_ = spinner;
    setBottomButtonsEnabled(false);
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    spinner->startSpinWithCompletionBlock([weak, spinner] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->updateVoiceWithCompletion([weak, spinner](bool success) {
            if (success) {
                spinner->endSpinShowTickWithCompletionBlock(bindWeak(weak, &ZUNMySpaceVoiceViewController::exit));
                return;
            }
            spinner->endSpinWithCompletionBlock([weak, spinner] {
                spinner->removeFromSuperview();
                auto screen = weak.lock();
                if (!screen) return;
                if (screen->doneSpinner_ == spinner) screen->doneSpinner_.reset();
                screen->setBottomButtonsEnabled(true);
                zun_showNetworkFailure();
            });
        });
    });
    // The take counts as uploaded only once the server has it (see
    // updateVoiceWithCompletion).
}

void ZUNMySpaceVoiceViewController::updateVoiceWithCompletion(std::function<void(bool success)> completion) {
    ZUNVoiceIntroductionManager::manager()->uploadVoice(voice_.value_or(NSData()), duration_, std::move(completion));
}

// Leaving.

bool ZUNMySpaceVoiceViewController::canGoBackWithoutConfirmed() const {
    return state_ == 0 || state_ == 4;
}

void ZUNMySpaceVoiceViewController::updateGoBackButtonAndGesture() {
    const bool free = canGoBackWithoutConfirmed();
    if (auto navigation = navigationController()) {
        if (auto pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(free);
    }
    goBackButton_->setEnabled(free || state_ == 3);
}

void ZUNMySpaceVoiceViewController::backButtonTouched() {
    if (canGoBackWithoutConfirmed()) {
        exit();
        return;
    }
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    showConfirmMessage(kExitConfirmMessage, "退出", bindWeak(weak, &ZUNMySpaceVoiceViewController::exit));
}

void ZUNMySpaceVoiceViewController::exit() {
    dismissConfirmMessage();
    if (auto navigation = navigationController()) {
        if (auto pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(true);
    }
    goBack();
}

void ZUNMySpaceVoiceViewController::showConfirmMessage(const std::string& message, const std::string& acceptTitle,
                                                       std::function<void()> acceptBlock) {
    auto actionSheet = std::make_shared<ZUNActionSheet>(message);
    actionSheet->addButtonWithStyle(2, acceptTitle, std::move(acceptBlock));
    actionSheet->addButtonWithStyle(1, "取消", nullptr);
    actionSheet->showInContainer(self<ZUNMySpaceVoiceViewController>());
    confirmSheet_ = actionSheet;
}

void ZUNMySpaceVoiceViewController::dismissConfirmMessage() {
    if (confirmSheet_) confirmSheet_->dismiss();
}

void ZUNMySpaceVoiceViewController::stopRecordingOrPlaying() {
    const auto manager = ZUNVoiceManager::manager();
    manager->endRecording(nullptr);
    manager->endPlaying(nullptr);
}

// Views.

void ZUNMySpaceVoiceViewController::setupNavigationBar() {
    goBackButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    goBackButton_->setImage(UIImage::imageNamed("btn_back_normal"), UIControlStateNormal);
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    goBackButton_->addTarget(nullptr, bindWeak(weak, &ZUNMySpaceVoiceViewController::backButtonTouched),
                             UIControlEventTouchUpInside);
    goBackButton_->sizeToFit();
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(-8);
    navigationItem()->setLeftBarButtonItems({space, UIBarButtonItem::initWithCustomView(goBackButton_)});
}

void ZUNMySpaceVoiceViewController::createComponents() {
    createPlayedView();
    createEmptyView();
    createRecordGestureImageView();
    createRecordBuddyLabel();
    createRecordWaveView();
    createStopwatchView();
    createRetryPlayDoneButton();
}

void ZUNMySpaceVoiceViewController::createPlayedView() {
    played_ = std::make_shared<ZUNMySpaceVoicePlayedViewController>();
    addChildViewController(played_);
    auto root = view();
    root->addSubview(played_->view());
    played_->didMoveToParentViewController(self<UIViewController>());
    UIView* rootView = root.get();
    ConstraintBuilder::make(played_->view(), [rootView](ConstraintMaker& make) { make.edges().equalTo(rootView); });
}

void ZUNMySpaceVoiceViewController::createEmptyView() {
    auto root = view();
    UIView* rootView = root.get();
    auto empty = std::make_shared<ZUNMySpaceVoiceEmptyView>();
    emptyContainerView_ = empty;
    emptyLabel_ = empty->label();
    emptyImageView_ = empty->imageView();
    root->addSubview(emptyContainerView_);
    const CGFloat top = topLayoutGuide()->length() + recorderSheet()->voiceEmptyLabelTopMargin();
    ConstraintBuilder::make(emptyContainerView_, [rootView, top](ConstraintMaker& make) {
        make.leading().trailing().equalTo(rootView);
        make.top().equalTo(rootView).offset(top);
    });
}

void ZUNMySpaceVoiceViewController::createRecordGestureImageView() {
    const auto s = recorderSheet();
    auto root = view();
    UIView* rootView = root.get();
    recordGestureImageView_ = std::make_shared<UIImageView>();
    recordGestureImageView_->setUserInteractionEnabled(true);
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    recordGesture_ = std::make_shared<UILongPressGestureRecognizer>(
        nullptr, [weak](const std::shared_ptr<UIGestureRecognizer>& sender) {
            auto screen = weak.lock();
            auto press = std::dynamic_pointer_cast<UILongPressGestureRecognizer>(sender);
            if (screen && press) screen->recordGestureImageViewLongPressGestureRecognized(*press);
        });
    recordGesture_->setMinimumPressDuration(0);
    recordGestureImageView_->addGestureRecognizer(recordGesture_);
    root->addSubview(recordGestureImageView_);
    const CGFloat side = s->recordButtonSize();
    const CGFloat bottom = s->recordButtonBottomMargin();
    ConstraintBuilder::make(recordGestureImageView_, [rootView, side, bottom](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(side, side));
        make.centerX().equalTo(rootView);
        make.bottom().equalTo(rootView).offset(-bottom);
    });
}

void ZUNMySpaceVoiceViewController::createRecordBuddyLabel() {
    const auto s = recorderSheet();
    recordBuddyLabel_ = std::make_shared<UILabel>();
    recordBuddyLabel_->setFont(s->fontOfH3());
    recordBuddyLabel_->setTextColor(s->colorOfDarkText());
    view()->addSubview(recordBuddyLabel_);
    UIView* rootView = view().get();
    UIView* button = recordGestureImageView_.get();
    const CGFloat margin = s->recordBuddyLabelBottomMargin();
    ConstraintBuilder::make(recordBuddyLabel_, [rootView, button, margin](ConstraintMaker& make) {
        make.centerX().equalTo(rootView);
        make.bottom().equalTo(ViewAttribute::top(button)).offset(-margin);
    });
}

void ZUNMySpaceVoiceViewController::createRecordWaveView() {
    const auto s = recorderSheet();
    recordWaveView_ = std::make_shared<ZUNMySpaceVoiceCircleWaveView>();
    recordWaveView_->setBeginRadius(s->recordButtonSize() * 0.5);
    recordWaveView_->setEndRadius(s->recordCircleWaveSize() * 0.5);
    recordWaveView_->setStrokeColor(s->recordCircleWaveColor());
    recordWaveView_->setSpreadSpeed(s->recordCircleWaveSpeed());
    view()->insertSubview(recordWaveView_, 0);
    UIView* button = recordGestureImageView_.get();
    const CGFloat side = s->recordCircleWaveSize();
    ConstraintBuilder::make(recordWaveView_, [button, side](ConstraintMaker& make) {
        make.center().equalTo(button);
        make.size().equalTo(CGSizeMake(side, side));
    });
}

void ZUNMySpaceVoiceViewController::createStopwatchView() {
    auto root = view();
    UIView* rootView = root.get();
    auto panel = std::make_shared<ZUNMySpaceVoiceStopwatchPanel>();
    stopwatchContainerView_ = panel;
    stopwatchView_ = panel->stopwatchView();
    stopwatchBuddyLabel_ = panel->buddyLabel();
    root->addSubview(stopwatchContainerView_);
    const CGFloat top = topLayoutGuide()->length() + recorderSheet()->timeLabelTopMargin();
    ConstraintBuilder::make(stopwatchContainerView_, [rootView, top](ConstraintMaker& make) {
        make.centerX().equalTo(rootView);
        make.top().equalTo(rootView).offset(top);
    });
}

void ZUNMySpaceVoiceViewController::createRetryPlayDoneButton() {
    auto root = view();
    UIView* rootView = root.get();
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    auto row = std::make_shared<ZUNMySpaceVoiceButtonRow>();
    buttonRow_ = row;
    buttons_ = row;
    retryButton_ = row->retryButton();
    playButton_ = row->playButton();
    doneButton_ = row->doneButton();
    root->addSubview(buttonRow_);
    const CGFloat rowHeight = ZUNMySpaceVoiceButtonRow::rowHeight();
    ConstraintBuilder::make(buttonRow_, [rootView, rowHeight](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(rootView);
        make.height().equalTo(rowHeight);
    });
    const auto action = [weak](void (ZUNMySpaceVoiceViewController::*touched)()) {
        return [weak, touched](const std::shared_ptr<UIControl>&) {
            if (auto screen = weak.lock()) (screen.get()->*touched)();
        };
    };
    retryButton_->addTarget(nullptr, action(&ZUNMySpaceVoiceViewController::retryButtonTouched),
                            UIControlEventTouchUpInside);
    playButton_->addTarget(nullptr, action(&ZUNMySpaceVoiceViewController::playOrStopButtonTouched),
                           UIControlEventTouchUpInside);
    doneButton_->addTarget(nullptr, action(&ZUNMySpaceVoiceViewController::doneButtonTouched),
                           UIControlEventTouchUpInside);
}

void ZUNMySpaceVoiceViewController::setWaveStrokeColor(const std::shared_ptr<UIColor>& color, double alpha,
                                                       bool animated) {
    CATransaction::begin();
    if (animated) {
        CATransaction::setAnimationDuration(generalAnimationDuration());
    } else {
        CATransaction::setDisableActions(true);
    }
    recordWaveView_->setStrokeColor(color->colorWithAlphaComponent(alpha));
    CATransaction::commit();
}

// Layouts at load.

void ZUNMySpaceVoiceViewController::setEmpty() {
    recordGestureImageView_->setAlpha(1);
    recordGestureImageView_->setImage(UIImage::imageNamed("btn_record_normal"));
    recordBuddyLabel_->setText(std::string("按住进行录音"));
    recordBuddyLabel_->setAlpha(1);
    stopwatchContainerView_->setAlpha(0);
    buttonRow_->setAlpha(0);
    recordWaveView_->setAlpha(0);
    recordWaveView_->endAnimation();
    played_->view()->setAlpha(0);
}

void ZUNMySpaceVoiceViewController::setHaveUploaded() {
    setEmpty();
    for (const auto& hidden : {std::static_pointer_cast<UIView>(recordGestureImageView_),
                               std::static_pointer_cast<UIView>(recordBuddyLabel_), stopwatchContainerView_, buttonRow_,
                               std::static_pointer_cast<UIView>(recordWaveView_), emptyContainerView_}) {
        hidden->setAlpha(0);
    }
    played_->view()->setAlpha(1);
}

// Transitions.

void ZUNMySpaceVoiceViewController::enterRecordingFromEmpty() {
    const auto s = recorderSheet();
    fadeTransition(
        [this, s] {
            recordGestureImageView_->setImage(UIImage::imageNamed("btn_record_pressed"));
            recordGestureImageView_->setTintColor(s->recordCircleWaveColor());
        },
        recordGestureImageView_->superview());
    flipTransition([this] { recordBuddyLabel_->setText(std::string("上滑取消录音")); }, recordBuddyLabel_, true);
    stopwatchBuddyLabel_->setText(std::string("正在录音..."));
    stopwatchBuddyLabel_->setTextColor(s->colorOfDarkText());
    fadeAnimateViewVisibility(recordWaveView_, true);
    zoomAnimateViewVisibility(stopwatchContainerView_, true, false);
    zoomAnimateViewVisibility(emptyContainerView_, false, false);
    setWaveStrokeColor(s->recordCircleWaveColor(), 0.9, false);
}

void ZUNMySpaceVoiceViewController::enterReleasing() {
    const auto s = recorderSheet();
    animateViewVisibility([this, s] {
        recordBuddyLabel_->setAlpha(0);
        recordGestureImageView_->setTintColor(s->recordCircleReleasingColor());
    });
    flipTransition(
        [this, s] {
            stopwatchBuddyLabel_->setText(std::string("松手取消录音"));
            stopwatchBuddyLabel_->setTextColor(s->colorOfRedTint());
        },
        stopwatchBuddyLabel_, true);
    setWaveStrokeColor(s->colorOfRedTint(), 0.9, true);
}

void ZUNMySpaceVoiceViewController::enterRecordingFromReleasing() {
    const auto s = recorderSheet();
    recordBuddyLabel_->setText(std::string("上滑取消录音"));
    fadeAnimateViewVisibility(recordGestureImageView_, true);
    fadeAnimateViewVisibility(recordBuddyLabel_, true);
    animateViewVisibility([this, s] { recordGestureImageView_->setTintColor(s->recordCircleWaveColor()); });
    setWaveStrokeColor(s->recordCircleWaveColor(), 0.9, true);
    flipTransition(
        [this, s] {
            stopwatchBuddyLabel_->setAlpha(1);
            stopwatchBuddyLabel_->setText(std::string("正在录音..."));
            stopwatchBuddyLabel_->setTextColor(s->colorOfDarkText());
        },
        stopwatchBuddyLabel_, false);
}

void ZUNMySpaceVoiceViewController::enterEmptyFromRecordingReleasing(bool releasing) {
    fadeTransition([this] { recordGestureImageView_->setImage(UIImage::imageNamed("btn_record_normal")); },
                   recordGestureImageView_);
    recordWaveView_->endAnimation();
    zoomAnimateViewVisibility(stopwatchContainerView_, false, true);
    zoomAnimateViewVisibility(emptyContainerView_, true, true);
    fadeAnimateViewVisibility(recordWaveView_, false);
    if (releasing) {
        recordBuddyLabel_->setText(std::string("按住进行录音"));
        fadeAnimateViewVisibility(recordBuddyLabel_, true);
    } else {
        flipTransition([this] { recordBuddyLabel_->setText(std::string("按住进行录音")); }, recordBuddyLabel_, false);
    }
}

void ZUNMySpaceVoiceViewController::enterFinish() {
    const auto s = recorderSheet();
    view()->bringSubviewToFront(buttonRow_);
    buttons_->showPlaying(false);
    flipTransition(
        [this, s] {
            stopwatchBuddyLabel_->setText(std::string("录音完成"));
            stopwatchBuddyLabel_->setTextColor(s->colorOfDarkText());
        },
        stopwatchBuddyLabel_, false);
    stopwatchView_->setSecondsRangeToTwinkle(NSRange{NSNotFound, 0});
    stopwatchView_->setTime(duration_);
    zoomAnimateViewVisibility(recordGestureImageView_, false, false);
    zoomAnimateViewVisibility(recordBuddyLabel_, false, false);
    zoomAnimateViewVisibility(recordWaveView_, false, false);
    recordWaveView_->endAnimation();
    buttons_->setPlayDoneOffset(0);
    buttonRow_->layoutIfNeeded();
    const double spread = ZUNMySpaceVoiceButtonRow::spreadOffset();
    animateViewVisibility([this, spread] {
        buttons_->setPlayDoneOffset(spread);
        buttonRow_->layoutIfNeeded();
        buttonRow_->setAlpha(1);
    });
}

void ZUNMySpaceVoiceViewController::enterEmptyFromFinish() {
    view()->sendSubviewToBack(buttonRow_);
    buttons_->setPlayDoneOffset(ZUNMySpaceVoiceButtonRow::spreadOffset());
    buttonRow_->layoutIfNeeded();
    animateViewVisibility([this] {
        buttons_->setPlayDoneOffset(0);
        buttonRow_->layoutIfNeeded();
    });
    fadeAnimateViewVisibility(buttonRow_, false);
    zoomAnimateViewVisibility(recordGestureImageView_, true, true);
    recordBuddyLabel_->setText(std::string("按住进行录音"));
    fadeAnimateViewVisibility(recordBuddyLabel_, true);
    recordGestureImageView_->setImage(UIImage::imageNamed("btn_record_normal"));
    zoomAnimateViewVisibility(stopwatchContainerView_, false, true);
    zoomAnimateViewVisibility(emptyContainerView_, true, true);
}

void ZUNMySpaceVoiceViewController::enterEmptyFromHaveRecorded() {
    std::weak_ptr<ZUNMySpaceVoiceViewController> weak = self<ZUNMySpaceVoiceViewController>();
    auto playedView = played_->view();
    UIView::animateWithDuration(
        generalAnimationDuration() / 2, [playedView] { playedView->setAlpha(0); },
        [weak](bool) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->translateYAnimateViewVisibility(screen->emptyContainerView_, true, true);
            screen->fadeAnimateViewVisibility(screen->recordGestureImageView_, true);
            screen->fadeAnimateViewVisibility(screen->recordBuddyLabel_, true);
        });
}

void ZUNMySpaceVoiceViewController::updateForPlay() {
    const auto s = recorderSheet();
    buttons_->showPlaying(true);
    stopwatchView_->setTime(duration_);
    stopwatchBuddyLabel_->setText(std::string());
    stopwatchBuddyLabel_->setTextColor(s->colorOfDarkText());
}

void ZUNMySpaceVoiceViewController::updateForStop() {
    const auto s = recorderSheet();
    buttons_->showPlaying(false);
    stopwatchBuddyLabel_->setText(std::string("录音完成"));
    stopwatchBuddyLabel_->setTextColor(s->colorOfDarkText());
    stopwatchView_->setSecondsRangeToTwinkle(NSRange{NSNotFound, 0});
    stopwatchView_->setTime(duration_);
}

// Animation operations (ZUNMySpaceVoiceAnimations, at this screen's pace).

void ZUNMySpaceVoiceViewController::animateViewVisibility(const std::function<void()>& changes) {
    ZUNMySpaceVoiceAnimations::animate(generalAnimationDuration(), changes);
}

void ZUNMySpaceVoiceViewController::fadeAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible) {
    ZUNMySpaceVoiceAnimations::fade(generalAnimationDuration(), view, visible);
}

void ZUNMySpaceVoiceViewController::zoomAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible,
                                                              bool forward) {
    ZUNMySpaceVoiceAnimations::zoom(generalAnimationDuration(), view, visible, forward);
}

void ZUNMySpaceVoiceViewController::translateYAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible,
                                                                    bool forward) {
    ZUNMySpaceVoiceAnimations::translateY(generalAnimationDuration(), view, visible, forward);
}

void ZUNMySpaceVoiceViewController::fadeTransition(const std::function<void()>& changes,
                                                   const std::shared_ptr<UIView>& view) {
    ZUNMySpaceVoiceAnimations::fadeTransition(generalAnimationDuration(), changes, view);
}

void ZUNMySpaceVoiceViewController::flipTransition(const std::function<void()>& changes,
                                                   const std::shared_ptr<UIView>& view, bool forward) {
    ZUNMySpaceVoiceAnimations::flipTransition(generalAnimationDuration(), changes, view, forward);
}
