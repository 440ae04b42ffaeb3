#include "Sections/GameForum/Lists/ZUNGameForumPostListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/Router/ZUNEntryHandler.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameForum/Cells/ZUNGameForumPostTableViewCell.h"
#include "Sections/GameForum/Cells/ZUNGameForumTopPostTableViewCell.h"
#include "Sections/GameForum/Lists/ZUNGameForumPostListPaging.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController+ImageUploader.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

namespace {

const char* const kPostCellIdentifier = "ZUNGameForumPostTableViewCell";
const char* const kTopPostCellIdentifier = "ZUNGameForumTopPostTableViewCell";

NSIndexPath rowPath(NSInteger row) {
    return NSIndexPath::indexPathForRow(row, 0);
}

std::vector<NSIndexPath> rowPaths(const std::vector<NSInteger>& rows) {
    std::vector<NSIndexPath> paths;
    paths.reserve(rows.size());
    for (const NSInteger row : rows) paths.push_back(rowPath(row));
    return paths;
}

std::optional<std::string> stringValue(const Json& userInfo, const char* key) {
    if (!userInfo.is_object()) return std::nullopt;
    const auto found = userInfo.find(key);
    if (found == userInfo.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A count of the notifications' user info: a number, taken as an integer.
std::optional<std::int64_t> integerValue(const Json& userInfo, const char* key) {
    if (!userInfo.is_object()) return std::nullopt;
    const auto found = userInfo.find(key);
    if (found == userInfo.end()) return std::nullopt;
    if (found->is_number() || found->is_boolean()) return JsonNumber::integerValue(*found);
    return std::nullopt;
}

}  // namespace

// ---- rows

ZUNGameForumPostListViewControllerData::ZUNGameForumPostListViewControllerData(std::shared_ptr<ZUNGameForumPost> data)
    : data_(std::move(data)), post_(dynamic_cast<ZUNGameForumPostModel*>(data_.get())) {}

std::shared_ptr<ZUNGameForumPostModel> ZUNGameForumPostListViewControllerData::postModel() const {
    if (!post_) return nullptr;
    return std::shared_ptr<ZUNGameForumPostModel>(data_, post_);
}

std::shared_ptr<ZUNGameForumPostModelUploader> ZUNGameForumPostListViewControllerData::uploader() const {
    return std::dynamic_pointer_cast<ZUNGameForumPostModelUploader>(data_);
}

bool ZUNGameForumPostListViewControllerData::isEqual(const ZUNGameForumPostListViewControllerData& other) const {
    if (!data_ || !other.data_) return false;
    const auto* mine = postRecord();
    const auto* theirs = other.postRecord();
    if (mine && theirs) return mine->isEqualToPost(*theirs);
    return data_ == other.data_;
}

// ---- the list

ZUNGameForumPostListViewController::ZUNGameForumPostListViewController() : emptyTitle_("还没有内容哦，\n赶紧发一个") {
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNGameForumPostListViewController::~ZUNGameForumPostListViewController() {
    handOffPendingPosts();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNGameForumPostListViewController::handOffPendingPosts() {
    for (const auto& row : allData_) {
        auto uploader = row->uploader();
        if (!uploader) continue;
        uploader->shouldReportKnownFailure = false;
        uploader->saveToDatabaseWhenFailure = true;
        uploader->success = nullptr;
        uploader->failure = nullptr;
        uploader->upload();
    }
}

void ZUNGameForumPostListViewController::loadDataWithCompletion(LoadCompletion completion) {
    if (completion) completion(false, false);
}

void ZUNGameForumPostListViewController::loadMoreDataWithCompletion(LoadCompletion completion) {
    if (completion) completion(false, false);
}

void ZUNGameForumPostListViewController::unknownPost(const std::string&, const std::string&) {}

ZUNGameForumPostListViewController::DataList ZUNGameForumPostListViewController::currentData() const {
    DataList data;
    data.reserve(allData_.size());
    for (const auto& row : allData_) data.push_back(row->data());
    return data;
}

bool ZUNGameForumPostListViewController::isTopStyleAtIndex(NSInteger index) const {
    if (!collapseTopPost_ || index < 0 || index >= static_cast<NSInteger>(allData_.size())) return false;
    const auto* post = allData_[static_cast<std::size_t>(index)]->postRecord();
    return post && post->isTop();
}

NSInteger ZUNGameForumPostListViewController::topPostStyleCount() const {
    NSInteger count = 0;
    while (isTopStyleAtIndex(count)) ++count;
    return count;
}

// ---- viewing

void ZUNGameForumPostListViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    ZUN_ASSERT_MAIN_THREAD();
    setData({});

    auto me = self<ZUNGameForumPostListViewController>();
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = me;
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    tableView_->setSeparatorStyle(0);
    tableView_->registerClass(
        [](const std::string& id) {
            return ZUNGameForumPostTableViewCell::initWithStyle(UITableViewCellStyleDefault, id);
        },
        kPostCellIdentifier);
    tableView_->registerClass(
        [](const std::string& id) {
            return ZUNGameForumTopPostTableViewCell::initWithStyle(UITableViewCellStyleDefault, id);
        },
        kTopPostCellIdentifier);
    tableView_->setDataSource(me);
    tableView_->setDelegate(me);
    view()->addSubview(tableView_);

    loadingView_ = ZUNLoadingView::initWithFrame(view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(me));
    zun_addInfiniteScrollingHandler(*tableView_, bindWeak(weakSelf, &ZUNGameForumPostListViewController::loadMoreData));
    zun_addPullToRefreshHandler(*tableView_, bindWeak(weakSelf, &ZUNGameForumPostListViewController::refreshData),
                                static_cast<int>(pullToRefreshStyle_));

    loadData();
    observeNotifications();
    if (PlatformDevice::compareSystemVersion("9.0") != NSOrderedAscending)
        previewing_ = registerForPreviewingWithDelegate(me, tableView_);
}

void ZUNGameForumPostListViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (!tableView_) return;
    for (const auto& path : tableView_->indexPathsForSelectedRows()) {
        tableView_->deselectRowAtIndexPath(path, animated);
        setTopSeparatorBelowIndex(path.row, true);
    }
}

void ZUNGameForumPostListViewController::scrollViewDidScroll(UIScrollView&) {
    if (loadingView_ && tableView_) loadingView_->setFrame(tableView_->bounds());
}

// ---- status and loading

void ZUNGameForumPostListViewController::setStatus(std::int64_t status) {
    ZUN_ASSERT_MAIN_THREAD();
    status_ = status;
    updateScreenForStatus();
}

void ZUNGameForumPostListViewController::updateScreenForStatus() {
    if (!loadingView_ || !tableView_) return;
    if (!allData_.empty()) {
        loadingView_->hide();
    } else {
        switch (status_) {
            case ZUNGameForumPostListStatusLoading:
                loadingView_->show();
                break;
            case ZUNGameForumPostListStatusFailed:
                loadingView_->failed();
                break;
            case ZUNGameForumPostListStatusReachEnd:
                loadingView_->emptyWithTitle(emptyTitle_, std::nullopt);
                break;
            default:
                loadingView_->hide();
                break;
        }
        // Behind the (clear) table, so the table keeps its touches (a pull
        // to refresh); a failed first page's placeholder in front of it, so
        // that its retry, the one way on, takes the finger.
        if (auto parent = loadingView_->superview()) {
            if (status_ == ZUNGameForumPostListStatusFailed)
                parent->bringSubviewToFront(loadingView_);
            else
                parent->sendSubviewToBack(loadingView_);
        }
    }
    switch (status_) {
        case ZUNGameForumPostListStatusFailed:
            // A failed first page of an empty list is told once, by the
            // placeholder, whose retry asks for the first page again; the
            // footer tells of a failed later page under the rows.
            if (allData_.empty())
                zun_infiniteScrollingSetNormal(*tableView_);
            else
                zun_infiniteScrollingFailWithText(*tableView_, std::nullopt);
            break;
        case ZUNGameForumPostListStatusNormal:
            zun_infiniteScrollingSetNormal(*tableView_);
            zun_stopRefreshing(*tableView_);
            break;
        case ZUNGameForumPostListStatusReachEnd:
            zun_infiniteScrollingReachEnd(*tableView_);
            break;
        default:
            break;
    }
}

void ZUNGameForumPostListViewController::reportLoad(bool success, bool hasData, bool refreshing) {
    if (refreshing && tableView_) zun_stopRefreshing(*tableView_);
    if (!success) {
        if (!refreshing) showFailure();
        return;
    }
    setStatus(hasData ? ZUNGameForumPostListStatusNormal : ZUNGameForumPostListStatusReachEnd);
}

void ZUNGameForumPostListViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    showLoading();
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    loadDataWithCompletion([weakSelf](bool success, bool hasData) {
        if (auto list = weakSelf.lock()) list->reportLoad(success, hasData, false);
    });
}

void ZUNGameForumPostListViewController::refreshData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    loadDataWithCompletion([weakSelf](bool success, bool hasData) {
        if (auto list = weakSelf.lock()) list->reportLoad(success, hasData, true);
    });
}

