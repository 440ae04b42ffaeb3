#include "Sections/GameForum/ForumList/ZUNGameForumListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListModel.h"
#include "Sections/GameForum/ForumList/ZUNGameForumListTableViewCell.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kListCellIdentifier = "ZUNGameForumListTableViewCell";
constexpr const char* kExtendCellIdentifier = "ZUNGameForumExtendListTableViewCell";
constexpr const char* kLastVisitGameIdKey = "ZUNGameForum_LastVisitGameId";

}  // namespace

std::optional<std::string> ZUNGameForumListLastVisitGameId() {
    const Json value = NSUserDefaults::standardUserDefaults()->objectForKey(kLastVisitGameIdKey);
    if (!zun_isValidStringAsRemoteData(value)) return std::nullopt;
    return value.get<std::string>();
}

// MARK: Native list

ZUNGameForumListViewController::ZUNGameForumListViewController() {
    setTitle(std::string(kTitle));
}

ZUNGameForumListViewController::~ZUNGameForumListViewController() = default;

std::shared_ptr<ZUNGameForumListViewController> ZUNGameForumListViewController::initWithEntryParams(const Json&) {
    return std::make_shared<ZUNGameForumListViewController>();
}

void ZUNGameForumListViewController::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNGameForumListViewController>(kScreenName);
}

void ZUNGameForumListViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds());
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->registerClass<ZUNGameForumListTableViewCell>(kListCellIdentifier);
    tableView_->registerClass<ZUNGameForumExtendListTableViewCell>(kExtendCellIdentifier);
    tableView_->setTableFooterView(std::make_shared<UIView>());
    tableView_->setDataSource(self<ZUNGameForumListViewController>());
    tableView_->setDelegate(self<ZUNGameForumListViewController>());
    view()->addSubview(tableView_);
    loadingView_ = ZUNLoadingView::initWithFrame(view()->bounds(), view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNLoadingViewDelegate>()));
    loadData();
}

ZUNGameForumListViewController::Forums ZUNGameForumListViewController::sortedByNewestThread(const Forums& forums) {
    auto last = std::find_if(forums.rbegin(), forums.rend(),
                             [](const auto& forum) { return forum && !forum->newestThreads.empty(); });
    if (last == forums.rend()) return forums;
    Forums sorted{*last};
    const auto* chosen = &*last;
    for (const auto& forum : forums)
        if (&forum != chosen) sorted.push_back(forum);
    return sorted;
}

void ZUNGameForumListViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto lastGameId = ZUNGameForumListLastVisitGameId();
    std::weak_ptr<ZUNGameForumListViewController> weakSelf = self<ZUNGameForumListViewController>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = [weakSelf] {
        if (auto list = weakSelf.lock()) list->loadingView_->showAnimated(false, nullptr);
    };
    manager->loadingEnd = [weakSelf] {
        if (auto list = weakSelf.lock()) list->loadingView_->hide();
    };
    manager->gameForumListWithLastGameId(
        lastGameId, 0, ZUNGameForumStyleSheet::currentStyleSheet()->countOfMaxGameForumList(),
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weakSelf.lock();
            if (!list || !response) return;
            list->datasource_ =
                sortedByNewestThread(ZUNGameForumListModel::modelsFromJSONArray(response->objectForKey("forums")));
            list->tableView_->reloadData();
        },
        [weakSelf](const auto&) {
            if (auto list = weakSelf.lock()) list->loadingView_->failed();
        });
}

void ZUNGameForumListViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

NSInteger ZUNGameForumListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(datasource_.size());
}

CGFloat ZUNGameForumListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto& forum = datasource_.at(static_cast<std::size_t>(indexPath.row));
    if (indexPath.row == 0 && forum)
        return ZUNGameForumExtendListTableViewCell::estimatedHeightWithWidth(PlatformDevice::screenBounds().size.width,
                                                                             *forum);
    return ZUNGameForumStyleSheet::currentStyleSheet()->gameForumListBaseHeight();
}

std::shared_ptr<UITableViewCell> ZUNGameForumListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       NSIndexPath indexPath) {
    const bool first = indexPath.row == 0;
    auto cell = std::dynamic_pointer_cast<ZUNGameForumListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(first ? kExtendCellIdentifier : kListCellIdentifier, indexPath));
    const auto& forum = datasource_.at(static_cast<std::size_t>(indexPath.row));
    if (!cell || !forum) return cell;
    cell->setIcon(forum->gameInfo ? forum->gameInfo->icon : std::nullopt);
    cell->setName(forum->gameInfo ? forum->gameInfo->name : std::nullopt);
    cell->setCommentCount(forum->commentCount);
    cell->setThreadsCount(forum->threadsCount);
    if (auto extend = std::dynamic_pointer_cast<ZUNGameForumExtendListTableViewCell>(cell)) {
        std::vector<std::string> titles;
        for (const auto& post : forum->newestThreads)
            if (post && post->title() && !post->title()->empty()) titles.push_back(*post->title());
        extend->setThreads(titles);
    }
    return cell;
}

void ZUNGameForumListViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& forum = datasource_.at(static_cast<std::size_t>(indexPath.row));
    const auto gameId = forum && forum->gameInfo ? forum->gameInfo->identifier : std::nullopt;
    if (!gameId || gameId->empty()) return;
    auto forumPage = ZUNScreenRegistry::make("ZUNGameForumViewController", Json{{"game_id", *gameId}});
    if (!forumPage) {
        ZUNProgressHUD::showErrorWithStatus(std::string("not available: forum page"));
        return;
    }
    if (navigationController()) navigationController()->pushViewController(forumPage, true);
}

// MARK: Web form

std::shared_ptr<ZUNGameForumListViewControllerWebVersion> ZUNGameForumListViewControllerWebVersion::initWithEntryParams(
    const Json& params) {
    auto page = make<ZUNGameForumListViewControllerWebVersion>();
    page->entryParams = params;
    page->setTitle(std::string(ZUNGameForumListViewController::kTitle));
    page->createDataForSetup();
    return page;
}

void ZUNGameForumListViewControllerWebVersion::registerScreen() {
    ZUNScreenRegistry::registerEntryProtocolScreen<ZUNGameForumListViewControllerWebVersion>(kScreenName);
}

void ZUNGameForumListViewControllerWebVersion::createDataForSetup() {
    if (auto gameId = ZUNGameForumListLastVisitGameId()) setDataForSetup(Json{{"game_id", *gameId}});
    setUrl(ZUNEntryHandler::templateAddress(kTemplateName));
}
