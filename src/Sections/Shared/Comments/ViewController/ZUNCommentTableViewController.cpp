#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"

#include <algorithm>
#include <typeinfo>

#include "General/Account/ZUNReportTableViewController.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCellPreloader.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

ZUNCommentListStyleSheet* tableSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

CGFloat tableScreenWidth() {
    return PlatformDevice::screenBounds().size.width;
}

// The comment model of a row of posted comments (its exact class: no search
// of the class hierarchy), else null.
const ZUNCommentModel* postedCommentOfRow(const ZUNCommentTableViewRowData* row) {
    if (!row || typeid(*row) != typeid(ZUNCommentModelTableViewData)) return nullptr;
    return static_cast<const ZUNCommentModelTableViewData*>(row)->commentModel.get();
}

std::vector<NSIndexPath> rowIndexPaths(const std::set<NSInteger>& rows, NSInteger section) {
    std::vector<NSIndexPath> paths;
    for (NSInteger row : rows) paths.push_back(NSIndexPath{section, row});
    return paths;
}

}  // namespace

ZUNCommentTableViewController::ZUNCommentTableViewController() : list_(std::make_shared<ZUNCommentListManager>()) {}

ZUNCommentTableViewController::~ZUNCommentTableViewController() {
    // Pending uploads go on without the screen: one still failing is kept in
    // the uploads store for a later resend instead of being reported.
    for (const auto& uploader : list_->pendingUploaders()) {
        uploader->failure = nullptr;
        uploader->shouldReportKnownFailure = false;
        uploader->saveToDatabaseWhenFailure = true;
        uploader->upload();
    }
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    ZUNCommentTableViewCellPreloader::preloader()->close();
}

void ZUNCommentTableViewController::setDataManager(std::shared_ptr<ZUNCommentViewControllerDataManager> manager) {
    ZUN_ASSERT_MAIN_THREAD();
    dataManager_ = std::move(manager);
    if (dataManager_) {
        dataManager_->setTableViewController(self<ZUNCommentTableViewController>());
        dataManager_->prepare();
    }
}

// MARK: View life cycle

void ZUNCommentTableViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto me = self<ZUNCommentTableViewController>();
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(me));
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(tableView_);
    imageGrids_.attach(me, tableView_);
    ZUNCommentTableViewCellPreloader::preloader()->want(8);
    view()->setBackgroundColor(tableSheet()->colorOfBackground());
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = me;
    decoration_.attach(tableView_, list_, [weakSelf] {
        auto controller = weakSelf.lock();
        if (controller && controller->touchEmptyIndicatorBlock) controller->touchEmptyIndicatorBlock();
    });
    tableView_->setSeparatorStyle(1);  // single line
    tableView_->setSeparatorColor(tableSheet()->colorOfSeperatorOnLightBackground());
    decoration_.suppressUpdatingEmptyIndicator = true;
    updateDecoration();
}

// MARK: Image grids

void ZUNCommentTableViewController::didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    imageGrids_.cellLeft(cell);
}

void ZUNCommentTableViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    tableView_->setFrame(view()->bounds());
    tableView_->layoutIfNeeded();
}

void ZUNCommentTableViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    UIMenuController::sharedMenuController()->setMenuVisible(false, true);
}

void ZUNCommentTableViewController::didReceiveMemoryWarning() {
    ZUNUIViewController::didReceiveMemoryWarning();
    clearLayout();
}

void ZUNCommentTableViewController::clearLayout() {
    for (auto& section : list_->sections()) {
        for (const auto& row : section->commentModelOrUploaders) row->clearCache();
    }
}

// MARK: Sections

NSInteger ZUNCommentTableViewController::addSectionWithName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto existing = sectionWithName(name)) return *existing;
    const NSInteger added = list_->addSectionWithName(name);
    if (tableView_) tableView_->reloadData();
    return added;
}

