#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"

class NSLayoutConstraint;
class UIButton;
class UIGestureRecognizer;
class UIImageView;
class UILabel;
class UILongPressGestureRecognizer;
class ZUNActionSheet;
class ZUNEasyHitButton;
class ZUNMySpaceVoiceButtonRow;
class ZUNMySpaceVoiceCircleWaveView;
class ZUNMySpaceVoicePlayedViewController;
class ZUNMySpaceVoiceStopwatchView;
class ZUNSpinningAnimationView;

// The screen on which the logged-in user records the voice introduction of
// the profile: press and hold the record button (at most 60.5 s), slide up
// 60 points to throw the take away, listen, record again, and upload it with
// the done button. A user who has one already sees its listeners first.
//
// States: 0 empty, 1 recording, 2 releasing (the finger above the cancel
// line), 3 finished (a take to listen to or upload), 4 have uploaded (the
// listeners). The state changes only through enterState, which runs the
// visual transition chosen by the old and the new state.
//
// Callbacks handed to the voice manager, the network, the listeners screen
// and the confirmation sheets hold the screen weakly. Main thread only; the
// finished take is read on a global queue while the view takes no touches.
class ZUNMySpaceVoiceViewController : public ZUNUIViewController {
public:
    static constexpr const char* kTitle = "录音";
    static constexpr const char* kTooShortMessage = "录音时间太短";
    static constexpr const char* kNoPermissionFormat = "没有麦克风权限。请到系统“设置-%@”选项中开启";
    static constexpr const char* kRetryConfirmMessage = "刚才的录音将被清除，确定重录？";
    static constexpr const char* kExitConfirmMessage = "刚才的录音将被清除，确定退出？";

    ZUNMySpaceVoiceViewController();
    ~ZUNMySpaceVoiceViewController() override;

    // Opens by class name, without arguments (the mine tab and the user info
    // screen push it for the logged-in user).
    static void registerScreen();

    // Constants.
    double miminumYOffsetToCancelRecording() const { return 60.0; }
    double minimumValidRecordRuration() const { return 1.0; }
    long beginSecondToWarn() const { return 55; }
    double maximumRecordDuration() const { return 60.5; }
    double generalAnimationDuration() const { return 0.45; }

