#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/Media/Player/ZUNMPPlayerView.h"

class NSNotification;
class ZUNMPMediaPlayer;
class ZUNMPVideoPlayer;

// One video for the player: where it comes from, who hosts it, and what the
// page wants to hear (all optional).
class ZUNPlayItem : public NSObject {
public:
    std::string playURL;  // network URL or local file path; empty: nothing loads
    std::weak_ptr<UIViewController> parentViewController;
    std::string coverURL;
    bool isLandscape = false;  // turned +π/2 in full screen
    bool defaultFullscreen = false;
    std::function<void()> backAction;
    std::function<void(bool entering)> fullscreenAction;
    std::function<void(bool hidden)> hidenStatusBarAction;
    std::function<void()> startLoading;
    std::function<void()> endLoading;
    std::function<void(long code)> retry;  // ZUNMPPlayerError codes
    std::weak_ptr<UIView> loadingView;
    std::weak_ptr<UIView> retryView;
    CGRect originFrame{};
};

// The video player's controller. Its view is added to the parent's view at
// creation (never pushed or presented); the parent keeps it alive. It plays
// one item at a time: on 2G/3G/4G it asks first ("确认播放"), without a
// usable network it reports error 1 to the item, on Wi-Fi it loads. Full
// screen fills the parent's view (a landscape item turned +π/2); leaving it
// restores the frame (and runs backAction for a player without a frame of
// its own). Background pauses and foreground resumes unless the user paused.
// Main thread only.
class ZUNMPViewController : public UIViewController, public ZUNMPPlayerViewDelegate {
public:
    static constexpr const char* kCellularTitle = "确认播放";
    static constexpr const char* kCellularMessage = "当前不是wifi环境，使用%@播放将消耗部分流量";

    // The player's view is added to parent's view at once.
    static std::shared_ptr<ZUNMPViewController> initWithFrame(CGRect frame,
                                                              const std::shared_ptr<UIViewController>& parent,
                                                              bool isLandscape = true);
    static std::shared_ptr<ZUNMPViewController> initWithFrame(CGRect frame, const std::shared_ptr<ZUNPlayItem>& item);
    static std::shared_ptr<ZUNMPViewController> playWithOriginalFrame(CGRect frame,
                                                                      const std::shared_ptr<ZUNPlayItem>& item);
    explicit ZUNMPViewController(PassKey<ZUNMPViewController>);
    ~ZUNMPViewController() override;

    void playWithItem(const std::shared_ptr<ZUNPlayItem>& item);
    void playWithURL(const std::string& url);
    void play();
    void pause();
    void seekTime(double seconds);
    void setCoverURL(const std::string& url);
    void enterFullScreen();
    void exitFullScreen();
    void hideStatusBar(bool hidden);
    void setHiddenStatus();

    const std::shared_ptr<ZUNMPPlayerView>& playerView() const { return playerView_; }
    const std::shared_ptr<ZUNMPMediaPlayer>& player() const { return player_; }
    const std::shared_ptr<ZUNPlayItem>& item() const { return item_; }
    const std::string& url() const { return url_; }
    bool isReplay() const { return isReplay_; }
    bool isSeeking() const { return isSeeking_; }

    // Engine events (ZUNMPPlayerEvent) as the engine delivers them.
    Json handleEvent(long event, const Json& argument);
    void loadFinished();
    void playbackFinished();
    void encounterError(long code);
    void bufferProgress(float fraction);
    void begainBuffer();
    void endBuffer();

    // ZUNMPPlayerViewDelegate.
    void playerViewDidBack(ZUNMPPlayerView& view) override;
    void playerViewDidChangePlayStatus(ZUNMPPlayerView& view, bool playing) override;
    void playerViewDidChangeProgress(ZUNMPPlayerView& view, double seconds) override;
    bool playerViewShouldFullScreenButton(ZUNMPPlayerView& view, UIButton& button) override;
    bool playerViewShouldExitFullScreenButton(ZUNMPPlayerView& view, UIButton& button) override;
    void replay() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createPlayerEngine();
    void createPlayerView();
    void load(const std::string& url);
    void applicationDidEnterBackground(const NSNotification&);
    void applicationWillEnterForeground(const NSNotification&);

    std::shared_ptr<ZUNMPPlayerView> playerView_;
    std::shared_ptr<ZUNMPMediaPlayer> player_;
    std::shared_ptr<ZUNMPVideoPlayer> videoPlayer_;
    bool isSeeking_ = false;
    std::string url_;
    bool isReplay_ = false;
    std::weak_ptr<UIViewController> parentVC_;
    CGRect originalFrame_{};
    std::string coverURL_;
    bool isLandscape_ = true;
    std::shared_ptr<ZUNPlayItem> item_;
    CGRect containerViewFrame_{};
    bool hasNavigationBarShow_ = false;
    double lastDuration_ = -1;
};