void ZUNCommentTableViewController::setFirstCellIndicatorView(std::shared_ptr<UIView> view, const std::string& name) {
    auto* data = list_->section(name);
    if (!data) return;
    if (data->firstCellIndicatorView) data->firstCellIndicatorView->removeFromSuperview();
    data->firstCellIndicatorView = std::move(view);
    updateSectionHeaders();
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::insertData(
    const Items& items, const IndexSet& indexes, const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto inserted = list_->insertData(items, indexes, name);
    if (!inserted) return std::nullopt;
    if (!inserted->empty() && tableView_) {
        tableView_->insertRowsAtIndexPaths(rowIndexPaths(*inserted, *sectionWithName(name)),
                                           UITableViewRowAnimationFade);
        updateDecoration();
    }
    return inserted;
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::addData(const Items& items,
                                                                                              const std::string& name) {
    auto* data = list_->section(name);
    if (!data) return std::nullopt;
    IndexSet indexes;
    const auto start = static_cast<NSInteger>(data->commentModelOrUploaders.size());
    for (NSInteger i = 0; i < static_cast<NSInteger>(items.size()); ++i) indexes.insert(start + i);
    return insertData(items, indexes, name);
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::removeData(
    const Items& items, const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!list_->section(name)) return std::nullopt;
    for (const auto& item : items) {
        if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            uploader->success = nullptr;
            uploader->failure = nullptr;
        }
    }
    auto removed = list_->removeData(items, name);
    if (!removed->empty() && tableView_) {
        tableView_->deleteRowsAtIndexPaths(rowIndexPaths(*removed, *sectionWithName(name)),
                                           UITableViewRowAnimationFade);
        updateDecoration();
    }
    return removed;
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::setData(const Items& items,
                                                                                              const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!list_->clearSection(name)) return std::nullopt;
    Items comments;
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> uploaders;
    for (const auto& item : items) {
        if (std::dynamic_pointer_cast<ZUNCommentModel>(item)) comments.push_back(item);
        if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) uploaders.push_back(uploader);
    }
    IndexSet indexes;
    for (NSInteger i = 0; i < static_cast<NSInteger>(comments.size()); ++i) indexes.insert(i);
    auto inserted = list_->insertData(comments, indexes, name);
    if (tableView_) tableView_->reloadData();
    if (!uploaders.empty()) commitCommentModelUploaders(uploaders, name, false);
    if (tableView_) tableView_->reloadData();
    updateDecoration();
    return inserted;
}

void ZUNCommentTableViewController::commitCommentModelUploaders(
    const std::vector<std::shared_ptr<ZUNCommentModelUploader>>& uploaders, const std::string& name, bool upload) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!list_->section(name)) return;
    Items items(uploaders.begin(), uploaders.end());
    IndexSet indexes;
    for (NSInteger i = 0; i < static_cast<NSInteger>(items.size()); ++i) indexes.insert(i);
    auto before = *dataInSection(name);
    auto inserted = insertData(items, indexes, name);
    if (!inserted) return;
    for (const auto& uploader : uploaders) {
        const bool wasThere = std::any_of(before.begin(), before.end(), [&](const auto& other) {
            return ZUNCommentListManager::sameItem(uploader, other);
        });
        if (wasThere) continue;
        setupUploader(uploader, name);
        if (upload) uploader->upload();
    }
}

void ZUNCommentTableViewController::scrollToData(const std::shared_ptr<NSObject>& item, const std::string& name) {
    if (auto path = indexPathForData(item, name); path && tableView_) {
        tableView_->scrollToRowAtIndexPath(*path, UITableViewScrollPositionNone, false);
    }
}

// MARK: Layouts, heights and cells

ZUNUserTextLayout ZUNCommentTableViewController::textLayoutForIndexPath(NSIndexPath indexPath, bool parent,
                                                                        bool expanded) {
    auto* found = list_->rowAtIndexPath(indexPath);
    if (!found) return nullptr;
    auto& row = *found;
    const auto& item = row.item();
    if (!item) return nullptr;
    auto& slot = row.heightCache[2 * parent + expanded];
    if (!slot) {
        const CGFloat width = tableScreenWidth();
        if (expanded) {
            slot = ZUNCommentTableViewCell::layoutForData(item, parent, width);
        } else {
            auto full = textLayoutForIndexPath(indexPath, parent, true);
            slot = ZUNCommentTableViewCell::collapsedLayoutForData(item, parent, width, full);
        }
    }
    return slot;
}

