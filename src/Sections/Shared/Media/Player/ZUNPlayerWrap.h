#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

class UIViewController;
class ZUNMPViewController;
class ZUNPlayItem;
class ZUNRetryViewForPlayer;
class ZUNRingLoadingView;
class ZUNVideoItem;

// How pages play a video: the player controller, a play item per video with
// the loading ring and the failure view (texts by error code), and the
// status-bar state while the player fills the screen ("hiddenStatusBar",
// observable). Blocks it hands out hold it weakly. Main thread only.
class ZUNPlayerWrap : public NSObject, public PlatformObservable {
public:
    static constexpr const char* kStalledText = "网络不给力，请稍后";
    static constexpr const char* kNoNetworkText = "最遥远的距离，就是没有网络";
    static constexpr const char* kCannotPlayText = "视频无法播放";

    ZUNPlayerWrap();
    // An embedded player at frame in the page's view.
    static std::shared_ptr<ZUNPlayerWrap> initWithFrame(CGRect frame, const std::shared_ptr<UIViewController>& page);
    ~ZUNPlayerWrap() override;

    // A new item for the model (or for none: no play URL).
    std::shared_ptr<ZUNPlayItem> setupPlayerItemWithVideoItem(const std::shared_ptr<ZUNVideoItem>& video);
    // Closes the running player (its view leaves) and opens one for the item.
    void playWithOriginalFrame(CGRect frame, const std::shared_ptr<ZUNPlayItem>& item);
    void play();
    void pause();
    void setupLoadingViewInPlayer();
    void setupRetryViewInPlayer();
    void hiddenRetryButtonAndAdjustTitleLabel();

    bool hiddenStatusBar() const { return hiddenStatusBar_; }
    void setHiddenStatusBar(bool hidden);
    const std::shared_ptr<ZUNMPViewController>& playerViewController() const { return playerViewController_; }
    void setPlayerViewController(std::shared_ptr<ZUNMPViewController> controller);
    std::shared_ptr<UIViewController> parentViewController() const { return parentViewController_.lock(); }
    void setParentViewController(const std::shared_ptr<UIViewController>& page) { parentViewController_ = page; }
    const std::shared_ptr<ZUNRetryViewForPlayer>& retryViewInPlayer() const { return retryViewInPlayer_; }
    const std::shared_ptr<ZUNRingLoadingView>& loadingViewInPlayer() const { return loadingViewInPlayer_; }

    std::any observedValue(const std::string& key) const override;

private:
    bool hiddenStatusBar_ = false;
    std::shared_ptr<ZUNMPViewController> playerViewController_;
    std::shared_ptr<ZUNRetryViewForPlayer> retryViewInPlayer_;
    std::shared_ptr<ZUNRingLoadingView> loadingViewInPlayer_;
    std::weak_ptr<UIViewController> parentViewController_;
};
