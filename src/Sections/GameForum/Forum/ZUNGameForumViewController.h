#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"

class UIButton;
class UIScrollView;
class ZUNGameForumLastVisitGameModel;
class ZUNGameForumNewestPostListViewController;
class ZUNGameForumPostListViewController;
class ZUNMediaEntryControl;

// The page of one game's forum: a banner and the tabs "全部", "精华" and
// "悬赏" over the newest, featured and reward post lists, a round compose
// button floating over them (hidden while reading down a list), and its own
// navigation bar fading in as the current list scrolls. One header view
// moves between the lists' tables when the tab changes and keeps its place
// on screen while it slides to the new list's offset.
//
// The compose button checks the login, then the posting interval of the
// forum configuration (device-wide, "ZUNGameForumViewControllerPostTimeKey"),
// then presents the composer; a post it hands over starts uploading at once
// as a pending row of the newest list, which becomes the current tab.
//
// Each time the view loads the forum is stored as the last visited one and
// offered as the home-screen quick action "lastVisitedGameForum". The first
// page of any list brings the banner and the forum's title (and the user's
// flower count); the same data twice change nothing.
//
// Registered as "ZUNGameForumViewController" (entries of type "forum").
// Main thread only.
class ZUNGameForumViewController : public ZUNUIViewController {
public:
    static constexpr const char* kTitle = "游戏圈";
    static constexpr const char* kLastVisitGameIdKey = "ZUNGameForum_LastVisitGameId";
    static constexpr const char* kLastVisitGameForumNameKey = "ZUNGameForum_LastVisitGameForumName";
    static constexpr const char* kPostTimeKey = "ZUNGameForumViewControllerPostTimeKey";
    static constexpr const char* kQuickActionId = "lastVisitedGameForum";

    // None when the game id is not a non-empty string.
    static std::shared_ptr<ZUNGameForumViewController> initWithGameId(const std::string& gameId);
    ZUNGameForumViewController(PassKey<ZUNGameForumViewController>, std::string gameId);
    ~ZUNGameForumViewController() override;
    static void registerScreen();

    // The forum stored by the last page that loaded (fields none when none).
    static std::shared_ptr<ZUNGameForumLastVisitGameModel> lastVisitGame();

    const std::string& gameId() const { return gameId_; }
    const std::vector<std::shared_ptr<ZUNGameForumPostListViewController>>& postListViewControllers() const {
        return postListViewControllers_;
    }
    std::shared_ptr<ZUNGameForumNewestPostListViewController> newestPostListViewController() const;
    const std::vector<std::shared_ptr<UIButton>>& postListButtons() const { return postListButtons_; }
    const std::shared_ptr<UIView>& postListButtonContainerView() const { return postListButtonContainerView_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNMediaEntryControl>& bannerImageControl() const { return bannerImageControl_; }
    const Json& bannerData() const { return bannerData_; }
    const std::shared_ptr<UIButton>& postButton() const { return postButton_; }
    bool postButtonHidden() const { return postButtonHidden_; }
    // The first selected tab, or -1.
    long currentIndex() const;

    void switchToIndex(long index, bool animated);
    void updateWithReceivedData(const Json& data);
    void setPostButtonHidden(bool hidden, bool animated);
    void savePostTime();
    // False (with the configuration's hint) while the interval since the
    // device's last post has not passed.
    bool checkPostTimeInterval();
    void setLastVisitGameForumName(const std::optional<std::string>& name, const std::string& gameId);

    void tabButtonTouched(const std::shared_ptr<UIButton>& button);
    void bannerImageControlTouched();
    void postButtonTouched();

    CGRect targetFrameForHeaderView() const;
    CGRect bannerImageViewFrameForOffsetY(CGFloat offsetY) const;
    void updateBanner();

    std::uint8_t preferredNavigationBarStyle() const override { return 3; }
    bool pointHitInOwnedNavigationBar(CGPoint point) override;
    void viewDidLoad() override;

private:
    std::shared_ptr<UIButton> createTabButtonWithTitle(const std::string& title);
    void addPostList(const std::shared_ptr<ZUNGameForumPostListViewController>& list);
    void setupInteractiveScrollSwitchForPostButtonOnScrollView(UIScrollView& scrollView);
    void updateCurrentPage(bool animated);
    std::shared_ptr<ZUNGameForumPostListViewController> currentList() const;

    std::string gameId_;
    std::vector<std::shared_ptr<ZUNGameForumPostListViewController>> postListViewControllers_;
    std::vector<std::shared_ptr<UIButton>> postListButtons_;
    std::shared_ptr<UIView> postListButtonContainerView_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<ZUNMediaEntryControl> bannerImageControl_;
    Json bannerData_;
    std::shared_ptr<UIButton> postButton_;
    bool postButtonHidden_ = false;
};