    long state() const { return state_; }
    const std::optional<NSData>& voice() const { return voice_; }
    double duration() const { return duration_; }
    bool cancelingRecording() const { return cancelingRecording_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void enterState(long state);
    void recordGestureImageViewLongPressGestureRecognized(UILongPressGestureRecognizer& gesture);
    // Asks for the microphone; granted hears every answer, early or late
    // (a late one on the main queue). An early refusal shows the
    // no-permission alert.
    void requestPermissionWithGrantedBlock(std::function<void(bool granted, bool early)> granted);
    void resetRecordGesture();
    void beginRecording();
    void finishRecording();
    void cancelRecording();
    void recordingFailed();
    void recordingFinished();
    void recordingWithState(long state, double currentTime, float power);
    void playOrStopButtonTouched();
    void playingWithState(long state, double currentTime, double totalTime, const NSErrorPtr& error);
    void retryButtonTouched();
    void doneButtonTouched();
    void updateVoiceWithCompletion(std::function<void(bool success)> completion);
    void backButtonTouched();
    void exit();
    bool canGoBackWithoutConfirmed() const;
    void updateGoBackButtonAndGesture();
    void showConfirmMessage(const std::string& message, const std::string& acceptTitle,
                            std::function<void()> acceptBlock);
    void dismissConfirmMessage();
    void stopRecordingOrPlaying();

    // Views.
    const std::shared_ptr<UIButton>& goBackButton() const { return goBackButton_; }
    const std::shared_ptr<ZUNActionSheet>& currentConfirmMessageActionSheet() const { return confirmSheet_; }
    const std::shared_ptr<ZUNMySpaceVoicePlayedViewController>& playedViewController() const { return played_; }
    const std::shared_ptr<UIView>& emptyContainerView() const { return emptyContainerView_; }
    const std::shared_ptr<UILabel>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<UIImageView>& emptyImageView() const { return emptyImageView_; }
    const std::shared_ptr<UIImageView>& recordGestureImageView() const { return recordGestureImageView_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& recordGesture() const { return recordGesture_; }
    const std::shared_ptr<UILabel>& recordBuddyLabel() const { return recordBuddyLabel_; }
    const std::shared_ptr<ZUNMySpaceVoiceCircleWaveView>& recordWaveView() const { return recordWaveView_; }
    const std::shared_ptr<UIView>& stopwatchContainerView() const { return stopwatchContainerView_; }
    const std::shared_ptr<ZUNMySpaceVoiceStopwatchView>& stopwatchView() const { return stopwatchView_; }
    const std::shared_ptr<UILabel>& stopwatchBuddyLabel() const { return stopwatchBuddyLabel_; }
    const std::shared_ptr<UIView>& retryPlayDoneButtonContainer() const { return buttonRow_; }
    const std::shared_ptr<ZUNEasyHitButton>& retryButton() const { return retryButton_; }
    const std::shared_ptr<UIButton>& playButton() const { return playButton_; }
    const std::shared_ptr<UIButton>& doneButton() const { return doneButton_; }
    const std::shared_ptr<ZUNSpinningAnimationView>& doneSpinner() const { return doneSpinner_; }

    // Layouts at load and the transitions between states.
    void setEmpty();
    void setHaveUploaded();
    void enterRecordingFromEmpty();
    void enterRecordingFromReleasing();
    void enterReleasing();
    void enterFinish();
    void enterEmptyFromRecordingReleasing(bool releasing);
    void enterEmptyFromFinish();
    void enterEmptyFromHaveRecorded();
    void updateForPlay();
    void updateForStop();

    // Animation operations.
    void animateViewVisibility(const std::function<void()>& changes);
    void fadeAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible);
    void zoomAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible, bool forward);
    void translateYAnimateViewVisibility(const std::shared_ptr<UIView>& view, bool visible, bool forward);
    void fadeTransition(const std::function<void()>& changes, const std::shared_ptr<UIView>& view);
    void flipTransition(const std::function<void()>& changes, const std::shared_ptr<UIView>& view, bool forward);

private:
    void setupNavigationBar();
    void createComponents();
    void createPlayedView();
    void createEmptyView();
    void createRecordGestureImageView();
    void createRecordBuddyLabel();
    void createRecordWaveView();
    void createStopwatchView();
    void createRetryPlayDoneButton();
    void setWaveStrokeColor(const std::shared_ptr<class UIColor>& color, double alpha, bool animated);
    void setBottomButtonsEnabled(bool enabled);
    double travelUp(UILongPressGestureRecognizer& gesture) const;

    long state_ = 0;
    std::optional<NSData> voice_;
    double duration_ = 0;
    CGPoint recordLongPressGestureBeginLocation_{};
    bool cancelingRecording_ = false;
    bool resettingRecordGesture_ = false;

    std::shared_ptr<UIButton> goBackButton_;
    std::shared_ptr<ZUNActionSheet> confirmSheet_;
    std::shared_ptr<ZUNMySpaceVoicePlayedViewController> played_;
    std::shared_ptr<UIView> emptyContainerView_;
    std::shared_ptr<UILabel> emptyLabel_;
    std::shared_ptr<UIImageView> emptyImageView_;
    std::shared_ptr<UIImageView> recordGestureImageView_;
    std::shared_ptr<UILongPressGestureRecognizer> recordGesture_;
    std::shared_ptr<UILabel> recordBuddyLabel_;
    std::shared_ptr<ZUNMySpaceVoiceCircleWaveView> recordWaveView_;
    std::shared_ptr<UIView> stopwatchContainerView_;
    std::shared_ptr<ZUNMySpaceVoiceStopwatchView> stopwatchView_;
    std::shared_ptr<UILabel> stopwatchBuddyLabel_;
    std::shared_ptr<UIView> buttonRow_;
    std::shared_ptr<ZUNMySpaceVoiceButtonRow> buttons_;
    std::shared_ptr<ZUNEasyHitButton> retryButton_;
    std::shared_ptr<UIButton> playButton_;
    std::shared_ptr<UIButton> doneButton_;
    std::shared_ptr<ZUNSpinningAnimationView> doneSpinner_;
};
