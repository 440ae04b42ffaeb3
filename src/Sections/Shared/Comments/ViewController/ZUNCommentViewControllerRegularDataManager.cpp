#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerRegularDataManager.h"

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNInputCommentViewController.h"

namespace {

std::string currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info ? info->userId.value_or("") : std::string();
}

// The first page and the store read meet here, on the main thread.
struct RegularSetupState {
    bool loaded = false;
    bool read = false;
    ZUNCommentViewControllerRegularDataManager::Uploaders stored;
};

// The comment models of a section, without its pending rows.
ZUNCommentViewControllerDataManager::Comments commentsInSection(
    const std::shared_ptr<ZUNCommentTableViewController>& table, const std::string& name) {
    ZUNCommentViewControllerDataManager::Comments out;
    if (!table) return out;
    for (const auto& item : table->dataInSection(name).value_or(ZUNCommentTableViewController::Items{})) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) out.push_back(model);
    }
    return out;
}

}  // namespace

ZUNCommentViewControllerRegularDataManager::~ZUNCommentViewControllerRegularDataManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

bool ZUNCommentViewControllerRegularDataManager::takesStoredUploader(const ZUNCommentModelUploader& uploader) const {
    const std::string user = currentUserId();
    return !user.empty() && uploader.userId.value_or("") == user && uploader.targetId == objId && uploader.type == type;
}

void ZUNCommentViewControllerRegularDataManager::setupWithCompletion(Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto input = inputCommentViewController()) input->setObjId(objId.value_or(""), type.value_or(""));
    auto table = tableViewController();
    if (table) table->setCommentTitleView(createTitleViewAsRegularModeWithTitle("相关评论"));
    setupForRegularMode();

    auto state = std::make_shared<RegularSetupState>();
    auto newComments = std::make_shared<Comments>();
    auto hotComments = std::make_shared<Comments>();
    std::weak_ptr<ZUNCommentViewControllerRegularDataManager> weakSelf =
        self<ZUNCommentViewControllerRegularDataManager>();
    auto finishIfBoth = [weakSelf, state, newComments, hotComments, completion] {
        if (!state->loaded || !state->read) return;
        auto manager = weakSelf.lock();
        if (!manager) return;
        manager->setHotCommentModels(*hotComments);
        manager->setCommentModels(*newComments);
        for (const auto& uploader : state->stored) uploader->shouldReportKnownFailure = false;
        manager->insertCommentUploaders(state->stored);
        if (auto table = manager->tableViewController(); table && table->tableView()) table->tableView()->reloadData();
        if (completion) completion();
    };
    loadNewAndHotCommentModels(newComments, hotComments, nullptr, commentBatchCount, std::nullopt, std::nullopt,
                               std::nullopt, [state, finishIfBoth] {
                                   state->loaded = true;
                                   finishIfBoth();
                               });
    const std::string user = currentUserId();
    const std::string target = objId.value_or("");
    const std::string targetType = type.value_or("");
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [state, finishIfBoth, user, target, targetType] {
            auto stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(user, target, targetType);
            dispatch_async(dispatch_get_main_queue(), [state, finishIfBoth, stored = std::move(stored)] {
                state->stored = stored;
                state->read = true;
                finishIfBoth();
            });
        });

    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, ZUNCommentModelUploaderDatabaseNotificationName);
    center->addObserver(self<ZUNCommentViewControllerRegularDataManager>(),
                        &ZUNCommentViewControllerRegularDataManager::commentModelUploaderDatabaseChanged,
                        ZUNCommentModelUploaderDatabaseNotificationName);
}

void ZUNCommentViewControllerRegularDataManager::totalCommentCountDidChanged() {
    totalCommentCountDidChangedAsRegularModeWithFormat("共%@条评论");
}

