#include "Sections/Comments/ViewController/ZUNCommentTableViewController.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "General/Account/ZUNReportTableViewController.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSURL.h"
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

ZUNCommentListStyleSheet* tableSheet() {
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

ZUNCommentModelTableViewData::ZUNCommentModelTableViewData(std::shared_ptr<ZUNCommentModel> model)
    : ZUNCommentTableViewRowData(model), commentModel(std::move(model)) {}

ZUNCommentModelUploaderTableViewData::ZUNCommentModelUploaderTableViewData(
    std::shared_ptr<ZUNCommentModelUploader> uploader)
    : ZUNCommentTableViewRowData(uploader), commentModelUploader(std::move(uploader)) {}

ZUNCommentTableViewSectionData::~ZUNCommentTableViewSectionData() {
    if (firstCellIndicatorView) firstCellIndicatorView->removeFromSuperview();
}

ZUNCommentTableViewController::ZUNCommentTableViewController() = default;

ZUNCommentTableViewController::~ZUNCommentTableViewController() {
    // Pending uploads go on without the screen: one still failing is kept in
    // the uploads store for a later resend instead of being reported.
    for (auto& section : allData_) {
        for (auto& row : section->commentModelOrUploaders) {
            auto upload = std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(row);
            if (!upload) continue;
            auto& uploader = upload->commentModelUploader;
            uploader->failure = nullptr;
            uploader->shouldReportKnownFailure = false;
            uploader->saveToDatabaseWhenFailure = true;
            uploader->upload();
        }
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
    ZUNCommentTableViewCellPreloader::preloader()->want(8);
    view()->setBackgroundColor(tableSheet()->colorOfBackground());
    tableViewHeaderView_ = std::make_shared<UIView>(CGRectZero);
    createEmptyIndicatorControl();
    tableView_->setSeparatorStyle(1);  // single line
    tableView_->setSeparatorColor(tableSheet()->colorOfSeperatorOnLightBackground());
    suppressUpdatingEmptyIndicator_ = true;
    updateDecoration();
}

// MARK: Image grids

namespace {

using PictureUploaders = ZUNCommentTableViewRowData::PictureUploaders;

// The uploaders of addresses, as a grid makes them from the addresses'
// texts, taken from the row's slot (0 own, 1 parent) when it was made from
// the same addresses; the slot takes the new ones when every address is a
// remote one.
const std::vector<std::shared_ptr<ZUNImageUploader>>& pictureUploadersFor(
    ZUNCommentTableViewRowData& row, std::size_t slot, const std::vector<std::string>& addresses,
    std::vector<std::shared_ptr<ZUNImageUploader>>& made) {
    if (row.pictureUploaders) {
        const auto& kept = (*row.pictureUploaders)[slot];
        if (!kept.addresses.empty() && kept.addresses == addresses) return kept.uploaders;
    }
    made.clear();
    made.reserve(addresses.size());
    bool remote = true;
    for (const auto& address : addresses) {
        auto url = NSURL::URLWithString(address);
        remote = remote && url && !url->isFileURL();
        made.push_back(ZUNImageUploader::initWithURL(url));
    }
    if (!remote || addresses.empty()) {
        if (row.pictureUploaders) (*row.pictureUploaders)[slot] = {};
        return made;
    }
    if (!row.pictureUploaders) row.pictureUploaders = std::make_unique<std::array<PictureUploaders, 2>>();
    auto& kept = (*row.pictureUploaders)[slot];
    kept.addresses = addresses;
    kept.uploaders = std::move(made);
    return kept.uploaders;
}

}  // namespace

void ZUNCommentTableViewController::setupImageGrids(const std::shared_ptr<ZUNCommentTableViewCell>& cell,
                                                    ZUNCommentTableViewRowData& row,
                                                    const std::shared_ptr<NSObject>& item) {
    auto& grids = imageUploaderDisplayControllers_[cell.get()];
    // An entry left by a cell that has gone drives no grid of this one.
    if (!grids[0] || grids[0]->targetCollectionView() != cell->imagesCollectionView() ||
        grids[1]->targetCollectionView() != cell->parentImagesCollectionView()) {
        auto me = self<ZUNCommentTableViewController>();
        std::weak_ptr<ZUNCommentTableViewController> weak = me;
        const std::shared_ptr<UICollectionView> targets[] = {cell->imagesCollectionView(),
                                                             cell->parentImagesCollectionView()};
        for (std::size_t i = 0; i < 2; ++i) {
            auto grid = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(me, targets[i]);
            grid->presentImageWithImageZoomTransition = presentImageWithImageZoomTransition_;
            std::weak_ptr<UICollectionView> weakGrid = targets[i];
            grid->dismissImageWithRectBlock = [weak, weakGrid](CGRect rect) {
                auto controller = weak.lock();
                auto view = weakGrid.lock();
                if (!controller || !view || !controller->tableView_) return;
                controller->tableView_->scrollRectToVisible(view->convertRect(rect, controller->tableView_), false);
            };
            grids[i] = grid;
        }
    }
    // The row's item holds the models and their address lists.
    const ZUNCommentModel* parent = nullptr;
    std::vector<std::shared_ptr<ZUNImageUploader>> made;
    if (auto* comment = dynamic_cast<const ZUNCommentModel*>(item.get())) {
        grids[0]->setImageUploaders(pictureUploadersFor(row, 0, comment->images(), made));
        parent = comment->parent.get();
    } else if (auto* uploader = dynamic_cast<const ZUNCommentModelUploader*>(item.get())) {
        grids[0]->setImageUploaders(uploader->images);
        parent = uploader->parent.get();
    } else {
        grids[0]->setImageUploaders({});
    }
    static const std::vector<std::string> kNoAddresses;
    grids[1]->setImageUploaders(pictureUploadersFor(row, 1, parent ? parent->images() : kNoAddresses, made));
}

const ZUNCommentTableViewController::ImageGridControllers*
ZUNCommentTableViewController::imageUploaderDisplayControllersForCell(const UITableViewCell& cell) const {
    const auto found = imageUploaderDisplayControllers_.find(&cell);
    return found == imageUploaderDisplayControllers_.end() ? nullptr : &found->second;
}

void ZUNCommentTableViewController::setPresentImageWithImageZoomTransition(bool zoom) {
    presentImageWithImageZoomTransition_ = zoom;
    for (auto& [cell, grids] : imageUploaderDisplayControllers_)
        for (auto& grid : grids)
            if (grid) grid->presentImageWithImageZoomTransition = zoom;
}

void ZUNCommentTableViewController::didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    imageUploaderDisplayControllers_.erase(&cell);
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
        for (const auto& row : section->commentModelOrUploaders) row->clearCache();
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
    if (!inserted) return;
    for (const auto& uploader : uploaders) {
        const bool wasThere = std::any_of(before.begin(), before.end(),
                                          [&](const auto& other) { return sameCommentItem(uploader, other); });
        if (wasThere) continue;
        setupUploader(uploader, name);
        if (upload) uploader->upload();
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
    return static_cast<NSInteger>(allData_.size());
}

NSInteger ZUNCommentTableViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    return static_cast<NSInteger>(allData_.at(static_cast<size_t>(section))->commentModelOrUploaders.size());
}

CGFloat ZUNCommentTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto& rows = allData_.at(static_cast<size_t>(indexPath.section))->commentModelOrUploaders;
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
        // A shown row's layouts give its texts' heights; the other rows'
        // texts are measured without making layouts (a fresh list measures
        // every row ahead and shows a screenful). Both give the same numbers.
        const auto& commentLayout = row.heightCache[row.expanded];
        const auto& parentLayout = row.heightCache[2 + row.parentExpanded];
        if (commentLayout && parentLayout) {
            estimate = ZUNCommentTableViewCell::estimateHeightForCommentTextLayout(commentLayout, parentLayout,
                                                                                   hasImage, hasParentImage);
        } else {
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
                (row.parentExpanded ? parent->full : parent->collapsed).height, parent->hasText, hasImage,
                hasParentImage);
        }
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

    auto& row = *allData_.at(static_cast<size_t>(indexPath.section))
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
        setupImageGrids(cell, row, item);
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
    dispatch_async(dispatch_get_main_queue(), bindWeak(weakCell, &ZUNCommentTableViewCell::setNeedsDisplay));
}