void ZUNGameForumPostListViewController::loadMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    loadMoreDataWithCompletion([weakSelf](bool success, bool hasData) {
        if (auto list = weakSelf.lock()) list->reportLoad(success, hasData, false);
    });
}

void ZUNGameForumPostListViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

// ---- rows: setting, inserting, removing

void ZUNGameForumPostListViewController::setData(const DataList& data) {
    ZUN_ASSERT_MAIN_THREAD();
    RowList rows;
    rows.reserve(data.size());
    for (const auto& post : data) rows.push_back(std::make_shared<Row>(post));
    allData_ = std::move(rows);
    if (tableView_) tableView_->reloadData();
    showNormal();
}

NSInteger ZUNGameForumPostListViewController::indexOfRow(const std::shared_ptr<Row>& row) const {
    const auto found = std::find(allData_.begin(), allData_.end(), row);
    return found == allData_.end() ? static_cast<NSInteger>(NSNotFound)
                                   : static_cast<NSInteger>(found - allData_.begin());
}

bool ZUNGameForumPostListViewController::holdsRowEqualTo(const Row& row) const {
    return std::any_of(allData_.begin(), allData_.end(),
                       [&row](const std::shared_ptr<Row>& held) { return held->isEqual(row); });
}

ZUNGameForumPostListViewController::IndexList ZUNGameForumPostListViewController::insertData(const DataList& data,
                                                                                             const IndexList& indexes) {
    ZUN_ASSERT_MAIN_THREAD();
    if (data.empty() || data.size() != indexes.size()) return {};
    return insertRows(data, indexes, true);
}