NSInteger ZUNCommentTableViewController::numberOfSectionsInTableView(UITableView&) {
    return static_cast<NSInteger>(list_->sections().size());
}

NSInteger ZUNCommentTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return static_cast<NSInteger>(list_->sections().at(static_cast<size_t>(section))->commentModelOrUploaders.size());
}

CGFloat ZUNCommentTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto& rows = list_->sections().at(static_cast<size_t>(indexPath.section))->commentModelOrUploaders;
    auto& row = *rows.at(static_cast<size_t>(indexPath.row));
    const auto& item = row.item();
    CGFloat estimate = 0;
    if (item) {
        // A posted comment is read in place (found by its row's exact class:
        // no search of the class hierarchy, no count of owners taken).
        const ZUNCommentModel* model = postedCommentOfRow(&row);
        if (!model) model = dynamic_cast<const ZUNCommentModel*>(item.get());
        const auto* uploader = model ? nullptr : dynamic_cast<const ZUNCommentModelUploader*>(item.get());
        bool hasImage = false, hasParentImage = false;
        if (model) {
            hasImage = !model->images().empty();
            hasParentImage = model->parent && !model->parent->images().empty();
        } else if (uploader) {
            hasImage = !uploader->images.empty();
            hasParentImage = uploader->parent && !uploader->parent->images().empty();
        }
        // The texts are measured without making layouts (a fresh list
        // measures every row ahead and shows a screenful), once per row until
        // its data changes; the layouts shown later are as tall.
        const CGFloat width = tableScreenWidth();
        auto& comment = row.measuredSizes[0];
        if (!comment) {
            comment = model ? ZUNCommentTableViewCell::textSizesForText(model->contentView(), false, width)
                            : ZUNCommentTableViewCell::textSizesForData(item, false, width);
        }
        auto& parent = row.measuredSizes[1];
        if (!parent) {
            parent = model ? ZUNCommentTableViewCell::textSizesForText(
                                 model->parent ? model->parent->contentView() : std::string_view(), true, width)
                           : ZUNCommentTableViewCell::textSizesForData(item, true, width);
        }
        estimate = ZUNCommentTableViewCell::estimateHeightForCommentTextHeights(
            (row.expanded ? comment->full : comment->collapsed).height, comment->hasText,
            (row.parentExpanded ? parent->full : parent->collapsed).height, parent->hasText, hasImage, hasParentImage);
    }
    return dataManager_ ? dataManager_->adjustedEstimatedCellHeight(estimate, item) : estimate;
}

