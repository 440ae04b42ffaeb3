/*
 * Shows the generals as a grid of three columns and keeps two lists, allModels_ as read and
 * currentModels_ as shown. Data runs one way: a background read fills allModels_, validModels
 * drops the blacklisted ids, the chosen filter values narrow the rest into currentModels_, and the
 * grid's data source reads that. A card's tap opens the detail page in either mode; in picking
 * mode the card's button and the detail page both lead to generalModelPickedBlock.
 */
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"

#include <algorithm>
#include <cmath>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralCollectionViewCell.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

ZUNPRXEGeneralDBViewController::ZUNPRXEGeneralDBViewController(bool selectionEnabled)
    : ZUNPRXEDatabaseViewController(selectionEnabled, "武将库") {}

ZUNPRXEGeneralDBViewController::~ZUNPRXEGeneralDBViewController() {
    // The view hierarchy shares the grid and may keep it longer than this page, so its links back
    // are cut here. It is null if the view never loaded.
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

std::shared_ptr<ZUNPRXEGeneralDBViewController> ZUNPRXEGeneralDBViewController::initWithSelectionEnabled(
    bool selectionEnabled) {
    return std::make_shared<ZUNPRXEGeneralDBViewController>(selectionEnabled);
}

void ZUNPRXEGeneralDBViewController::setGeneralIdBlackList(std::vector<std::int64_t> ids) {
    ZUN_ASSERT_MAIN_THREAD();
    // Replaces the whole list instead of adding to it, so an empty vector makes all generals valid
    // again.
    generalIdBlackList_ = std::move(ids);
    reloadWhenLoaded();
}

ZUNPRXEGeneralDBViewController::Generals ZUNPRXEGeneralDBViewController::validModels() const {
    ZUN_ASSERT_MAIN_THREAD();
    Generals valid;
    valid.reserve(allModels_.size());
    for (const auto& general : allModels_) {
        // Reads each general without a null test, relying on loadData having removed null
        // elements. The order of the file is kept: ids 1, 2, 3 with 2 blacklisted give 1, 3.
        if (std::find(generalIdBlackList_.begin(), generalIdBlackList_.end(), general->identifier) ==
            generalIdBlackList_.end())
            valid.push_back(general);
    }
    return valid;
}

bool ZUNPRXEGeneralDBViewController::shouldShowSearchBar() const {
    // Counts before the filters apply, so narrowing the list by a filter does not change the
    // answer.
    return validModels().size() > 1;
}

void ZUNPRXEGeneralDBViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto self = this->self<ZUNPRXEGeneralDBViewController>();
    // Has to come before installDatabaseViews, which expects the list in the view and ends by
    // loading the data into it.
    createCollectionView();
    installDatabaseViews("没有找到相应的武将", [self](std::shared_ptr<UISearchBar> searchBar) {
        return std::static_pointer_cast<ZUNPRXEDatabaseSearchDisplayController>(
            ZUNPRXEGeneralDBSearchDisplayController::initWithSearchBar(std::move(searchBar), self));
    });
}

std::shared_ptr<ZUNPRXEGeneralDBSearchDisplayController>
ZUNPRXEGeneralDBViewController::generalSearchDisplayController() const {
    // The static cast holds because the factory in viewDidLoad makes exactly this type; before the
    // view loads the result is null.
    return std::static_pointer_cast<ZUNPRXEGeneralDBSearchDisplayController>(databaseSearch());
}

UIScrollView* ZUNPRXEGeneralDBViewController::databaseList() const {
    return collectionView_.get();
}

void ZUNPRXEGeneralDBViewController::createCollectionView() {
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat side = css->generalCellSize();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    // Rounded down so that three cards and two gaps still fit between the margins; if they were
    // wider, the flow layout would put only two in a row. With a width of 375, cards of 105 and
    // margins of 10 the gap is (375 - 315 - 20) / 2 = 20.
    const CGFloat gap = std::floor((width - 3 * side - 2 * margin) / 2);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    CGFloat height = side;
    // Makes room under the square portrait for the pick button, which the card pins to its bottom
    // edge.
    if (selectionEnabled()) height += css->generalCellButtonHeight() + css->lengthOfVerticalSpacing2();
    layout->setItemSize(CGSizeMake(side, height));
    layout->setMinimumInteritemSpacing(gap);
    layout->setMinimumLineSpacing(gap);
    layout->setSectionInset(UIEdgeInsets{gap, margin, gap, margin});

    collectionView_ = std::make_shared<ZUNUICollectionView>(view()->bounds(), layout);
    collectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->registerClass<ZUNPRXEGeneralCollectionViewCell>(kCellIdentifier);
    auto self = this->self<ZUNPRXEGeneralDBViewController>();
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    // Content starts this far below the grid's top edge; updateCurrentData reads the inset back to
    // scroll to the start.
    const UIEdgeInsets insets{css->groupSegmentedControlHeight(), 0, 0, 0};
    collectionView_->setContentInset(insets);
    collectionView_->setScrollIndicatorInsets(insets);
    view()->addSubview(collectionView_);
}

void ZUNPRXEGeneralDBViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView()->show();
    // Weak, so that a page closed during the read is not kept alive by it; the result is then
    // dropped.
    std::weak_ptr<ZUNPRXEGeneralDBViewController> weak = self<ZUNPRXEGeneralDBViewController>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak] {
        Generals generals;
        // Runs off the main thread and touches only a local list. A missing file or missing heroes
        // leaves it empty, and the page still goes on to its empty state instead of staying in
        // loading.
        if (auto file = ZUNPRXEGeneralDBModel::currentModel(); file && file->heroes) generals = *file->heroes;
        dispatch_async(dispatch_get_main_queue(), [weak, generals = std::move(generals)]() mutable {
            auto page = weak.lock();
            if (!page) return;
            // A null element of the file is no general.
            std::erase(generals, nullptr);
            // The order matters: the filter bar is built from the new generals, the list then
            // reads the chosen values from that bar, and the loading view goes last, when the grid
            // is ready.
            page->allModels_ = std::move(generals);
            page->updateRemoteParamManager();
            page->updateCurrentData();
            page->loadingView()->hide();
        });
    });
}

void ZUNPRXEGeneralDBViewController::updateRemoteParamManager() {
    ZUN_ASSERT_MAIN_THREAD();
    // The filter bar does not exist until the views are installed, and there is nothing to fill
    // before that.
    if (!remoteParamsManager()) return;
    const auto valid = validModels();
    loadFilterItems(ZUNPRXEGeneralFilters::items(valid), valid.size());
}

void ZUNPRXEGeneralDBViewController::updateCurrentData() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNPRXEGeneralFilters::Chosen chosen;
    // Without a filter bar the chosen values stay at their defaults.
    if (const auto& filters = remoteParamsManager()) {
        chosen.quality = ZUNPRXEChosenFilterValue(*filters, "quality");
        chosen.country = ZUNPRXEChosenFilterValue(*filters, "country");
        chosen.type = ZUNPRXEChosenFilterValue(*filters, "type");
        chosen.cost = ZUNPRXEChosenFilterValue(*filters, "cost");
    }
    // Starts from the valid generals each time, not from the last result, so loosening a filter
    // brings generals back while blacklisted ones stay out.
    currentModels_ = ZUNPRXEGeneralFilters::apply(validModels(), chosen);
    emptyLabel()->setHidden(currentHasData());
    collectionView_->reloadData();
    // The top of the content lies at minus the inset: with an inset of 44 the offset is -44, and 0
    // would leave the list scrolled 44 points down.
    collectionView_->setContentOffset(CGPointMake(0, -collectionView_->contentInset().top));
}

void ZUNPRXEGeneralDBViewController::setupCell(ZUNPRXEGeneralCollectionViewCell& cell,
                                               const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    cell.setData(general, !selectionEnabled());
    // Assigned in both modes, as a reused cell still holds the block of its former general. The
    // page owns the grid and so its cells, which is why the block must not own the page.
    cell.pickButtonTouchedBlock = selectionEnabled()
                                      ? ZUNPRXEPickingBlock(self<ZUNPRXEGeneralDBViewController>(), general,
                                                            &ZUNPRXEGeneralDBViewController::generalModelPickedBlock)
                                      : nullptr;
}

std::shared_ptr<ZUNPRXEGeneralViewController> ZUNPRXEGeneralDBViewController::PRXEGeneralDetailViewControllerByModel(
    const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    // The null passes on to didPickModel, which then opens nothing.
    if (!general) return nullptr;
    auto page = ZUNPRXEGeneralViewController::initWithGeneralModel(*general, selectionEnabled());
    if (selectionEnabled()) {
        // The block reads generalModelPickedBlock when it runs, not here, so a callback set after
        // the page was opened still counts.
        page->selectedBlock = ZUNPRXEPickingBlock(self<ZUNPRXEGeneralDBViewController>(), general,
                                                  &ZUNPRXEGeneralDBViewController::generalModelPickedBlock);
    }
    return page;
}

void ZUNPRXEGeneralDBViewController::didPickModel(const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = PRXEGeneralDetailViewControllerByModel(general);
    auto navigation = navigationController();
    // Does nothing when this page is not inside a navigation controller.
    if (page && navigation) navigation->pushViewController(page, true);
}

void ZUNPRXEGeneralDBViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (!collectionView_) return;
    // A tapped card stays selected while its detail page is open; clearing it on return takes the
    // mask off through the cell's setSelected.
    for (const auto& indexPath : collectionView_->indexPathsForSelectedItems())
        collectionView_->deselectItemAtIndexPath(indexPath, animated);
}

NSInteger ZUNPRXEGeneralDBViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(currentModels_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNPRXEGeneralDBViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNPRXEGeneralCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    const auto item = static_cast<std::size_t>(indexPath.row);
    // An index past the current list leaves the cell as it was dequeued instead of reading out of
    // bounds.
    if (cell && item < currentModels_.size()) setupCell(*cell, currentModels_[item]);
    return cell;
}

void ZUNPRXEGeneralDBViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto item = static_cast<std::size_t>(indexPath.row);
    // Opens the general at this place in the filtered list, the same list the cells were filled
    // from.
    if (item < currentModels_.size()) didPickModel(currentModels_[item]);
}
