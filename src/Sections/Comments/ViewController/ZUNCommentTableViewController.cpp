#include "Sections/Comments/ViewController/ZUNCommentTableViewController.h"

#include <algorithm>
#include <cmath>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Sections/Comments/Model/ZUNCommentModel.h"
#include "Sections/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Comments/View/ZUNCommentTableViewCellPreloader.h"
#include "Sections/Comments/ViewController/ZUNCommentViewControllerDataManager.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

const std::shared_ptr<ZUNCommentListStyleSheet>& tableSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

CGFloat tableScreenWidth() {
    return PlatformDevice::screenBounds().size.width;
}

// round(W × n / 720), halves away from zero.
CGFloat tableScaled(CGFloat n) {
    return std::round(tableScreenWidth() * n / 720);
}

// Items match by their own equality: comments by identifier, uploaders by
// their stored row id.
bool sameCommentItem(const std::shared_ptr<NSObject>& a, const std::shared_ptr<NSObject>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    auto commentA = std::dynamic_pointer_cast<ZUNCommentModel>(a);
    auto commentB = std::dynamic_pointer_cast<ZUNCommentModel>(b);
    if (commentA && commentB) return *commentA == *commentB;
    auto uploaderA = std::dynamic_pointer_cast<ZUNCommentModelUploader>(a);
    auto uploaderB = std::dynamic_pointer_cast<ZUNCommentModelUploader>(b);
    return uploaderA && uploaderB && uploaderA->isEqualToCommentModelUploader(*uploaderB);
}

std::shared_ptr<ZUNCommentTableViewRowData> wrapCommentItem(const std::shared_ptr<NSObject>& item) {
    if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
        return std::make_shared<ZUNCommentModelTableViewData>(model);
    }
    if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
        return std::make_shared<ZUNCommentModelUploaderTableViewData>(uploader);
    }
    return std::make_shared<ZUNCommentTableViewRowData>();
}

void detachUploaderCallbacks(const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    uploader->success = nullptr;
    uploader->failure = nullptr;
}

std::vector<NSIndexPath> rowIndexPaths(const std::set<NSInteger>& rows, NSInteger section) {
    std::vector<NSIndexPath> paths;
    for (NSInteger row : rows) paths.push_back(NSIndexPath{section, row});
    return paths;
}

}  // namespace

ZUNCommentModelTableViewData::ZUNCommentModelTableViewData(std::shared_ptr<ZUNCommentModel> model)
    : commentModel(std::move(model)) {}
std::shared_ptr<NSObject> ZUNCommentModelTableViewData::item() const {
    return commentModel;
}

ZUNCommentModelUploaderTableViewData::ZUNCommentModelUploaderTableViewData(
    std::shared_ptr<ZUNCommentModelUploader> uploader)
    : commentModelUploader(std::move(uploader)) {}
std::shared_ptr<NSObject> ZUNCommentModelUploaderTableViewData::item() const {
    return commentModelUploader;
}

ZUNCommentTableViewSectionData::~ZUNCommentTableViewSectionData() {
    if (firstCellIndicatorView) firstCellIndicatorView->removeFromSuperview();
}

ZUNCommentTableViewController::ZUNCommentTableViewController() = default;

ZUNCommentTableViewController::~ZUNCommentTableViewController() {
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
    ZUNCommentTableViewCellPreloader::preloader()->want(8);
    view()->setBackgroundColor(tableSheet()->colorOfBackground());
    tableViewHeaderView_ = std::make_shared<UIView>(CGRectZero);
    createEmptyIndicatorControl();
    tableView_->setSeparatorStyle(1);  // single line
    tableView_->setSeparatorColor(tableSheet()->colorOfSeperatorOnLightBackground());
    suppressUpdatingEmptyIndicator_ = true;
    updateDecoration();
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
    for (auto& section : allData_) {
        for (auto& row : section->commentModelOrUploaders) row->clearCache();
    }
}

// MARK: Sections

ZUNCommentTableViewSectionData* ZUNCommentTableViewController::section(const std::string& name) const {
    for (auto& section : allData_) {
        if (section->name == name) return section.get();
    }
    return nullptr;
}