ZUNGameForumPostListViewController::IndexList ZUNGameForumPostListViewController::insertRows(const DataList& data,
                                                                                             const IndexList& indexes,
                                                                                             bool updateTable) {
    std::vector<std::pair<NSInteger, std::shared_ptr<Row>>> noted;
    NSInteger skipped = 0;
    for (std::size_t i = 0; i < data.size() && i < indexes.size(); ++i) {
        auto row = std::make_shared<Row>(data[i]);
        // Neither a row the list holds nor one of this very batch twice.
        const bool inBatch =
            std::any_of(noted.begin(), noted.end(), [&row](const auto& entry) { return entry.second->isEqual(*row); });
        if (!data[i] || inBatch || holdsRowEqualTo(*row)) {
            ++skipped;
            continue;
        }
        noted.emplace_back(indexes[i] - skipped, std::move(row));
    }
    IndexList inserted;
    for (auto& [target, row] : noted) {
        const NSInteger at = std::clamp<NSInteger>(target, 0, static_cast<NSInteger>(allData_.size()));
        allData_.insert(allData_.begin() + at, row);
        inserted.push_back(at);
    }
    if (updateTable && tableView_ && !inserted.empty())
        tableView_->insertRowsAtIndexPaths(rowPaths(inserted), UITableViewRowAnimationAutomatic);
    refreshVisibleTopSeparators();
    updateScreenForStatus();
    return inserted;
}

ZUNGameForumPostListViewController::IndexList ZUNGameForumPostListViewController::removeRows(const RowList& rows,
                                                                                             bool updateTable) {
    IndexList removed;
    for (const auto& row : rows) {
        const NSInteger index = indexOfRow(row);
        if (index != static_cast<NSInteger>(NSNotFound) &&
            std::find(removed.begin(), removed.end(), index) == removed.end())
            removed.push_back(index);
    }
    std::sort(removed.begin(), removed.end());
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) allData_.erase(allData_.begin() + *it);
    if (updateTable && tableView_ && !removed.empty())
        tableView_->deleteRowsAtIndexPaths(rowPaths(removed), UITableViewRowAnimationAutomatic);
    refreshVisibleTopSeparators();
    updateScreenForStatus();
    if (!removed.empty() && allData_.empty() && status_ == ZUNGameForumPostListStatusNormal) {
        showLoading();
        std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.5 * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), bindWeak(weakSelf, &ZUNGameForumPostListViewController::loadData));
    }
    return removed;
}