void ZUNCommentTableViewController::scrollViewDidScroll(UIScrollView&) {
    // Asked at every step of a scroll: a hidden menu has nothing to hide.
    const auto& menu = UIMenuController::sharedMenuController();
    if (menu->isMenuVisible()) menu->setMenuVisible(false, true);
}

// MARK: Likes

std::vector<NSIndexPath> ZUNCommentTableViewController::indexPathsEqualToModel(
    const std::shared_ptr<ZUNCommentModel>& model) const {
    std::vector<NSIndexPath> paths;
    if (!model) return paths;
    for (size_t s = 0; s < allData_.size(); ++s) {
        const auto& rows = allData_[s]->commentModelOrUploaders;
        for (size_t r = 0; r < rows.size(); ++r) {
            auto row = std::dynamic_pointer_cast<ZUNCommentModelTableViewData>(rows[r]);
            if (row && row->commentModel && *row->commentModel == *model) {
                paths.push_back(NSIndexPath{static_cast<NSInteger>(s), static_cast<NSInteger>(r)});
            }
        }
    }
    return paths;
}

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

std::shared_ptr<ZUNCommentModel> ZUNCommentTableViewController::commentAtIndexPath(NSIndexPath path) const {
    auto row = std::dynamic_pointer_cast<ZUNCommentModelTableViewData>(
        allData_.at(static_cast<size_t>(path.section))->commentModelOrUploaders.at(static_cast<size_t>(path.row)));
    return row ? row->commentModel : nullptr;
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
                commentAtIndexPath(path)->haveLiked = false;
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
    for (const auto& path : paths) {
        auto comment = commentAtIndexPath(path);
        comment->haveLiked = liked;
        comment->setLikeCount(count);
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
    const auto paths = indexPathsEqualToModel(model);
    for (const auto& path : paths) {
        auto comment = commentAtIndexPath(path);
        comment->haveLiked = liked;
        comment->setLikeCount(count);
        comment->canNotBeLiked = disableLike;
    }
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
    std::vector<NSIndexPath> deleted;
    std::vector<NSIndexPath> reloaded;
    auto quotes = [&identifier](const std::shared_ptr<ZUNCommentModel>& parent) {
        return parent && parent->identifier == identifier;
    };
    for (size_t s = 0; s < allData_.size(); ++s) {
        auto& rows = allData_[s]->commentModelOrUploaders;
        std::vector<size_t> gone;
        for (size_t r = 0; r < rows.size(); ++r) {
            const NSIndexPath path{static_cast<NSInteger>(s), static_cast<NSInteger>(r)};
            if (auto row = std::dynamic_pointer_cast<ZUNCommentModelTableViewData>(rows[r])) {
                if (row->commentModel->identifier == identifier) {
                    gone.push_back(r);
                    deleted.push_back(path);
                } else if (quotes(row->commentModel->parent)) {
                    row->commentModel->parent = nullptr;
                    row->clearCache();
                    reloaded.push_back(path);
                }
            } else if (auto upload = std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(rows[r])) {
                if (quotes(upload->commentModelUploader->parent)) {
                    upload->commentModelUploader->parent = nullptr;
                    upload->clearCache();
                    reloaded.push_back(path);
                }
            }
        }
        for (auto it = gone.rbegin(); it != gone.rend(); ++it)
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*it));
    }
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
    if (!comment || !tableView_ || sectionIndex < 0 || sectionIndex >= static_cast<NSInteger>(allData_.size())) {
        return CGRectZero;
    }
    const auto& data = *allData_[static_cast<size_t>(sectionIndex)];
    auto rowOf = [&data](const std::shared_ptr<NSObject>& item) -> std::optional<NSInteger> {
        for (size_t i = 0; i < data.commentModelOrUploaders.size(); ++i) {
            if (sameCommentItem(data.commentModelOrUploaders[i]->item(), item)) return static_cast<NSInteger>(i);
        }
        return std::nullopt;
    };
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
    if (!path || !comment) return;
    const auto& rows = section(name)->commentModelOrUploaders;
    NSInteger pending = 0;
    while (pending < static_cast<NSInteger>(rows.size()) &&
           std::dynamic_pointer_cast<ZUNCommentModelUploaderTableViewData>(rows[static_cast<size_t>(pending)])) {
        ++pending;
    }
    auto removed = *removeTableData({uploader}, name);
    auto inserted = *insertTableData({comment}, {std::max<NSInteger>(pending - 1, 0)}, name);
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