NSInteger ZUNCommentTableViewController::addSectionWithName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto existing = sectionWithName(name)) return *existing;
    allData_.push_back(std::make_unique<ZUNCommentTableViewSectionData>(name));
    if (tableView_) tableView_->reloadData();
    return static_cast<NSInteger>(allData_.size()) - 1;
}

std::optional<NSInteger> ZUNCommentTableViewController::sectionWithName(const std::string& name) const {
    for (size_t i = 0; i < allData_.size(); ++i) {
        if (allData_[i]->name == name) return static_cast<NSInteger>(i);
    }
    return std::nullopt;
}

std::string ZUNCommentTableViewController::nameWithSection(NSInteger index) const {
    return allData_.at(static_cast<size_t>(index))->name;
}

void ZUNCommentTableViewController::setFirstCellIndicatorView(std::shared_ptr<UIView> view, const std::string& name) {
    auto* data = section(name);
    if (!data) return;
    if (data->firstCellIndicatorView) data->firstCellIndicatorView->removeFromSuperview();
    data->firstCellIndicatorView = std::move(view);
    updateSectionHeaders();
}

std::optional<ZUNCommentTableViewController::Items> ZUNCommentTableViewController::dataInSection(
    const std::string& name) const {
    auto* data = section(name);
    if (!data) return std::nullopt;
    Items items;
    for (auto& row : data->commentModelOrUploaders) items.push_back(row->item());
    return items;
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::insertTableData(
    const Items& items, const IndexSet& indexes, const std::string& name) {
    auto* data = section(name);
    if (!data) return std::nullopt;
    const auto before = *dataInSection(name);
    IndexSet recorded;
    std::vector<std::pair<NSInteger, std::shared_ptr<NSObject>>> kept;
    auto index = indexes.begin();
    NSInteger skipped = 0;
    for (const auto& item : items) {
        if (index == indexes.end()) break;
        const bool present =
            std::any_of(before.begin(), before.end(), [&](const auto& other) { return sameCommentItem(item, other); });
        if (present) {
            ++skipped;
        } else {
            kept.emplace_back(*index - skipped, item);
            recorded.insert(*index - skipped);
        }
        ++index;
    }
    auto& rows = data->commentModelOrUploaders;
    for (const auto& [at, item] : kept) {
        const auto position = std::min<size_t>(static_cast<size_t>(std::max<NSInteger>(at, 0)), rows.size());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), wrapCommentItem(item));
    }
    return recorded;
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::removeTableData(
    const Items& items, const std::string& name) {
    auto* data = section(name);
    if (!data) return std::nullopt;
    auto& rows = data->commentModelOrUploaders;
    IndexSet found;
    for (const auto& item : items) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (sameCommentItem(rows[i]->item(), item)) {
                found.insert(static_cast<NSInteger>(i));
                break;
            }
        }
    }
    for (auto it = found.rbegin(); it != found.rend(); ++it) rows.erase(rows.begin() + *it);
    return found;
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::insertData(
    const Items& items, const IndexSet& indexes, const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto inserted = insertTableData(items, indexes, name);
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
    auto* data = section(name);
    if (!data) return std::nullopt;
    IndexSet indexes;
    const auto start = static_cast<NSInteger>(data->commentModelOrUploaders.size());
    for (NSInteger i = 0; i < static_cast<NSInteger>(items.size()); ++i) indexes.insert(start + i);
    return insertData(items, indexes, name);
}

std::optional<ZUNCommentTableViewController::IndexSet> ZUNCommentTableViewController::removeData(
    const Items& items, const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!section(name)) return std::nullopt;
    for (const auto& item : items) {
        if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) detachUploaderCallbacks(uploader);
    }
    auto removed = removeTableData(items, name);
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
    auto* data = section(name);
    if (!data) return std::nullopt;
    for (auto& row : data->commentModelOrUploaders) {
        if (auto upload = std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(row)) {
            detachUploaderCallbacks(upload->commentModelUploader);
        }
    }
    data->commentModelOrUploaders.clear();
    Items comments;
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> uploaders;
    for (const auto& item : items) {
        if (std::dynamic_pointer_cast<ZUNCommentModel>(item)) comments.push_back(item);
        if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) uploaders.push_back(uploader);
    }
    IndexSet indexes;
    for (NSInteger i = 0; i < static_cast<NSInteger>(comments.size()); ++i) indexes.insert(i);
    auto inserted = insertTableData(comments, indexes, name);
    if (tableView_) tableView_->reloadData();
    if (!uploaders.empty()) commitCommentModelUploaders(uploaders, name, false);
    if (tableView_) tableView_->reloadData();
    updateDecoration();
    return inserted;
}

