#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UITableView.h"

class NSNotification;
class ZUNPresentFlowerModel;
class ZUNPresentFlowerRankingListModel;
class ZUNPresentFlowerRankingUserInfoView;
class ZUNUITableView;

// One flower board (a category such as "weekly" with one set of filter
// parameters) as a paged table of users, best first, pages of 10 from GET
// "/flowers/rankings/types/flower/categories/<category>". The table's header
// states the current user's own standing and leads users who are not logged
// in to the login and unverified users to the verification page. A row's
// "送花" gives its user one flower through the flower store: the count rises
// at once and the row moves up past the users it overtook, places
// renumbered. When every try of that send fails the store gives the flower
// back (ZUNPresentManager::kFlowerSendingFailedNotification) and the list
// lowers the row again, moving it back. A tap on a row opens the user's
// homepage.
//
// Once a model is loaded, every request sends the parameters the server
// reported back (params()); before that the initial ones. A reload after a
// login change keeps the board and renews the user's total, place, header
// and empty state. Main thread only; callbacks kept by the table, the cells,
// the header, the login manager and the container hold the list weakly.
class ZUNPresentFlowerRankingListTableViewController : public ZUNUIViewController,
                                                       public ZUNLoadingViewDelegate,
                                                       public UITableViewDataSource,
                                                       public UITableViewDelegate {
public:
    using Params = std::map<std::string, std::string>;
    static constexpr NSInteger kPageSpan = 10;

    static constexpr const char* kLoginTitle = "登录看排名";
    static constexpr const char* kLoginButtonTitle = "立即登录";
    static constexpr const char* kReviewingTitle = "认证审核中，通过后将竞争排名";
    static constexpr const char* kVerifyTitle = "开通真人认证，即可竞争排名";
    static constexpr const char* kVerifyButtonTitle = "我要上榜";
    static constexpr const char* kEmptyTitle = "开通真人认证，竞争排行赢大奖";
    static constexpr const char* kEmptyReviewingSubtitle = "认证审核中，即将上榜...";
    static constexpr const char* kEmptyButtonTitle = "我要开通";

    ZUNPresentFlowerRankingListTableViewController(std::string category, std::optional<Params> params);
    ~ZUNPresentFlowerRankingListTableViewController() override;
    static std::shared_ptr<ZUNPresentFlowerRankingListTableViewController> initWithCategory(
        const std::string& category, const std::optional<Params>& params);

    const std::string& category() const { return category_; }
    const std::optional<Params>& initialParams() const { return initialParams_; }
    // The parameters of every request (see the class comment).
    std::optional<Params> params() const;
    const std::shared_ptr<ZUNPresentFlowerRankingListModel>& model() const { return model_; }
    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNPresentFlowerRankingUserInfoView>& userInfoView() const { return userInfoView_; }
    double topInset() const { return topInset_; }
    void setTopInset(double inset);
    // Called after each successful first load with the model.
    std::function<void(const std::shared_ptr<ZUNPresentFlowerRankingListModel>&)> dataReceivedBlock;

    // Redraws the rows from the current model; no request.
    void reloadData();
    bool targetForCategory(const std::string& category, const std::optional<Params>& params) const;
    void updateTableViewContentInsets();
    void loadData();
    void refreshData();
    void loadMoreData();
    void loadingViewEmpty();
    void updateUserInfoView();
    void beginAuthentication();
    // True when nobody is logged in, else while the giver has flowers.
    bool canSend() const;
    // Adds to a record's count and moves and renumbers the rows; a negative
    // increment (a send given back) moves the row down again.
    void increaseFlowerCountForModelAtIndex(std::size_t index, std::int64_t increment, bool animated);
    void updateCells();
    void updateCellsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    std::shared_ptr<ZUNPresentFlowerModel> modelForIndexPath(NSIndexPath indexPath) const;
    // The row's send, as its button does it.
    void sendFlowerFromRecord(const std::shared_ptr<ZUNPresentFlowerModel>& record);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;
    void loadingViewClickButton(ZUNLoadingView& loadingView, UIButton& button) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void createComponents();
    void requestPage(NSInteger start, std::function<void(std::shared_ptr<ZUNPresentFlowerRankingListModel>)> done,
                     std::function<void()> failed, bool withLoadingHooks);
    void installPagingHandlers();
    void sendStep(const std::shared_ptr<ZUNPresentFlowerModel>& record, bool animated);
    void flowerSendingFailed(const NSNotification& notification);
    std::optional<std::size_t> indexOfRecord(const std::shared_ptr<ZUNPresentFlowerModel>& record) const;
    std::optional<std::string> currentUserId() const;

    std::string category_;
    std::optional<Params> initialParams_;
    std::shared_ptr<ZUNPresentFlowerRankingListModel> model_;
    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNPresentFlowerRankingUserInfoView> userInfoView_;
    double topInset_ = 0;
    // Receiver id → flowers this list added to that user's row whose send has
    // not been given back; a refreshed board starts afresh.
    std::map<std::string, std::int64_t> raisedFlowers_;
};
