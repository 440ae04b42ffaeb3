#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIView.h"

class AVPlayer;
class AVPlayerLayer;
class DispatchSource;
class NSTimer;
class UIButton;
class UILabel;
class UIPanGestureRecognizer;
class UIProgressView;
class UISlider;
class UITapGestureRecognizer;
class ZUNMPPlayerView;

// The picture: a view whose layer shows a platform player, aspect fit.
class ZUNMPMediaView : public UIView {
public:
    explicit ZUNMPMediaView(CGRect frame = CGRect{});
    void setPlayer(const std::shared_ptr<AVPlayer>& player);
    std::shared_ptr<AVPlayerLayer> playerLayer() const;
};

// A transparent layer over the picture: a mainly vertical pan changes the
// system volume (100 points cover the whole range, up is louder); a mainly
// horizontal pan moves seekTime (shown in the seek label, not applied). The
// mode is fixed by the first clear move of a pan and released when it ends.
class ZUNMPGestureView : public UIView {
public:
    enum Mode : long { None = 0, Horizontal = 2, Vertical = 3 };
    explicit ZUNMPGestureView(CGRect frame = CGRect{});
    void setup();
    // The class of a translation: None within 5 points both ways, Vertical
    // for |tx|/|ty| below 0.666, Horizontal above 3, None in between.
    static Mode gestureModeWithCurrentPoint(CGPoint translation);
    void setGesTureEnable(bool enabled);
    void setDuration(double seconds) { videoDuration_ = seconds; }
    Mode gestureMode() const { return gestureMode_; }
    double seekTime() const { return seekTime_; }
    float gestureVolume() const { return gestureVolume_; }
    const std::shared_ptr<UILabel>& seekTimeLable() const { return seekTimeLable_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGesture() const { return pan_; }
    void handlePanGesture(UIPanGestureRecognizer& pan);
    // Sets the system volume by the volume view's slider (its value plus change, within 0 … 1).
    static void handlePlayVolume(double change);
    void layoutSubviews() override;

private:
    Mode gestureMode_ = None;
    CGPoint lastPoint_{0, 0};
    float gestureVolume_ = 0;
    double seekTime_ = 0;
    double swipeCurrentProgress_;
    double videoDuration_ = 0;
    std::shared_ptr<UILabel> seekTimeLable_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
};

// A custom item of the player's bottom bar (kept, not shown).
class ZUNMPCustomButtonItem : public NSObject {
public:
    ZUNMPCustomButtonItem(long identifier, std::string title, std::shared_ptr<UIImage> image,
                          std::shared_ptr<UIImage> highlightedImage, std::function<void()> itemBlock)
        : identifier(identifier),
          title(std::move(title)),
          image(std::move(image)),
          highlightedImage(std::move(highlightedImage)),
          itemBlock(std::move(itemBlock)) {}
    long identifier;
    std::string title;
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIImage> highlightedImage;
    std::function<void()> itemBlock;
};

// Covers the picture at the end of play: the blurred cover behind a replay
// button, whose tap runs the action and hides the view.
class ZUNReplayView : public UIImageView {
public:
    ZUNReplayView();
    void setup();
    std::function<void()> action;
    const std::shared_ptr<UIButton>& replayButton() const { return replayButton_; }
    void replay();
    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> replayButton_;
};

// What the player view reports (all optional).
class ZUNMPPlayerViewDelegate {
public:
    virtual ~ZUNMPPlayerViewDelegate() = default;
    virtual void playerViewDidBack(ZUNMPPlayerView&) {}
    virtual void playerViewDidChangePlayStatus(ZUNMPPlayerView&, bool /*playing*/) {}
    virtual void playerViewDidChangeProgress(ZUNMPPlayerView&, double /*seconds*/) {}
    // Answer true when handled (the view then flips its full-screen state).
    virtual bool playerViewShouldFullScreenButton(ZUNMPPlayerView&, UIButton&) { return false; }
    virtual bool playerViewShouldExitFullScreenButton(ZUNMPPlayerView&, UIButton&) { return false; }
    virtual void replay() {}
};

// The player's view: picture, gesture layer, a top bar (back button, shown
// only in full screen) and a bottom bar (play/pause, buffer bar under the
// progress slider, times, full-screen button, shown only outside full
// screen). The bars hide every 2 s once the auto-hide timer runs and a tap
// toggles them (a tap inside the visible bottom bar goes to its controls).
// Main thread only.
class ZUNMPPlayerView : public UIView, public UIGestureRecognizerDelegate {
public:
    static constexpr double kAutoHideInterval = 2;

    ZUNMPPlayerView(CGRect frame, bool isLandscape);
    ~ZUNMPPlayerView() override;
    // initCommon; call once after making the view.
    void setup();