void ZUNCommentTableViewController::commitCommentModelUploaders(
    const std::vector<std::shared_ptr<ZUNCommentModelUploader>>& uploaders, const std::string& name, bool upload) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!section(name)) return;
    Items items(uploaders.begin(), uploaders.end());
    IndexSet indexes;
    for (NSInteger i = 0; i < static_cast<NSInteger>(items.size()); ++i) indexes.insert(i);
    auto before = *dataInSection(name);
    auto inserted = insertData(items, indexes, name);
    if (!inserted || !upload) return;
    for (const auto& uploader : uploaders) {
        const bool wasThere = std::any_of(before.begin(), before.end(),
                                          [&](const auto& other) { return sameCommentItem(uploader, other); });
        if (!wasThere) uploader->upload();
    }
}

std::optional<NSIndexPath> ZUNCommentTableViewController::indexPathForData(const std::shared_ptr<NSObject>& item,
                                                                           const std::string& name) const {
    auto index = sectionWithName(name);
    if (!index) return std::nullopt;
    const auto& rows = allData_[static_cast<size_t>(*index)]->commentModelOrUploaders;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (sameCommentItem(rows[i]->item(), item)) return NSIndexPath{*index, static_cast<NSInteger>(i)};
    }
    return std::nullopt;
}

void ZUNCommentTableViewController::scrollToData(const std::shared_ptr<NSObject>& item, const std::string& name) {
    if (auto path = indexPathForData(item, name); path && tableView_) {
        tableView_->scrollToRowAtIndexPath(*path, UITableViewScrollPositionNone, false);
    }
}

std::shared_ptr<NSObject> ZUNCommentTableViewController::modelAtIndexPath(NSIndexPath indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= static_cast<NSInteger>(allData_.size())) return nullptr;
    const auto& rows = allData_[static_cast<size_t>(indexPath.section)]->commentModelOrUploaders;
    if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(rows.size())) return nullptr;
    return rows[static_cast<size_t>(indexPath.row)]->item();
}

// MARK: Layouts, heights and cells

ZUNUserTextLayout ZUNCommentTableViewController::textLayoutForIndexPath(NSIndexPath indexPath, bool parent,
                                                                        bool expanded) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<NSInteger>(allData_.size())) return nullptr;
    const auto& rows = allData_[static_cast<size_t>(indexPath.section)]->commentModelOrUploaders;
    if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(rows.size())) return nullptr;
    auto& row = *rows[static_cast<size_t>(indexPath.row)];
    auto item = row.item();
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
    return static_cast<NSInteger>(allData_.size());
}

NSInteger ZUNCommentTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return static_cast<NSInteger>(allData_.at(static_cast<size_t>(section))->commentModelOrUploaders.size());
}

CGFloat ZUNCommentTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto& row = *allData_.at(static_cast<size_t>(indexPath.section))
                           ->commentModelOrUploaders.at(static_cast<size_t>(indexPath.row));
    auto item = row.item();
    CGFloat estimate = 0;
    if (item) {
        bool hasImage = false, hasParentImage = false;
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
            hasImage = !model->images().empty();
            hasParentImage = model->parent && !model->parent->images().empty();
        } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            hasImage = !uploader->images.empty();
            hasParentImage = uploader->parent && !uploader->parent->images().empty();
        }
        estimate = ZUNCommentTableViewCell::estimateHeightForCommentTextLayout(
            textLayoutForIndexPath(indexPath, false, row.expanded),
            textLayoutForIndexPath(indexPath, true, row.parentExpanded), hasImage, hasParentImage);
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

    const auto& row = *allData_.at(static_cast<size_t>(indexPath.section))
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
    }
    cell->setNeedsDisplay();
    cell->setClipsToBounds(false);
    updateFirstLastFlagForCell(*cell, indexPath);
    return cell;
}

