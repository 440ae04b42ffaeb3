#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"

class ZUNCommentViewController;
class ZUNPlayerWrap;
class ZUNVideoDetailInfoView;
class ZUNVideoItem;

// The page of one video: the player at the top, under a black band the
// height of the status bar, and the video's comment area below it, whose list
// scrolls under the info header (title, source and time, play count, round
// like button). Opened by id (entries of type "video", the discovery video
// block, search results). Creating the page counts one local view of the
// video. The page owns its bar (transparent style), hidden while the player
// is full screen.
//
// Loading: GET "/shortcut/videos/<id>"; the record's play count is settled
// with the local view-count store before the page plays the video, fills the
// header and sets up the comment area ("video" comments of the page's id).
// An answer without a usable "video" object fails like a failed request: the
// placeholder over the comment area offers "重试".
//
// Likes: the like state is asked for the page's id; until it arrives the
// button has no type or id and sends nothing. A refused like is undone; "like
// device limit reached" disables the button for the page's life. Not logged
// in, a tap opens the login pop-up and likes after a login.
//
// Main thread only. Request callbacks, the deferred set-up and the login
// callbacks hold the page weakly; the view-count completion holds it until
// it has run.
class ZUNVideoDetailViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kJumpBackNote = "视频";
    static constexpr const char* kCommentTargetType = "video";
    static constexpr const char* kLikeType = "video";
    // The band above the player: the status bar's height.
    static constexpr double kStatusBarViewHeight = 20;

    // "video_id" of the entry's params.
    static std::shared_ptr<ZUNVideoDetailViewController> initWithEntryParams(const Json& params);
    // None for a missing or empty id.
    static std::shared_ptr<ZUNVideoDetailViewController> initWithVideoId(const std::optional<std::string>& videoId);
    explicit ZUNVideoDetailViewController(PassKey<ZUNVideoDetailViewController>);
    ~ZUNVideoDetailViewController() override;

    const std::string& videoId() const { return videoId_; }
    const std::shared_ptr<ZUNVideoItem>& videoItem() const { return videoItem_; }
    const std::shared_ptr<ZUNPlayerWrap>& playerWrap() const { return playerWrap_; }
    const std::shared_ptr<ZUNCommentViewController>& commentViewController() const { return commentViewController_; }
    const std::shared_ptr<ZUNVideoDetailInfoView>& infoView() const { return infoView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UIView>& statusBarView() const { return statusBarView_; }

    std::uint8_t preferredNavigationBarStyle() const override;
    bool prefersStatusBarHidden() const override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void loadingViewDidTap(ZUNLoadingView& view) override;

    // W × 9 / 16, less 15 points on screens 480 points high or less.
    static CGFloat getPlayerViewHeight();
    // The text's height in bold H3 at W less the scaled 64.
    static CGFloat getTitleHeight(const std::optional<std::string>& text);
    // "来自 <source>" (cut to 17 characters and "..." from 18 on) and two
    // spaces before the time; the time alone without a source.
    static std::string sourceLineText(const std::optional<std::string>& source, std::int64_t publishTime);
    // The header's height for a title.
    static CGFloat infoViewHeightForTitle(const std::optional<std::string>& title);

    void playWithVideoItem(const std::shared_ptr<ZUNVideoItem>& item);
    void loadData();
    void showVideoInfo(const std::shared_ptr<ZUNVideoItem>& item);
    void updateLikeButtonWithId(const std::string& identifier);
    void like();

private:
    void setupInfoAndCommentListView();
    void addStatusBarView();
    void setupLoadingView();
    void setupPlayer();

    std::string videoId_;
    std::shared_ptr<ZUNVideoItem> videoItem_;
    std::shared_ptr<ZUNPlayerWrap> playerWrap_;
    std::shared_ptr<ZUNCommentViewController> commentViewController_;
    std::shared_ptr<ZUNVideoDetailInfoView> infoView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIView> statusBarView_;
    PlatformObservation hiddenStatusBarObservation_;
};