std::shared_ptr<UITableViewCell> ZUNCommentTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                      NSIndexPath indexPath) {
    auto item = modelAtIndexPath(indexPath);
    std::shared_ptr<UITableViewCell> dequeued;
    if (dataManager_) {
        auto identifier = dataManager_->customCellReuseIdentifierForData(item);
        if (identifier && !identifier->empty()) dequeued = tableView.dequeueReusableCellWithIdentifier(*identifier);
    }
    if (!dequeued) dequeued = tableView.dequeueReusableCellWithIdentifier(ZUNCommentTableViewCellReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(dequeued);
    if (!cell) cell = ZUNCommentTableViewCellPreloader::preloader()->fetch();
    if (!cell) {
        cell = ZUNCommentTableViewCell::initWithStyle(UITableViewCellStyleDefault,
                                                      std::string(ZUNCommentTableViewCellReuseIdentifier));
    }
    CGRect bounds = cell->bounds();
    bounds.size.width = tableScreenWidth();
    cell->setBounds(bounds);

    auto& row = *list_->sections()
                     .at(static_cast<size_t>(indexPath.section))
                     ->commentModelOrUploaders.at(static_cast<size_t>(indexPath.row));
    if (item) {
        cell->setCommentModel(nullptr);
        cell->setCommentModelUploader(nullptr);
        if (dataManager_) dataManager_->setupUIForCell(*cell, item);
        cell->commentLabelView()->setCollapsedLayout(textLayoutForIndexPath(indexPath, false, false));
        cell->commentLabelView()->setLayout(textLayoutForIndexPath(indexPath, false, true));
        cell->parentCommentLabelView()->setCollapsedLayout(textLayoutForIndexPath(indexPath, true, false));
        cell->parentCommentLabelView()->setLayout(textLayoutForIndexPath(indexPath, true, true));
        cell->setExpanded(row.expanded);
        cell->setParentExpanded(row.parentExpanded);
        setupExpandedChange(*cell);
        setupActions(*cell, item);
        imageGrids_.setupCell(cell, row, item);
    }
    cell->setNeedsDisplay();
    cell->setClipsToBounds(false);
    updateFirstLastFlagForCell(*cell, indexPath);
    return cell;
}

void ZUNCommentTableViewController::setupExpandedChange(ZUNCommentTableViewCell& cell) {
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    std::weak_ptr<ZUNCommentTableViewCell> weakCell = cell.self<ZUNCommentTableViewCell>();
    cell.setExpandedChangeBlock(bindWeak(weakSelf, &ZUNCommentTableViewController::expandedChanged, weakCell));
}

void ZUNCommentTableViewController::expandedChanged(std::weak_ptr<ZUNCommentTableViewCell> weakCell) {
    auto cell = weakCell.lock();
    if (!cell || !tableView_) return;
    auto path = tableView_->indexPathForCell(*cell);
    if (!path) return;
    auto& row = *list_->sections()
                     .at(static_cast<size_t>(path->section))
                     ->commentModelOrUploaders.at(static_cast<size_t>(path->row));
    row.expanded = cell->expanded();
    row.parentExpanded = cell->parentExpanded();
    const bool pending = dynamic_cast<ZUNCommentModelUploaderTableViewData*>(&row) != nullptr;
    if (!pending) updateSectionHeaders();
    tableView_->reloadRowsAtIndexPaths({*path}, UITableViewRowAnimationNone);
    tableView_->scrollToRowAtIndexPath(*path, UITableViewScrollPositionNone, true);
    if (pending) {
        updateSectionHeaders();
        return;
    }
    dispatch_async(dispatch_get_main_queue(), bindWeak(weakCell, &ZUNCommentTableViewCell::setNeedsDisplay));
}

void ZUNCommentTableViewController::scrollViewDidScroll(UIScrollView&) {
    // Asked at every step of a scroll: a hidden menu has nothing to hide.
    const auto& menu = UIMenuController::sharedMenuController();
    if (menu->isMenuVisible()) menu->setMenuVisible(false, true);
}

// MARK: Likes

void ZUNCommentTableViewController::likeCommentInCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = cell->commentModel();
    if (!model) return;
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    std::weak_ptr<ZUNCommentTableViewCell> weakCell = cell;
    auto action = [weakSelf, weakCell, model] {
        auto controller = weakSelf.lock();
        if (!controller) return;
        if (!controller->toggleLikeForModel(model, false, weakCell.lock())) return;
        if (controller->commentLikedChangedBlock) controller->commentLikedChangedBlock(model);
    };
    auto login = ZUNLoginManager::manager();
    if (login->hasLogin()) {
        action();
        return;
    }
    login->presentLoginPopUpViewControllerFromViewController(
        self<ZUNCommentTableViewController>(), [action](const auto&, const auto&) { action(); },
        bindWeak(weakSelf, &ZUNCommentTableViewController::toggleLikeForModel, model, true, nullptr));
}