void ZUNGameForumPostListViewController::reloadRows(const RowList& rows) {
    if (!tableView_) return;
    IndexList indexes;
    for (const auto& row : rows) {
        const NSInteger index = indexOfRow(row);
        if (index != static_cast<NSInteger>(NSNotFound)) indexes.push_back(index);
    }
    if (!indexes.empty()) tableView_->reloadRowsAtIndexPaths(rowPaths(indexes), UITableViewRowAnimationAutomatic);
}

void ZUNGameForumPostListViewController::removeDataAtIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<NSInteger>(allData_.size())) return;
    removeRows({allData_[static_cast<std::size_t>(index)]}, true);
}

void ZUNGameForumPostListViewController::appendData(const DataList& data) {
    ZUN_ASSERT_MAIN_THREAD();
    if (data.empty()) return;
    DataList tops;
    DataList others;
    std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>> uploaders;
    for (const auto& element : data) {
        if (auto uploader = std::dynamic_pointer_cast<ZUNGameForumPostModelUploader>(element)) {
            uploaders.push_back(uploader);
            continue;
        }
        const auto post = std::dynamic_pointer_cast<ZUNGameForumPostModel>(element);
        if (collapseTopPost_ && post && post->isTop()) {
            tops.push_back(element);
        } else {
            others.push_back(element);
        }
    }
    if (!tops.empty()) {
        IndexList indexes;
        const NSInteger from = topPostStyleCount();
        for (std::size_t i = 0; i < tops.size(); ++i) indexes.push_back(from + static_cast<NSInteger>(i));
        insertRows(tops, indexes, true);
    }
    if (!others.empty()) {
        IndexList indexes;
        const NSInteger from = static_cast<NSInteger>(allData_.size());
        for (std::size_t i = 0; i < others.size(); ++i) indexes.push_back(from + static_cast<NSInteger>(i));
        insertRows(others, indexes, true);
    }
    commitPostModelUploaders(uploaders);
}

NSInteger ZUNGameForumPostListViewController::indexForPostId(const std::string& postId) const {
    for (std::size_t i = 0; i < allData_.size(); ++i) {
        const auto post = allData_[i]->postModel();
        if (post && post->identifier == postId) return static_cast<NSInteger>(i);
    }
    return static_cast<NSInteger>(NSNotFound);
}

std::vector<std::shared_ptr<ZUNGameForumPostModel>> ZUNGameForumPostListViewController::postModelsFromId(
    const std::string& postId) const {
    std::vector<std::shared_ptr<ZUNGameForumPostModel>> posts;
    for (const auto& row : allData_) {
        auto post = row->postModel();
        if (post && post->identifier == postId) posts.push_back(std::move(post));
    }
    return posts;
}

// ---- pending posts

void ZUNGameForumPostListViewController::commitPostModelUploaders(
    const std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>>& uploaders) {
    ZUN_ASSERT_MAIN_THREAD();
    if (uploaders.empty()) return;
    DataList data(uploaders.begin(), uploaders.end());
    IndexList indexes;
    const NSInteger from = topPostStyleCount();
    for (std::size_t i = 0; i < data.size(); ++i) indexes.push_back(from + static_cast<NSInteger>(i));
    const IndexList inserted = insertRows(data, indexes, true);
    for (const NSInteger index : inserted) setUpPendingRow(allData_[static_cast<std::size_t>(index)]);
    if (!inserted.empty() && tableView_)
        tableView_->scrollToRowAtIndexPath(rowPath(inserted.front()), UITableViewScrollPositionNone, true);
}

void ZUNGameForumPostListViewController::setUpPendingRow(const std::shared_ptr<Row>& row) {
    auto uploader = row->uploader();
    if (!uploader) return;
    uploader->shouldReportKnownFailure = true;
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    std::weak_ptr<Row> weakRow = row;
    uploader->success = bindWeak(weakSelf, &ZUNGameForumPostListViewController::uploaderSucceeded, weakRow);
    uploader->failure = bindWeak(weakSelf, &ZUNGameForumPostListViewController::uploaderFailed, weakRow);
}

