#include "Sections/Presents/Ranking/ZUNRankingListViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Loading/ZUNRemoteDataTableViewController.h"
#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Presents/Ranking/ZUNRankingListHeaderViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingListTableViewCell.h"
#include "Sections/Presents/Ranking/ZUNRankingRemoteValues.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr int kPageSize = 10;

// A copy of the filter values in force, as an object (empty when none).
Json currentParamsOf(const ZUNRemoteParamsManager& manager) {
    Json params = manager.currentParamsJSON();
    return params.is_object() ? params : Json::object();
}

}  // namespace

ZUNRankingListViewController::ZUNRankingListViewController() = default;
ZUNRankingListViewController::~ZUNRankingListViewController() = default;

std::shared_ptr<ZUNRankingListViewController> ZUNRankingListViewController::initWithEntryParams(const Json& params) {
    auto screen = std::make_shared<ZUNRankingListViewController>();
    screen->setGameCode(ZUNRankingText(params, "game_code"));
    return screen;
}

void ZUNRankingListViewController::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNRankingListViewController>("ZUNRankingListViewController");
}

void ZUNRankingListViewController::setGameCode(std::optional<std::string> gameCode) {
    gameCode_ = std::move(gameCode);
    reloadData();
}

void ZUNRankingListViewController::setCategory(std::optional<std::string> category) {
    category_ = std::move(category);
    reloadData();
}

void ZUNRankingListViewController::setGameCode(std::optional<std::string> gameCode,
                                               std::optional<std::string> category) {
    gameCode_ = std::move(gameCode);
    category_ = std::move(category);
    reloadData();
}

void ZUNRankingListViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    operationSequenceNo_ = 0;
    std::weak_ptr<ZUNRankingListViewController> weak = self<ZUNRankingListViewController>();
    const auto& root = view();

    dataViewController_ = ZUNRemoteDataTableViewController::initWithRemoteDataCellClass(
        ZUNTableViewCellClass::of<ZUNRankingListTableViewCell>());
    addChildViewController(dataViewController_);
    dataViewController_->view()->setFrame(root->bounds());
    dataViewController_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                                     UIViewAutoresizingFlexibleHeight);
    root->addSubview(dataViewController_->view());
    dataViewController_->didMoveToParentViewController(self<ZUNRankingListViewController>());
    dataViewController_->setRefreshingBlock(bindWeak(weak, &ZUNRankingListViewController::refresh));
    dataViewController_->setLoadingMoreBlock(bindWeak(weak, &ZUNRankingListViewController::loadMore));
    dataViewController_->setShouldSelectedBlock(
        [](NSIndexPath, const Json& row) { return zun_isValidDictionaryAsRemoteData(ZUNRankingValue(row, "entry")); });
    dataViewController_->setItemSelectedBlock([weak](NSIndexPath, const Json& row) {
        auto screen = weak.lock();
        const Json entry = ZUNRankingValue(row, "entry");
        if (screen && !entry.is_null()) ZUNEntryHandler::handler()->processEntry(entry, screen);
    });

    headerViewController_ = std::make_shared<ZUNRankingListHeaderViewController>();
    dataViewController_->addChildViewController(headerViewController_);
    dataViewController_->tableView()->setTableHeaderView(headerViewController_->view());
    headerViewController_->didMoveToParentViewController(dataViewController_);
    headerViewController_->setLoginBlock(bindWeak(weak, &ZUNRankingListViewController::reloadAfterLogin));
    updateHeaderFrame();

    paramManager_ = std::make_shared<ZUNRemoteParamsManager>();
    auto params = paramManager_->paramsViewController();
    addChildViewController(params);
    root->addSubview(params->view());
    params->didMoveToParentViewController(self<ZUNRankingListViewController>());
    paramManager_->paramsChangedBlock = bindWeak(weak, &ZUNRankingListViewController::paramsChanged);

    loadingView_ = ZUNLoadingView::initWithFrame(
        UIScreen::mainScreen()->bounds(), root,
        std::weak_ptr<ZUNLoadingViewDelegate>(
            std::static_pointer_cast<ZUNLoadingViewDelegate>(self<ZUNRankingListViewController>())));
    setAutomaticallyAdjustsScrollViewInsets(false);
    reloadData();
}

void ZUNRankingListViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (paramManager_) {
        // The filter bar hangs from the bottom of the top bars down to the
        // bottom of the screen (its drop-down opens over the rows).
        auto params = paramManager_->paramsViewController();
        const CGRect bounds = view()->bounds();
        const CGFloat top = topLayoutGuide()->length();
        params->view()->setFrame(CGRectMake(0, top, bounds.size.width, std::max<CGFloat>(bounds.size.height - top, 0)));
    }
    updateHeaderFrame();
    updateScrollViewContentInset();
}

void ZUNRankingListViewController::updateHeaderFrame() {
    if (!dataViewController_ || !headerViewController_) return;
    auto table = dataViewController_->tableView();
    table->layoutIfNeeded();
    auto header = headerViewController_->view();
    CGRect frame = header->frame();
    frame.size.height = headerViewController_->preferredHeight();
    frame.size.width = table->bounds().size.width;
    // Set again so that the table takes the new height; an unchanged header
    // is left alone (this runs in every layout pass).
    if (CGRectEqualToRect(frame, header->frame()) && table->tableHeaderView() == header) return;
    header->setFrame(frame);
    table->setTableHeaderView(header);
}

void ZUNRankingListViewController::updateScrollViewContentInset() {
    if (!dataViewController_) return;
    auto table = dataViewController_->tableView();
    CGFloat top = topLayoutGuide()->length();
    if (paramManager_) {
        auto params = paramManager_->paramsViewController();
        if (params->isViewLoaded() && !params->view()->isHidden()) top += params->barHeight();
    }
    adjustTopContentInset(*table, top);
    UIEdgeInsets indicators = table->contentInset();
    indicators.bottom = 0;
    table->setScrollIndicatorInsets(indicators);
}

void ZUNRankingListViewController::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto players = ZUNCurrentPlayerManager::manager();
    auto game = players->currentGame();
    roleId_.reset();
    if (game && game->code && game->code == gameCode_) {
        if (auto role = players->roleForCurrentGame()) roleId_ = role->identifier;
    }
    if (!gameCode_ || gameCode_->empty()) return;
    resetDataViewController();
    std::weak_ptr<ZUNRankingListViewController> weak = self<ZUNRankingListViewController>();
    rankingListWithCategory(
        category_, Json{{"start", 0}, {"span", kPageSize}}, bindWeak(weak, &ZUNRankingListViewController::setModel),
        [](const auto&) {}, true);
}

void ZUNRankingListViewController::rankingListWithCategory(const std::optional<std::string>& category,
                                                           const Json& params, ModelBlock success, FailureBlock failure,
                                                           bool usingLoadingView) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNRankingListViewController>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    if (usingLoadingView) {
        std::weak_ptr<ZUNRankingListViewController> weak = self;
        manager->loadingStart = bindWeak(weak, &ZUNRankingListViewController::showLoadingView);
        manager->loadingEnd = bindWeak(weak, &ZUNRankingListViewController::hideLoadingView);
    }
    const std::uint64_t sequenceNo = ++operationSequenceNo_;
    Json query = params.is_object() ? params : Json::object();
    if (roleId_ && zun_isValidStringAsRemoteData(Json(*roleId_))) query["role_id"] = *roleId_;

    manager->rankListWithGameCode(
        gameCode_, category, query,
        [self, sequenceNo, success, failure](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (self->operationSequenceNo_ != sequenceNo) {
                if (failure) failure(nullptr);
                return;
            }
            if (!success) return;
            std::shared_ptr<ZUNRankingListModel> model;
            if (response && response->responseObject().is_object())
                model = JSONAdapter::modelOfClass<ZUNRankingListModel>(response->responseObject());
            success(model);
        },
        [self, sequenceNo, category, params, success, failure,
         usingLoadingView](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            if (self->operationSequenceNo_ != sequenceNo) {
                if (failure) failure(nullptr);
                return;
            }
            if (usingLoadingView) {
                std::weak_ptr<ZUNRankingListViewController> weak = self;
                self->retryBlock_ = [weak, category, params, success, failure] {
                    auto screen = weak.lock();
                    if (!screen) return;
                    screen->hideLoadingView();
                    screen->rankingListWithCategory(category, params, success, failure, true);
                };
                self->failLoadingView();
            }
            if (failure) failure(response);
        });
}

void ZUNRankingListViewController::setModel(std::shared_ptr<ZUNRankingListModel> model) {
    model_ = std::move(model);
    setupUI();
}