bool ZUNCommentTableViewController::toggleLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool force,
                                                       const std::shared_ptr<ZUNCommentTableViewCell>& tappedCell) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!model || !tableView_) return false;
    const auto paths = indexPathsEqualToModel(model);
    auto visibleCell = [this](NSIndexPath path) {
        return std::dynamic_pointer_cast<ZUNCommentTableViewCell>(tableView_->cellForRowAtIndexPath(path));
    };
    if (force) {
        for (const auto& path : paths) {
            if (auto cell = visibleCell(path)) {
                cell->setLiked(false);
            } else {
                list_->commentAtIndexPath(path)->haveLiked = false;
            }
        }
        return true;
    }
    // One row sends the request: the tapped one while it still shows this
    // comment (a login in between may have reused it), else the first row
    // on screen that shows it. With none on screen nothing is sent, so
    // nothing changes either.
    auto shows = [&model](const std::shared_ptr<ZUNCommentTableViewCell>& cell) {
        return cell && cell->commentModel() && *cell->commentModel() == *model;
    };
    auto sender = shows(tappedCell) ? tappedCell : nullptr;
    for (size_t i = 0; !sender && i < paths.size(); ++i) {
        if (auto cell = visibleCell(paths[i]); shows(cell)) sender = cell;
    }
    if (!sender) return false;
    auto source = sender->commentModel();
    const bool likedBefore = source->haveLiked;
    const std::int64_t countBefore = source->likeCount();
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    const bool liked = sender->toggleLiked(
        tableView_, [weakSelf, model, likedBefore, countBefore](bool, bool success, const auto& response) {
            if (success) return;
            auto controller = weakSelf.lock();
            if (!controller) return;
            const bool limit = response && response->status() == std::string(kZUNLikeDeviceLimitReachedStatus);
            controller->revertLikeForModel(model, likedBefore, countBefore, limit);
        });
    if (liked == likedBefore) return false;  // offline: the button reset itself, nothing was sent
    const std::int64_t count = source->likeCount();
    // Every row takes the sender's state and count: a comment object shown
    // in two rows, or two copies of one comment, is counted once.
    list_->setLikeForModel(model, liked, count);
    for (const auto& path : paths) {
        auto cell = visibleCell(path);
        if (cell && cell != sender) {
            cell->likeButton()->setLiked(liked);
            cell->likeButton()->setCount(static_cast<std::uint64_t>(count));
        }
    }
    return true;
}

void ZUNCommentTableViewController::revertLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool liked,
                                                       std::int64_t count, bool disableLike) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto paths = list_->setLikeForModel(model, liked, count, disableLike);
    if (tableView_ && !paths.empty()) tableView_->reloadRowsAtIndexPaths(paths, UITableViewRowAnimationNone);
}

// MARK: Row actions

std::optional<NSInteger> ZUNCommentTableViewController::sectionOfCell(
    const std::shared_ptr<ZUNCommentTableViewCell>& cell) const {
    if (!cell || !tableView_) return std::nullopt;
    auto path = tableView_->indexPathForCell(*cell);
    if (!path) return std::nullopt;
    return path->section;
}

void ZUNCommentTableViewController::setupActions(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item) {
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    std::weak_ptr<ZUNCommentTableViewCell> weakCell = cell.self<ZUNCommentTableViewCell>();
    auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item);
    auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item);
    if (!model && !uploader) return;
    // The row's own comment (true) or the comment it quotes (false); a
    // pending upload acts on its quote only. The items are held weakly: a
    // reused cell gets new blocks.
    std::weak_ptr<ZUNCommentModel> weakModel = model;
    std::weak_ptr<ZUNCommentModelUploader> weakUploader = uploader;
    auto target = [weakModel, weakUploader](bool own) -> std::shared_ptr<ZUNCommentModel> {
        if (auto comment = weakModel.lock()) return own ? comment : comment->parent;
        if (auto pending = weakUploader.lock(); pending && !own) return pending->parent;
        return nullptr;
    };
    auto quoting = [weakModel, weakUploader]() -> std::shared_ptr<NSObject> {
        if (auto comment = weakModel.lock()) return comment;
        return weakUploader.lock();
    };
    cell.setReplyBlock([weakSelf, weakCell, target, quoting](bool own) {
        auto controller = weakSelf.lock();
        auto comment = target(own);
        if (!controller || !comment || !controller->replyComment) return;
        auto section = controller->sectionOfCell(weakCell.lock());
        if (!section) return;
        controller->replyComment(comment, own ? nullptr : quoting(), *section);
    });
    cell.setDeleteBlock([weakSelf, target](bool own) {
        auto controller = weakSelf.lock();
        auto comment = target(own);
        if (controller && comment && controller->deleteCommentBlock) controller->deleteCommentBlock(comment);
    });
    cell.setReportBlock([weakSelf, target](bool own) {
        auto controller = weakSelf.lock();
        auto comment = target(own);
        if (controller && comment) controller->reportComment(comment);
    });
    if (model) {
        cell.setTouchLikeButtonBlock([weakSelf, weakCell] {
            auto controller = weakSelf.lock();
            auto tapped = weakCell.lock();
            if (controller && tapped) controller->likeCommentInCell(tapped);
        });
        cell.setTouchHeaderControlBlock([weakSelf, weakModel] {
            auto controller = weakSelf.lock();
            auto comment = weakModel.lock();
            if (controller && comment && comment->user && comment->user->userId) {
                gotoUserHomePageWithUid(controller, *comment->user->userId);
            }
        });
        cell.setTouchAuthenticationIconBlock([weakSelf, weakModel] {
            auto controller = weakSelf.lock();
            auto comment = weakModel.lock();
            if (controller && comment) gotoPersonAuthenticationWithUserInfo(controller, comment->user);
        });
    } else {
        cell.setTouchLikeButtonBlock(nullptr);
        cell.setTouchHeaderControlBlock([weakSelf, weakUploader] {
            auto controller = weakSelf.lock();
            auto pending = weakUploader.lock();
            if (controller && pending && pending->userId) gotoUserHomePageWithUid(controller, *pending->userId);
        });
        cell.setTouchAuthenticationIconBlock([weakSelf] {
            if (auto controller = weakSelf.lock()) {
                gotoPersonAuthenticationWithUserInfo(controller, ZUNUserInfoManager::manager()->userInfo());
            }
        });
        cell.setTouchRetryButtonBlock(bindWeak(weakUploader, &ZUNCommentModelUploader::upload));
        cell.setTouchRemoveButtonBlock([weakSelf, weakCell] {
            auto controller = weakSelf.lock();
            auto tapped = weakCell.lock();
            if (controller && tapped) controller->removeUploaderInCell(tapped);
        });
    }
}