void ZUNGameForumPostListViewController::uploaderSucceeded(const std::weak_ptr<Row>& weakRow) {
    ZUN_ASSERT_MAIN_THREAD();
    auto row = weakRow.lock();
    if (!row) return;
    const NSInteger index = indexOfRow(row);
    std::shared_ptr<ZUNGameForumPostTableViewCell> cell;
    if (index != static_cast<NSInteger>(NSNotFound) && tableView_)
        cell =
            std::dynamic_pointer_cast<ZUNGameForumPostTableViewCell>(tableView_->cellForRowAtIndexPath(rowPath(index)));
    if (!cell) {
        finishPostModelUploader(row);
        return;
    }
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    cell->successRetrying(bindWeak(weakSelf, &ZUNGameForumPostListViewController::finishPostModelUploader, row));
}

void ZUNGameForumPostListViewController::uploaderFailed(const std::weak_ptr<Row>& weakRow) {
    ZUN_ASSERT_MAIN_THREAD();
    auto row = weakRow.lock();
    if (!row) return;
    const NSInteger index = indexOfRow(row);
    if (index == static_cast<NSInteger>(NSNotFound) || !tableView_) return;
    if (auto cell = std::dynamic_pointer_cast<ZUNGameForumPostTableViewCell>(
            tableView_->cellForRowAtIndexPath(rowPath(index)))) {
        cell->failRetrying();
    } else {
        tableView_->reloadRowsAtIndexPaths({rowPath(index)}, UITableViewRowAnimationAutomatic);
    }
}

void ZUNGameForumPostListViewController::finishPostModelUploader(const std::shared_ptr<Row>& row) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto uploader = row->uploader();
    const auto published = uploader ? uploader->finishedModel() : nullptr;
    // One row takes the place of another: the list is not emptied, so this
    // removal does not reload it.
    IndexList removed;
    if (const NSInteger index = indexOfRow(row); index != static_cast<NSInteger>(NSNotFound)) {
        allData_.erase(allData_.begin() + index);
        removed.push_back(index);
    }
    IndexList inserted;
    if (published) {
        NSInteger at = static_cast<NSInteger>(allData_.size());
        for (std::size_t i = 0; i < allData_.size(); ++i) {
            if (!allData_[i]->uploader() && !isTopStyleAtIndex(static_cast<NSInteger>(i))) {
                at = static_cast<NSInteger>(i);
                break;
            }
        }
        inserted = insertRows({published}, {at}, false);
    }
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    if (tableView_) {
        if (removed.size() == 1 && inserted.size() == 1) {
            tableView_->moveRowAtIndexPath(rowPath(removed.front()), rowPath(inserted.front()));
            std::weak_ptr<Row> moved = allData_[static_cast<std::size_t>(inserted.front())];
            dispatch_async(dispatch_get_main_queue(), [weakSelf, moved] {
                auto list = weakSelf.lock();
                auto movedRow = moved.lock();
                if (!list || !movedRow || !list->tableView_) return;
                const NSInteger index = list->indexOfRow(movedRow);
                if (index != static_cast<NSInteger>(NSNotFound))
                    list->tableView_->reloadRowsAtIndexPaths({rowPath(index)}, UITableViewRowAnimationNone);
            });
        } else if (!removed.empty() || !inserted.empty()) {
            tableView_->beginUpdates();
            if (!removed.empty())
                tableView_->deleteRowsAtIndexPaths(rowPaths(removed), UITableViewRowAnimationAutomatic);
            if (!inserted.empty())
                tableView_->insertRowsAtIndexPaths(rowPaths(inserted), UITableViewRowAnimationAutomatic);
            tableView_->endUpdates();
        }
    }
    refreshVisibleTopSeparators();
    updateScreenForStatus();
    if (!published || !published->identifier) return;
    const std::string postId = *published->identifier;
    const std::vector<std::string> tags = published->tags;
    dispatch_async(dispatch_get_main_queue(), [weakSelf, postId, tags] {
        auto list = weakSelf.lock();
        if (!list) return;
        for (const auto& tag : tags) {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNGameForumPostModelTaggedNotificationName, list,
                Json{{ZUNGameForumPostModelNotificationPostIdKey, postId},
                     {ZUNGameForumPostModelNotificationTagKey, tag}});
        }
    });
}