void ZUNCommentTableViewController::setupExpandedChange(ZUNCommentTableViewCell& cell) {
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    std::weak_ptr<ZUNCommentTableViewCell> weakCell = cell.self<ZUNCommentTableViewCell>();
    cell.setExpandedChangeBlock([weakSelf, weakCell] {
        if (auto controller = weakSelf.lock()) controller->expandedChanged(weakCell);
    });
}

void ZUNCommentTableViewController::expandedChanged(std::weak_ptr<ZUNCommentTableViewCell> weakCell) {
    auto cell = weakCell.lock();
    if (!cell || !tableView_) return;
    auto path = tableView_->indexPathForCell(*cell);
    if (!path) return;
    auto& row =
        *allData_.at(static_cast<size_t>(path->section))->commentModelOrUploaders.at(static_cast<size_t>(path->row));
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
    dispatch_async(dispatch_get_main_queue(), [weakCell] {
        if (auto shown = weakCell.lock()) shown->setNeedsDisplay();
    });
}

void ZUNCommentTableViewController::scrollViewDidScroll(UIScrollView&) {
    UIMenuController::sharedMenuController()->setMenuVisible(false, true);
}

// MARK: Decoration

void ZUNCommentTableViewController::updateDecoration() {
    updateVisibleCells();
    updateEmptyIndicator();
    updateSectionHeaders();
}

void ZUNCommentTableViewController::updateFirstLastFlagForCell(ZUNCommentTableViewCell& cell,
                                                               NSIndexPath indexPath) const {
    NSInteger before = indexPath.row, after = -indexPath.row - 1;
    for (size_t i = 0; i < allData_.size(); ++i) {
        const auto count = static_cast<NSInteger>(allData_[i]->commentModelOrUploaders.size());
        if (static_cast<NSInteger>(i) < indexPath.section) {
            before += count;
        } else {
            after += count;
        }
    }
    cell.setIsFirst(before == 0);
    cell.setIsLast(after == 0);
}

void ZUNCommentTableViewController::updateVisibleCells() {
    if (!tableView_) return;
    for (const auto& path : tableView_->indexPathsForVisibleRows()) {
        auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(tableView_->cellForRowAtIndexPath(path));
        if (!cell) continue;
        updateFirstLastFlagForCell(*cell, path);
        cell->setNeedsDisplay();
    }
}

bool ZUNCommentTableViewController::needToShowEmptyIndicator() const {
    return std::all_of(allData_.begin(), allData_.end(),
                       [](const auto& section) { return section->commentModelOrUploaders.empty(); });
}

void ZUNCommentTableViewController::setSuppressUpdatingEmptyIndicator(bool suppress) {
    suppressUpdatingEmptyIndicator_ = suppress;
    updateEmptyIndicator();
}

void ZUNCommentTableViewController::updateEmptyIndicator() {
    if (!tableView_) return;
    if (suppressUpdatingEmptyIndicator_) {
        tableView_->setTableFooterView(std::make_shared<UIView>());
        return;
    }
    const bool show = needToShowEmptyIndicator();
    if (show) {
        CGRect frame = emptyTableIndicatorControl_->frame();
        frame.size.height = tableScaled(456);
        frame.size.width = tableView_->bounds().size.width;
        emptyTableIndicatorControl_->setFrame(frame);
        tableView_->setTableFooterView(emptyTableIndicatorControl_);
    } else {
        tableView_->setTableFooterView(std::make_shared<UIView>());
    }
    setZun_infiniteScrollingEnabled(*tableView_, !show);
}

