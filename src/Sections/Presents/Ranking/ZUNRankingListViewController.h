#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"

class ZUNHTTPInterfaceFailureResponseObject;
class ZUNRankingListHeaderViewController;
class ZUNRankingListModel;
class ZUNRemoteDataTableViewController;
class ZUNRemoteParamsManager;

// One game ranking as the application server describes it (GET
// "/rankings/games/<game>/categories/<category>"): the rows of a category
// ten at a time with pull to refresh and load more, the player's own place
// in the header, the categories as segments in the navigation bar and the
// filters in a bar under it. Each request takes a new sequence number; an
// answer of a request that is no longer the newest is dropped (its failure
// callback gets null). "role_id" goes with every request while the ranked
// game is the player's current zone game and a role is chosen for it.
// Opened by the entry "rank" ({"game_code"}) and by the category grid.
// Main thread.
class ZUNRankingListViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    using ModelBlock = std::function<void(const std::shared_ptr<ZUNRankingListModel>&)>;
    using FailureBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;

    ZUNRankingListViewController();
    ~ZUNRankingListViewController() override;

    // The entry's "game_code" (text), which starts the first load.
    static std::shared_ptr<ZUNRankingListViewController> initWithEntryParams(const Json& params);
    static void registerScreen();

    const std::optional<std::string>& gameCode() const { return gameCode_; }
    const std::optional<std::string>& category() const { return category_; }
    // Each stores and reloads.
    void setGameCode(std::optional<std::string> gameCode);
    void setCategory(std::optional<std::string> category);
    void setGameCode(std::optional<std::string> gameCode, std::optional<std::string> category);

    const std::optional<std::string>& roleId() const { return roleId_; }
    const std::shared_ptr<ZUNRankingListModel>& model() const { return model_; }
    void setModel(std::shared_ptr<ZUNRankingListModel> model);
    void addModel(const std::shared_ptr<ZUNRankingListModel>& model);
    std::uint64_t operationSequenceNo() const { return operationSequenceNo_; }
    const std::function<void()>& retryBlock() const { return retryBlock_; }

    const std::shared_ptr<ZUNRemoteParamsManager>& paramManager() const { return paramManager_; }
    const std::shared_ptr<ZUNRemoteDataTableViewController>& dataViewController() const { return dataViewController_; }
    const std::shared_ptr<ZUNRankingListHeaderViewController>& headerViewController() const {
        return headerViewController_;
    }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    // The first page of category afresh; "role_id" worked out again.
    void reloadData();
    // The one request path: params as the query (with "role_id" added);
    // with usingLoadingView the loading view shows while it runs and a
    // failure leaves it failed with a retry.
    void rankingListWithCategory(const std::optional<std::string>& category, const Json& params, ModelBlock success,
                                 FailureBlock failure, bool usingLoadingView);
    void setupUI();
    void scrollsDataToTop(bool animated);
    void resetDataViewController();
    void showLoadingView();
    void hideLoadingView();
    void failLoadingView();
    void loadingViewDidTap(ZUNLoadingView&) override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void updateHeaderFrame();
    void updateScrollViewContentInset();

private:
    void updateTitleView();
    void refresh();
    void loadMore();
    void paramsChanged();
    void reloadAfterLogin();

    std::optional<std::string> gameCode_;
    std::optional<std::string> category_;
    std::optional<std::string> roleId_;
    std::shared_ptr<ZUNRankingListModel> model_;
    std::uint64_t operationSequenceNo_ = 0;
    std::function<void()> retryBlock_;
    std::shared_ptr<ZUNRemoteParamsManager> paramManager_;
    std::shared_ptr<ZUNRemoteDataTableViewController> dataViewController_;
    std::shared_ptr<ZUNRankingListHeaderViewController> headerViewController_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