// ---- separators of the pinned block

void ZUNGameForumPostListViewController::setTopSeparatorBelowIndex(NSInteger index, bool visible) {
    if (!tableView_ || !isTopStyleAtIndex(index) || !isTopStyleAtIndex(index + 1)) return;
    if (auto cell = std::dynamic_pointer_cast<ZUNGameForumTopPostTableViewCell>(
            tableView_->cellForRowAtIndexPath(rowPath(index + 1))))
        cell->setTopSeperatorLineVisible(visible);
}

void ZUNGameForumPostListViewController::refreshVisibleTopSeparators() {
    if (!tableView_) return;
    for (const auto& path : tableView_->indexPathsForVisibleRows()) {
        auto cell =
            std::dynamic_pointer_cast<ZUNGameForumTopPostTableViewCell>(tableView_->cellForRowAtIndexPath(path));
        if (!cell) continue;
        const NSInteger row = path.row;
        cell->setSeperatorForFirst(!isTopStyleAtIndex(row - 1), !isTopStyleAtIndex(row + 1));
    }
}

// ---- notifications

void ZUNGameForumPostListViewController::observeNotifications() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNGameForumPostListViewController>();
    using List = ZUNGameForumPostListViewController;
    center->addObserver(me, &List::postDeleted, ZUNGameForumPostModelDeletedNotificationName);
    center->addObserver(me, &List::postLiked, ZUNGameForumPostModelLikedNotificationName);
    center->addObserver(me, &List::postCommented, ZUNGameForumPostModelCommentedNotificationName);
    center->addObserver(me, &List::postAcceptedCommentChanged,
                        ZUNGameForumPostModelAcceptedCommentChangedNotificationName);
    center->addObserver(me, &List::postTagged, ZUNGameForumPostModelTaggedNotificationName);
}

void ZUNGameForumPostListViewController::postDeleted(const NSNotification& notification) {
    const auto postId = stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationPostIdKey);
    if (!postId) return;
    RowList rows;
    for (const auto& row : allData_) {
        const auto post = row->postModel();
        if (post && post->identifier == *postId) rows.push_back(row);
    }
    if (!rows.empty()) removeRows(rows, true);
}

void ZUNGameForumPostListViewController::postLiked(const NSNotification& notification) {
    const auto postId = stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationPostIdKey);
    const auto count = integerValue(notification.userInfo(), ZUNGameForumPostModelNotificationLikeCountKey);
    if (!postId || !count) return;
    const NSInteger index = indexForPostId(*postId);
    if (index == static_cast<NSInteger>(NSNotFound)) return;
    const auto& row = allData_[static_cast<std::size_t>(index)];
    row->postModel()->likeCount = *count;
    reloadRows({row});
}

void ZUNGameForumPostListViewController::postCommented(const NSNotification& notification) {
    const auto postId = stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationPostIdKey);
    const auto count = integerValue(notification.userInfo(), ZUNGameForumPostModelNotificationCommentCountKey);
    if (!postId || !count) return;
    const NSInteger index = indexForPostId(*postId);
    if (index == static_cast<NSInteger>(NSNotFound)) return;
    const auto row = allData_[static_cast<std::size_t>(index)];
    row->postModel()->commentCount = *count;
    setTopSeparatorBelowIndex(index, true);
    reloadRows({row});
}

void ZUNGameForumPostListViewController::postAcceptedCommentChanged(const NSNotification& notification) {
    const auto postId = stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationPostIdKey);
    if (!postId) return;
    const NSInteger index = indexForPostId(*postId);
    if (index == static_cast<NSInteger>(NSNotFound)) return;
    const auto row = allData_[static_cast<std::size_t>(index)];
    row->postModel()->setRewardTypeString(
        stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationRewardTypeKey));
    setTopSeparatorBelowIndex(index, true);
    reloadRows({row});
}