    bool isLandscape() const { return isLandscape_; }
    void setIsLandscape(bool landscape);
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing);
    bool isFullScreen() const { return isFullScreen_; }
    void setIsFullScreen(bool fullScreen);
    bool hideBackButton() const { return hideBackButton_; }
    void setHideBackButton(bool hide);
    bool hideControls() const { return hideControls_; }
    void setHideTopControl(bool hide);
    void setHideBottomControl(bool hide);
    void setControlsHidden(bool hidden);
    bool dragging() const { return dragging_; }

    std::weak_ptr<ZUNMPPlayerViewDelegate> delegate;
    std::function<void(bool hidden)> hideStatusBarAction;
    std::vector<std::shared_ptr<ZUNMPCustomButtonItem>> bottomItems;

    const std::shared_ptr<ZUNMPMediaView>& mediaView() const { return mediaView_; }
    void setMediaView(const std::shared_ptr<ZUNMPMediaView>& view);
    std::shared_ptr<UIView> loadingView() const { return loadingView_.lock(); }
    void setLoadingView(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIView> retryView() const { return retryView_.lock(); }
    void setRetryView(const std::shared_ptr<UIView>& view);

    void setCurrentTime(double seconds);
    void setEndTime(double seconds);
    void setBufferProgress(float fraction);
    void setPlayProgress(float fraction);
    double currentTimeInterval() const { return currentTimeInterval_; }
    double endTimeInterval() const { return endTimeInterval_; }
    // "HH:mm:ss" (24-hour) from one hour on, else "mm:ss".
    static std::string dateFormatterStringWithTimeInsterval(double seconds);

    void setAutoHiddenTimer();
    void resetAutoHiddenTimer();
    void cancelAutoHiddenTimer();
    bool hasAutoHiddenTimer() const { return autoHiddenControlTimer_ != nullptr; }
    void showReplayView();
    void setBlurImageWithCoverURL(const std::string& url);

    // User actions.
    void onBackButton();
    void onPlayAndStopButton();
    void onFullScreenButton();
    void onTapGesture();
    void dragProgressDidBegin();
    void dragProgressDidChangeValue();
    void dragProgressDidEnd();
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& recognizer,
                                             const std::shared_ptr<UITouch>& touch) override;

    const std::shared_ptr<ZUNMPGestureView>& gestureView() const { return gestureView_; }
    const std::shared_ptr<UIView>& topControlsView() const { return topControlsView_; }
    const std::shared_ptr<UIView>& bottomControlsView() const { return bottomControlsView_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& playAndStopButton() const { return playAndStopButton_; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return fullScreenButton_; }
    const std::shared_ptr<UIProgressView>& bufferProgressView() const { return bufferProgressView_; }
    const std::shared_ptr<UISlider>& playProgressSlider() const { return playProgressSlider_; }
    const std::shared_ptr<UILabel>& beginTimeLable() const { return beginTimeLable_; }
    const std::shared_ptr<UILabel>& endTimeLable() const { return endTimeLable_; }
    const std::shared_ptr<UILabel>& timeSeperatorLabel() const { return timeSeperatorLabel_; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<ZUNReplayView>& replayView() const { return replayView_; }

    void layoutSubviews() override;

private:
    void creatReplayView();
    void setTopControlsViewHidden(bool hidden);
    void setBottomControlsViewHidden(bool hidden);
    void callbackHiddenStatusBarAction();
    void autoHide();

    bool isLandscape_ = false;
    bool isPlaying_ = false;
    bool isFullScreen_ = false;
    bool hideTopControl_ = false;
    bool hideBottomControl_ = false;
    bool hideBackButton_ = true;
    bool hideControls_ = false;
    bool dragging_ = false;
    const double controlHeight_ = 44;
    double dragBeginTimeInterval_ = 0;
    double currentTimeInterval_ = 0;
    double endTimeInterval_ = 0;
    std::shared_ptr<ZUNMPMediaView> mediaView_;
    std::shared_ptr<UIView> topControlsView_;
    std::shared_ptr<UIView> bottomControlsView_;
    std::shared_ptr<NSTimer> autoHiddenControlTimer_;
    std::weak_ptr<UIView> loadingView_;
    std::weak_ptr<UIView> retryView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> rightButton_;
    std::shared_ptr<UIButton> playAndStopButton_;
    std::shared_ptr<UIButton> fullScreenButton_;
    std::shared_ptr<UIProgressView> bufferProgressView_;
    std::shared_ptr<UISlider> playProgressSlider_;
    std::shared_ptr<UILabel> beginTimeLable_;
    std::shared_ptr<UILabel> endTimeLable_;
    std::shared_ptr<UITapGestureRecognizer> tapGesture_;
    std::shared_ptr<ZUNMPGestureView> gestureView_;
    std::shared_ptr<UILabel> timeSeperatorLabel_;
    std::shared_ptr<ZUNReplayView> replayView_;
};