void ZUNCommentTableViewController::removeUploaderInCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell) {
    ZUN_ASSERT_MAIN_THREAD();
    auto section = sectionOfCell(cell);
    auto uploader = cell->commentModelUploader();
    if (!section || !uploader) return;
    removeData({uploader}, nameWithSection(*section));
    uploader->cancel();
}

void ZUNCommentTableViewController::deleteComment(const std::string& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto [deleted, reloaded] = list_->deleteComment(identifier);
    if (tableView_ && (!deleted.empty() || !reloaded.empty())) {
        tableView_->beginUpdates();
        if (!deleted.empty()) tableView_->deleteRowsAtIndexPaths(deleted, UITableViewRowAnimationFade);
        if (!reloaded.empty()) tableView_->reloadRowsAtIndexPaths(reloaded, UITableViewRowAnimationFade);
        tableView_->endUpdates();
    }
    updateDecoration();
}

void ZUNCommentTableViewController::reportComment(const std::shared_ptr<ZUNCommentModel>& comment) {
    ZUN_ASSERT_MAIN_THREAD();
    auto valid = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    if (!comment || !comment->user || !valid(comment->user->userId) || !valid(comment->identifier)) return;
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    const std::string authorId = *comment->user->userId;
    const std::string commentId = *comment->identifier;
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weakSelf, authorId, commentId] {
            auto controller = weakSelf.lock();
            if (!controller) return;
            auto me = ZUNUserInfoManager::manager()->userInfo();
            if (!me || !me->userId || me->userId->empty() || *me->userId == authorId) return;
            auto report = ZUNReportTableViewController::initWithReportReason();
            report->reportType = "comment";
            report->reportId = commentId;
            controller->presentViewController(ZUNUINavigationController::initWithRootViewController(report), true,
                                              nullptr);
        },
        self<ZUNCommentTableViewController>());
}

CGRect ZUNCommentTableViewController::rectForCommentModel(const std::shared_ptr<ZUNCommentModel>& comment,
                                                          const std::shared_ptr<NSObject>& quoting,
                                                          NSInteger sectionIndex) const {
    const auto& sections = list_->sections();
    if (!comment || !tableView_ || sectionIndex < 0 || sectionIndex >= static_cast<NSInteger>(sections.size())) {
        return CGRectZero;
    }
    const auto& data = *sections[static_cast<size_t>(sectionIndex)];
    auto rowOf = [&](const std::shared_ptr<NSObject>& item) { return list_->rowOfData(item, sectionIndex); };
    if (quoting) {
        auto row = rowOf(quoting);
        if (!row) return CGRectZero;
        const NSIndexPath path{sectionIndex, *row};
        if (auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(tableView_->cellForRowAtIndexPath(path))) {
            return cell->convertRect(cell->rectForParent(), tableView_);
        }
        return tableView_->rectForRowAtIndexPath(path);
    }
    auto row = rowOf(comment);
    if (!row) return CGRectZero;
    CGRect rect = tableView_->rectForRowAtIndexPath(NSIndexPath{sectionIndex, *row});
    const auto& indicator = data.firstCellIndicatorView;
    if (*row == 0 && indicator && indicator->superview() == tableView_) {
        rect = CGRectUnion(rect, indicator->convertRect(indicator->bounds(), tableView_));
    }
    return rect;
}