void ZUNGameForumPostListViewController::postTagged(const NSNotification& notification) {
    // What this list announced itself (a post it just published) is no news to it.
    if (notification.object().get() == static_cast<const NSObject*>(this)) return;
    const auto postId = stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationPostIdKey);
    const auto tag = stringValue(notification.userInfo(), ZUNGameForumPostModelNotificationTagKey);
    if (!postId || !tag) return;
    RowList rows;
    DataList posts;
    for (const auto& row : allData_) {
        auto post = row->postModel();
        if (!post || post->identifier != *postId) continue;
        post->addTag(*tag);
        rows.push_back(row);
        posts.push_back(post);
    }
    if (rows.empty()) {
        unknownPost(*postId, *tag);
        return;
    }
    if (*tag == ZUNGameForumPostTagBlock) {
        removeRows(rows, true);
    } else if (*tag == ZUNGameForumPostTagFeatured) {
        reloadRows(rows);
    } else if (*tag == ZUNGameForumPostTagTop && collapseTopPost_) {
        removeRows(rows, true);
        std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
        dispatch_async(dispatch_get_main_queue(), [weakSelf, posts] {
            auto list = weakSelf.lock();
            if (!list) return;
            IndexList indexes;
            const NSInteger from = list->topPostStyleCount();
            for (std::size_t i = 0; i < posts.size(); ++i) indexes.push_back(from + static_cast<NSInteger>(i));
            list->insertData(posts, indexes);
        });
    }
}

// ---- table

NSInteger ZUNGameForumPostListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(allData_.size());
}

std::shared_ptr<UITableViewCell> ZUNGameForumPostListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger index = indexPath.row;
    const auto& row = allData_.at(static_cast<std::size_t>(index));
    if (isTopStyleAtIndex(index)) {
        auto cell = std::dynamic_pointer_cast<ZUNGameForumTopPostTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(kTopPostCellIdentifier, indexPath));
        cell->setData(row->postModel(), !isTopStyleAtIndex(index - 1), !isTopStyleAtIndex(index + 1));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUNGameForumPostTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kPostCellIdentifier, indexPath));
    cell->setData(row->data());
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    const auto user = row->data() ? row->data()->user() : nullptr;
    cell->setTouchAvatarBlock([weakSelf, user] {
        auto list = weakSelf.lock();
        if (list && user && user->userId) gotoUserHomePageWithUid(list, *user->userId);
    });
    cell->setTouchAuthenticationIconBlock([weakSelf, user] {
        if (auto list = weakSelf.lock()) gotoPersonAuthenticationWithUserInfo(list, user);
    });
    if (auto uploader = row->uploader()) {
        std::weak_ptr<Row> weakRow = row;
        std::weak_ptr<ZUNGameForumPostTableViewCell> weakCell = cell;
        cell->setTouchRetryButtonBlock([weakRow] {
            if (auto pending = weakRow.lock())
                if (auto uploader = pending->uploader()) uploader->upload();
        });
        cell->setTouchRemoveButtonBlock([weakSelf, weakRow, weakCell] {
            auto list = weakSelf.lock();
            auto pending = weakRow.lock();
            auto shown = weakCell.lock();
            // Only while the cell still shows that very row.
            if (!list || !pending || !shown || shown->data() != pending->data()) return;
            if (auto uploader = pending->uploader()) uploader->cancel();
            list->removeDataAtIndex(list->indexOfRow(pending));
        });
    } else {
        cell->setTouchRetryButtonBlock(nullptr);
        cell->setTouchRemoveButtonBlock(nullptr);
    }
    return cell;
}

CGFloat ZUNGameForumPostListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const NSInteger index = indexPath.row;
    if (index < 0 || index >= static_cast<NSInteger>(allData_.size())) return 0;
    const auto at = static_cast<std::size_t>(index);
    if (isTopStyleAtIndex(index)) return ZUNGameForumTopPostTableViewCell::heightForLast(!isTopStyleAtIndex(index + 1));
    const auto& row = allData_[at];
    if (row->height <= 0)
        row->height = ZUNGameForumPostTableViewCell::estimatedHeightWithWidth(
            UIScreen::mainScreen()->bounds().size.width, row->data());
    return row->height;
}

bool ZUNGameForumPostListViewController::shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const NSInteger index = indexPath.row;
    return index >= 0 && index < static_cast<NSInteger>(allData_.size()) &&
           allData_[static_cast<std::size_t>(index)]->postRecord() != nullptr;
}

void ZUNGameForumPostListViewController::didHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    setTopSeparatorBelowIndex(indexPath.row, false);
}

