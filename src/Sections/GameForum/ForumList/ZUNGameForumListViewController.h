#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/UIKit/UITableView.h"

class ZUNGameForumListModel;
class ZUNUITableView;

// The game id of the forum last visited on this device (the forum page
// remembers it under "ZUNGameForum_LastVisitGameId"); none when there is none.
std::optional<std::string> ZUNGameForumListLastVisitGameId();

// The forum list "游戏圈": the forums of one request (at most
// countOfMaxGameForumList), the last one with newest posts first with its
// newest posts, the others in server order; a row opens its game's forum
// page. The request carries the last visited forum's game id and reads the
// permanent URL cache first. A failure without an answer shows the
// placeholder's failure; a tap on it loads again. Main thread only.
class ZUNGameForumListViewController : public ZUNUIViewController,
                                       public ZUNLoadingViewDelegate,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    using Forums = std::vector<std::shared_ptr<ZUNGameForumListModel>>;
    static constexpr const char* kTitle = "游戏圈";
    static constexpr const char* kScreenName = "ZUNGameForumListViewController";

    ZUNGameForumListViewController();
    ~ZUNGameForumListViewController() override;
    // The params are not read.
    static std::shared_ptr<ZUNGameForumListViewController> initWithEntryParams(const Json& params);
    static void registerScreen();

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const Forums& datasource() const { return datasource_; }

    void viewDidLoad() override;
    void loadData();
    static Forums sortedByNewestThread(const Forums& forums);
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    Forums datasource_;
};

// The forum list as the local page "forum_list.html"; its setup data holds
// the last visited forum's "game_id" when there is one.
class ZUNGameForumListViewControllerWebVersion : public ZUNWebViewController {
public:
    static constexpr const char* kScreenName = "ZUNGameForumListViewControllerWebVersion";
    static constexpr const char* kTemplateName = "forum_list.html";

    static std::shared_ptr<ZUNGameForumListViewControllerWebVersion> initWithEntryParams(const Json& params);
    static void registerScreen();
    void createDataForSetup();
};