void ZUNCommentViewControllerRegularDataManager::setupLoadingMore() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableViewController();
    if (!table || !table->tableView()) return;
    currentCommentCursor = commentModels().size();
    auto loading = std::make_shared<bool>(false);
    loadingMore_ = loading;
    std::weak_ptr<ZUNCommentViewControllerRegularDataManager> weakSelf =
        self<ZUNCommentViewControllerRegularDataManager>();
    std::weak_ptr<ZUNUITableView> weakTable = table->tableView();
    zun_addInfiniteScrollingHandler(*table->tableView(), [weakSelf, weakTable, loading] {
        auto manager = weakSelf.lock();
        if (!manager || *loading) return;
        *loading = true;
        auto accumulator = std::make_shared<Comments>();
        manager->loadMoreComment(
            accumulator, manager->commentModels(), manager->commentBatchCount, manager->commentBatchCount, std::nullopt,
            std::nullopt, std::nullopt,
            [weakSelf, weakTable, loading, accumulator] {
                *loading = false;
                auto manager = weakSelf.lock();
                auto tableView = weakTable.lock();
                if (!manager || !tableView) return;
                if (accumulator->empty()) {
                    zun_infiniteScrollingReachEnd(*tableView);
                    return;
                }
                manager->addCommentModels(*accumulator);
                zun_infiniteScrollingSetNormal(*tableView);
            },
            [weakTable, loading](const auto&, const auto&) {
                *loading = false;
                if (auto tableView = weakTable.lock()) zun_infiniteScrollingFailWithText(*tableView, std::nullopt);
            },
            true);
    });
}

void ZUNCommentViewControllerRegularDataManager::willSendComment(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    if (!uploader) return;
    insertCommentUploaders({uploader});
    scrollToCommentModelUploader(uploader);
}

ZUNCommentViewControllerDataManager::Comments ZUNCommentViewControllerRegularDataManager::hotCommentModels() const {
    return commentsInSection(tableViewController(), kHotSectionName);
}

void ZUNCommentViewControllerRegularDataManager::setHotCommentModels(const Comments& models) {
    if (auto table = tableViewController())
        table->setData(ZUNCommentTableViewController::Items(models.begin(), models.end()), kHotSectionName);
}

ZUNCommentViewControllerDataManager::Comments ZUNCommentViewControllerRegularDataManager::commentModels() const {
    return commentsInSection(tableViewController(), kNewSectionName);
}

void ZUNCommentViewControllerRegularDataManager::setCommentModels(const Comments& models) {
    auto table = tableViewController();
    if (!table) return;
    ZUNCommentTableViewController::Items items;
    for (const auto& item : table->dataInSection(kNewSectionName).value_or(ZUNCommentTableViewController::Items{})) {
        if (std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) items.push_back(item);
    }
    items.insert(items.end(), models.begin(), models.end());
    table->setData(items, kNewSectionName);
}

void ZUNCommentViewControllerRegularDataManager::addCommentModels(const Comments& models) {
    if (auto table = tableViewController())
        table->addData(ZUNCommentTableViewController::Items(models.begin(), models.end()), kNewSectionName);
}

void ZUNCommentViewControllerRegularDataManager::insertCommentUploaders(const Uploaders& uploaders) {
    if (uploaders.empty()) return;
    if (auto table = tableViewController()) table->commitCommentModelUploaders(uploaders, kNewSectionName, true);
}

void ZUNCommentViewControllerRegularDataManager::scrollToCommentModelUploader(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    if (auto table = tableViewController()) table->scrollToData(uploader, kNewSectionName);
}

void ZUNCommentViewControllerRegularDataManager::commentModelUploaderDatabaseChanged(
    const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto* change = dynamic_cast<const ZUNCommentModelUploaderDatabaseNotification*>(&notification);
    if (!change) return;
    Uploaders taken;
    for (const auto& uploader : change->savedModels) {
        if (!uploader || !takesStoredUploader(*uploader)) continue;
        uploader->shouldReportKnownFailure = true;
        taken.push_back(uploader);
    }
    insertCommentUploaders(taken);
}