void ZUNGameForumPostListViewController::didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    const auto selected = tableView.indexPathsForSelectedRows();
    if (std::find(selected.begin(), selected.end(), indexPath) == selected.end())
        setTopSeparatorBelowIndex(indexPath.row, true);
}

void ZUNGameForumPostListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger index = indexPath.row;
    if (index < 0 || index >= static_cast<NSInteger>(allData_.size())) return;
    const auto post = allData_[static_cast<std::size_t>(index)]->postModel();
    if (!post) return;
    setTopSeparatorBelowIndex(index, false);
    ZUNEntryHandler::handler()->processEntry(post->entry, self<ZUNGameForumPostListViewController>());
}

void ZUNGameForumPostListViewController::didDeselectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    setTopSeparatorBelowIndex(indexPath.row, true);
}

// ---- peek

std::shared_ptr<UIViewController> ZUNGameForumPostListViewController::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context || !tableView_) return nullptr;
    const auto path = tableView_->indexPathForRowAtPoint(location);
    if (!path || path->row < 0 || path->row >= static_cast<NSInteger>(allData_.size())) return nullptr;
    if (isTopStyleAtIndex(path->row)) return nullptr;
    auto cell = std::dynamic_pointer_cast<ZUNGameForumPostTableViewCell>(tableView_->cellForRowAtIndexPath(*path));
    if (!cell) return nullptr;
    const CGPoint inCell = cell->convertPointFrom(location, tableView_);
    const CGRect frame = cell->imageViewFrameAtPoint(inCell);
    if (CGRectIsEmpty(frame)) return nullptr;
    const NSInteger imageIndex = cell->imageViewIndexAtPoint(inCell);
    const auto& row = allData_[static_cast<std::size_t>(path->row)];
    if (!row->data()) return nullptr;
    context->setSourceRect(cell->convertRect(frame, tableView_));
    auto browser = imageUploaderPhotoBrowserViewControllerForImageUploaders(row->data()->imageUploaders(), imageIndex);
    browser->setViewingMode(ZUNPhotoBrowserViewingModeDedicated);
    browser->showPageNumber = true;
    browser->showBlurBackground = true;
    const CGSize preferred = browser->initialPreferredImageSize();
    if (preferred.width != 0 || preferred.height != 0) browser->setPreferredContentSize(preferred);
    return browser;
}

void ZUNGameForumPostListViewController::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(controller))
        browser->presentedWithCrossDissolveTransitionFromViewController(self<UIViewController>());
}

std::pair<ZUNGameForumPostListViewController::PageAnswered, ZUNGameForumPostListViewController::PageFailed>
ZUNGameForumPostListViewController::nextPageHandlers(LoadCompletion completion) {
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    PageAnswered answered = [weakSelf,
                             completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        auto list = weakSelf.lock();
        if (!list) return;
        const auto posts = ZUNGameForumPostListPosts(response);
        if (!posts.empty()) {
            list->start_ += ZUNGameForumPostListSpan;
            list->appendData(posts);
        }
        if (completion) completion(true, !posts.empty());
    };
    PageFailed failed = [weakSelf, completion](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
        if (weakSelf.lock() && completion) completion(false, false);
    };
    return {std::move(answered), std::move(failed)};
}

std::pair<ZUNGameForumPostListViewController::PageAnswered, ZUNGameForumPostListViewController::PageFailed>
ZUNGameForumPostListViewController::firstPageHandlers(LoadCompletion completion) {
    std::weak_ptr<ZUNGameForumPostListViewController> weakSelf = self<ZUNGameForumPostListViewController>();
    PageAnswered answered = [weakSelf,
                             completion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        auto list = weakSelf.lock();
        if (!list) return;
        const auto posts = ZUNGameForumPostListPosts(response);
        if (!posts.empty()) {
            list->setData(posts);
            list->start_ = static_cast<std::int64_t>(posts.size());
        }
        if (response && response->responseObject().is_object()) list->firstPageAnswered(response->responseObject());
        if (completion) completion(true, !posts.empty());
    };
    PageFailed failed = [weakSelf, completion](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
        if (weakSelf.lock() && completion) completion(false, false);
    };
    return {std::move(answered), std::move(failed)};
}

void ZUNGameForumPostListViewController::firstPageAnswered(const Json&) {}