void ZUNRankingListViewController::addModel(const std::shared_ptr<ZUNRankingListModel>& model) {
    if (model && dataViewController_ && model->board.is_array()) dataViewController_->addData(model->board);
}

void ZUNRankingListViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || !model_) return;
    paramManager_->loadRankingListModel(*model_);
    updateTitleView();
    dataViewController_->setStyleData(model_->css);
    dataViewController_->setData(model_->board.is_array() ? model_->board : Json::array());
    headerViewController_->setData(model_->myself, model_->css, gameCode_);
    updateScrollViewContentInset();
    updateHeaderFrame();
    dataViewController_->resetNoMoreData();
}

void ZUNRankingListViewController::updateTitleView() {
    navigationItem()->setTitleView(paramManager_->titleView());
    setTitle(paramManager_->currentCategoryDisplay());
}

void ZUNRankingListViewController::scrollsDataToTop(bool animated) {
    if (!dataViewController_) return;
    auto table = dataViewController_->tableView();
    table->setContentOffset(CGPointMake(0, -table->contentInset().top), animated);
}

void ZUNRankingListViewController::resetDataViewController() {
    if (!dataViewController_) return;
    dataViewController_->resetNoMoreData();
    dataViewController_->stopRefreshing();
}

void ZUNRankingListViewController::showLoadingView() {
    if (loadingView_) loadingView_->showAnimated(false, nullptr);
}

void ZUNRankingListViewController::hideLoadingView() {
    if (loadingView_) loadingView_->hideAnimated(false, nullptr);
}

void ZUNRankingListViewController::failLoadingView() {
    if (loadingView_) loadingView_->failed();
}

void ZUNRankingListViewController::loadingViewDidTap(ZUNLoadingView&) {
    if (retryBlock_) {
        auto block = retryBlock_;
        block();
    }
}

void ZUNRankingListViewController::refresh() {
    dataViewController_->resetNoMoreData();
    Json params = currentParamsOf(*paramManager_);
    params["start"] = 0;
    params["span"] = kPageSize;
    std::weak_ptr<ZUNRankingListViewController> weak = self<ZUNRankingListViewController>();
    rankingListWithCategory(
        paramManager_->currentCategory, params,
        [weak](const std::shared_ptr<ZUNRankingListModel>& model) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->dataViewController_->stopRefreshing();
            screen->setModel(model);
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            auto screen = weak.lock();
            if (screen && response) screen->dataViewController_->stopRefreshing();
        },
        false);
}

void ZUNRankingListViewController::loadMore() {
    dataViewController_->stopRefreshing();
    Json params = currentParamsOf(*paramManager_);
    params["start"] = dataViewController_->dataCount();
    params["span"] = kPageSize;
    std::weak_ptr<ZUNRankingListViewController> weak = self<ZUNRankingListViewController>();
    rankingListWithCategory(
        paramManager_->currentCategory, params,
        [weak](const std::shared_ptr<ZUNRankingListModel>& model) {
            auto screen = weak.lock();
            if (!screen) return;
            const auto& table = screen->dataViewController_;
            if (!model) {
                // An answer that is no ranking page is a failed page, not
                // the end of the list: the footer offers a retry.
                table->failLoadingMore();
                return;
            }
            screen->addModel(model);
            table->stopLoadingMore();
            const std::size_t rows = model->board.is_array() ? model->board.size() : 0;
            if (rows < static_cast<std::size_t>(kPageSize)) table->setNoMoreData();
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            auto screen = weak.lock();
            if (screen && response) screen->dataViewController_->failLoadingMore();
        },
        false);
}

void ZUNRankingListViewController::paramsChanged() {
    resetDataViewController();
    std::weak_ptr<ZUNRankingListViewController> weak = self<ZUNRankingListViewController>();
    rankingListWithCategory(
        paramManager_->currentCategory, currentParamsOf(*paramManager_),
        [weak](const std::shared_ptr<ZUNRankingListModel>& model) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->setModel(model);
            screen->scrollsDataToTop(false);
        },
        nullptr, true);
}

void ZUNRankingListViewController::reloadAfterLogin() {
    resetDataViewController();
    std::weak_ptr<ZUNRankingListViewController> weak = self<ZUNRankingListViewController>();
    rankingListWithCategory(
        paramManager_->currentCategory, currentParamsOf(*paramManager_),
        bindWeak(weak, &ZUNRankingListViewController::reloadData), [](const auto&) {}, false);
}