void ZUNCommentTableViewController::createEmptyIndicatorControl() {
    emptyTableIndicatorControl_ = std::make_shared<UIControl>();
    auto container = std::make_shared<UIView>();
    container->setUserInteractionEnabled(false);
    emptyTableIndicatorControl_->addSubview(container);
    auto image = std::make_shared<UIImageView>(UIImage::imageNamed("app_avatar_sofa"));
    image->setContentMode(UIViewContentModeScaleAspectFit);
    auto label = std::make_shared<UILabel>();
    label->setText("抢沙发啊！");
    label->setFont(tableSheet()->fontOfBoldH4());
    label->setTextColor(tableSheet()->colorOfLessDarkText());
    container->addSubview(image);
    container->addSubview(label);
    auto control = emptyTableIndicatorControl_;
    ConstraintBuilder::make(container, [&](ConstraintMaker& make) {
        make.center().equalTo(control);
        make.width().equalTo(control);
    });
    ConstraintBuilder::make(image, [&](ConstraintMaker& make) {
        make.centerX().equalTo(container);
        make.top().equalTo(container);
    });
    ConstraintBuilder::make(label, [&](ConstraintMaker& make) {
        make.centerX().equalTo(container);
        make.top().equalTo(ViewAttribute::bottom(image)).offset(tableScaled(20));
        make.bottom().equalTo(container);
    });
    std::weak_ptr<ZUNCommentTableViewController> weakSelf = self<ZUNCommentTableViewController>();
    emptyTableIndicatorControl_->addTarget(
        nullptr,
        [weakSelf](const auto&) {
            auto controller = weakSelf.lock();
            if (controller && controller->touchEmptyIndicatorBlock) controller->touchEmptyIndicatorBlock();
        },
        UIControlEventTouchUpInside);
}

void ZUNCommentTableViewController::updateSectionHeaders() {
    if (!tableView_) return;
    for (size_t i = 0; i < allData_.size(); ++i) {
        const auto& view = allData_[i]->firstCellIndicatorView;
        if (!view) continue;
        if (!view->superview()) {
            tableView_->addSubview(view);
            view->layer()->setZPosition(1);
        }
        if (allData_[i]->commentModelOrUploaders.empty()) {
            view->setHidden(true);
            continue;
        }
        const CGRect first = tableView_->rectForRowAtIndexPath(NSIndexPath{static_cast<NSInteger>(i), 0});
        view->setCenter(
            CGPointMake(tableSheet()->userHeaderImageViewSize() * 0.5 + tableSheet()->commentHeaderLeftMargin(),
                        CGRectGetMinY(first)));
        view->setHidden(false);
    }
}

// MARK: Header

void ZUNCommentTableViewController::setContentTableHeaderView(std::shared_ptr<UIView> view) {
    contentTableHeaderView_ = std::move(view);
    updateTableViewHeaderView();
}

void ZUNCommentTableViewController::setCommentTitleView(std::shared_ptr<UIView> view) {
    commentTitleView_ = std::move(view);
    updateTableViewHeaderView();
}

void ZUNCommentTableViewController::setShowCommentTitle(bool show) {
    showCommentTitle_ = show;
    updateTableViewHeaderView();
}

void ZUNCommentTableViewController::updateTableViewHeaderView() {
    if (!tableView_ || !tableViewHeaderView_) return;
    const CGPoint offset = tableView_->contentOffset();
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(tableViewHeaderView_->subviews())) {
        subview->removeFromSuperview();
    }
    CGFloat height = 0;
    if (contentTableHeaderView_) {
        contentTableHeaderView_->setFrame(
            CGRectMake(0, 0, tableScreenWidth(), contentTableHeaderView_->frame().size.height));
        tableViewHeaderView_->addSubview(contentTableHeaderView_);
        height += contentTableHeaderView_->frame().size.height;
    }
    if (commentTitleView_ && showCommentTitle_) {
        commentTitleView_->setFrame(CGRectMake(0, height, tableScreenWidth(), commentTitleView_->frame().size.height));
        tableViewHeaderView_->addSubview(commentTitleView_);
        height += commentTitleView_->frame().size.height;
    }
    tableViewHeaderView_->setFrame(CGRectMake(0, 0, tableView_->bounds().size.width, height + tableScaled(34)));
    tableView_->setTableHeaderView(tableViewHeaderView_);
    tableView_->setContentOffset(offset);
    updateSectionHeaders();
}

void ZUNCommentTableViewController::showWithAnimation() {
    std::vector<std::shared_ptr<UIView>> views;
    if (commentTitleView_) views.push_back(commentTitleView_);
    if (tableView_) {
        for (const auto& cell : tableView_->visibleCells()) views.push_back(cell);
    }
    if (emptyTableIndicatorControl_) views.push_back(emptyTableIndicatorControl_);
    for (const auto& view : views) view->setAlpha(0);
    UIView::animateWithDuration(
        0.35, 0, 1.0, 0, UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
        [views] {
            for (const auto& view : views) view->setAlpha(1);
        },
        nullptr);
}