// MARK: Pending uploads

void ZUNCommentTableViewController::setupUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader,
                                                  const std::string& name) {
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    std::weak_ptr<ZUNCommentModelUploader> weakUploader = uploader;
    uploader->loadingStartBlock = nullptr;
    uploader->loadingEndBlock = nullptr;
    uploader->success = [weakSelf, weakUploader,
                         name](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        auto controller = weakSelf.lock();
        auto done = weakUploader.lock();
        if (!controller || !done || !done->finishedCommentModel()) return;
        auto path = controller->indexPathForData(done, name);
        std::optional<std::int64_t> total;
        if (response) {
            const Json count = response->objectForKey("comment_count");
            if (count.is_number()) total = JsonNumber::integerValue(count);
        }
        auto finish = [weakSelf, weakUploader, name, total] {
            auto table = weakSelf.lock();
            auto finished = weakUploader.lock();
            if (!table || !finished) return;
            auto comment = finished->finishedCommentModel();
            if (auto manager = table->dataManager()) manager->didSendComment(finished);
            table->finishCommentModelUploader(finished, comment, name);
            if (total && *total >= 0) {
                if (auto manager = table->dataManager()) {
                    manager->setTotalCommentCount(static_cast<std::uint64_t>(*total));
                }
            }
            if (table->commentModelUploadedBlock) table->commentModelUploadedBlock(comment);
        };
        auto cell = path && controller->tableView_ ? std::dynamic_pointer_cast<ZUNCommentTableViewCell>(
                                                         controller->tableView_->cellForRowAtIndexPath(*path))
                                                   : nullptr;
        if (cell) {
            cell->successRetrying(finish);
        } else {
            finish();
        }
    };
    uploader->failure = [weakSelf, weakUploader, name](const auto&) {
        auto controller = weakSelf.lock();
        auto failed = weakUploader.lock();
        if (!controller || !failed) return;
        if (auto path = controller->indexPathForData(failed, name); path && controller->tableView_) {
            if (auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(
                    controller->tableView_->cellForRowAtIndexPath(*path))) {
                cell->failRetrying();
            }
        }
        failed->shouldReportKnownFailure = true;
    };
}

void ZUNCommentTableViewController::finishCommentModelUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader,
                                                               const std::shared_ptr<ZUNCommentModel>& comment,
                                                               const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto path = indexPathForData(uploader, name);
    auto replaced = list_->replaceUploader(uploader, comment, name);
    if (!path || !replaced) return;
    const auto& [removed, inserted] = *replaced;
    if (tableView_) {
        const NSInteger index = path->section;
        if (removed.size() == 1 && inserted.size() == 1) {
            tableView_->moveRowAtIndexPath(NSIndexPath{index, *removed.begin()}, NSIndexPath{index, *inserted.begin()});
        } else {
            tableView_->beginUpdates();
            tableView_->deleteRowsAtIndexPaths(rowIndexPaths(removed, index), UITableViewRowAnimationNone);
            tableView_->insertRowsAtIndexPaths(rowIndexPaths(inserted, index), UITableViewRowAnimationNone);
            tableView_->endUpdates();
        }
    }
    updateDecoration();
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf, comment, name] {
        auto controller = weakSelf.lock();
        if (!controller || !controller->tableView_) return;
        if (auto shown = controller->indexPathForData(comment, name)) {
            controller->tableView_->reloadRowsAtIndexPaths({*shown}, UITableViewRowAnimationNone);
        }
    });
}
