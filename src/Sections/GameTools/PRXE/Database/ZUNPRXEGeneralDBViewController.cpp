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
    : selectionEnabled_(selectionEnabled), databaseTitle_("武将库") {
    setAutomaticallyAdjustsScrollViewInsets(false);
    setTitle(databaseTitle_);
}

ZUNPRXEGeneralDBViewController::~ZUNPRXEGeneralDBViewController() {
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
    generalIdBlackList_ = std::move(ids);
    if (isViewLoaded()) {
        updateRemoteParamManager();
        updateCurrentData();
    }
}

ZUNPRXEGeneralDBViewController::Generals ZUNPRXEGeneralDBViewController::validModels() const {
    ZUN_ASSERT_MAIN_THREAD();
    Generals valid;
    valid.reserve(allModels_.size());
    for (const auto& general : allModels_) {
        if (std::find(generalIdBlackList_.begin(), generalIdBlackList_.end(), general->identifier) ==
            generalIdBlackList_.end())
            valid.push_back(general);
    }
    return valid;
}

bool ZUNPRXEGeneralDBViewController::shouldShowSearchBar() const {
    return validModels().size() > 1;
}

void ZUNPRXEGeneralDBViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto self = this->self<ZUNPRXEGeneralDBViewController>();
    createCollectionView();

    emptyLabel_ = ZUNPRXEMakeEmptyLabel("没有找到相应的武将");
    view()->addSubview(emptyLabel_);

    searchBar_ = ZUNPRXEMakeSearchBar();
    view()->addSubview(searchBar_);
    searchController_ = ZUNPRXEGeneralDBSearchDisplayController::initWithSearchBar(searchBar_, self);

    remoteParamsManager_ = std::make_shared<ZUNRemoteParamsManager>();
    auto params = remoteParamsManager_->paramsViewController();
    addChildViewController(params);
    view()->addSubview(params->view());
    params->didMoveToParentViewController(self);

    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self));
    loadingView_->hide();
    loadData();
}

void ZUNPRXEGeneralDBViewController::createCollectionView() {
    const auto& css = ZUNPRXEStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat side = css->generalCellSize();
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat gap = std::floor((width - 3 * side - 2 * margin) / 2);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    CGFloat height = side;
    if (selectionEnabled_) height += css->generalCellButtonHeight() + css->lengthOfVerticalSpacing2();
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
    const UIEdgeInsets insets{css->groupSegmentedControlHeight(), 0, 0, 0};
    collectionView_->setContentInset(insets);
    collectionView_->setScrollIndicatorInsets(insets);
    view()->addSubview(collectionView_);
}

void ZUNPRXEGeneralDBViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->show();
    std::weak_ptr<ZUNPRXEGeneralDBViewController> weak = self<ZUNPRXEGeneralDBViewController>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak] {
        Generals generals;
        if (auto file = ZUNPRXEGeneralDBModel::currentModel(); file && file->heroes) generals = *file->heroes;
        dispatch_async(dispatch_get_main_queue(), [weak, generals = std::move(generals)]() mutable {
            auto page = weak.lock();
            if (!page) return;
            // A null element of the file is no general.
            std::erase(generals, nullptr);
            page->allModels_ = std::move(generals);
            page->updateRemoteParamManager();
            page->updateCurrentData();
            page->loadingView_->hide();
        });
    });
}

void ZUNPRXEGeneralDBViewController::updateRemoteParamManager() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!remoteParamsManager_) return;
    const auto valid = validModels();
    remoteParamsManager_->loadCategorys(ZUNPRXEFilterCategories(databaseTitle_), std::string(kZUNPRXEFilterCategory),
                                        ZUNPRXEGeneralFilters::items(valid));
    std::weak_ptr<ZUNPRXEGeneralDBViewController> weak = self<ZUNPRXEGeneralDBViewController>();
    remoteParamsManager_->paramsChangedBlock = [weak](const std::shared_ptr<ZUNRemoteParamItemModel>&) {
        if (auto page = weak.lock()) page->updateCurrentData();
    };
    searchBar_->setHidden(valid.size() <= 1);
    searchBar_->resignFirstResponder();
    view()->setNeedsLayout();
}

void ZUNPRXEGeneralDBViewController::updateCurrentData() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNPRXEGeneralFilters::Chosen chosen;
    if (remoteParamsManager_) {
        chosen.quality = ZUNPRXEChosenFilterValue(*remoteParamsManager_, "quality");
        chosen.country = ZUNPRXEChosenFilterValue(*remoteParamsManager_, "country");
        chosen.type = ZUNPRXEChosenFilterValue(*remoteParamsManager_, "type");
        chosen.cost = ZUNPRXEChosenFilterValue(*remoteParamsManager_, "cost");
    }
    currentModels_ = ZUNPRXEGeneralFilters::apply(validModels(), chosen);
    emptyLabel_->setHidden(currentHasData());
    collectionView_->reloadData();
    collectionView_->setContentOffset(CGPointMake(0, -collectionView_->contentInset().top));
}

void ZUNPRXEGeneralDBViewController::setupCell(ZUNPRXEGeneralCollectionViewCell& cell,
                                               const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    cell.setData(general, !selectionEnabled_);
    if (selectionEnabled_) {
        std::weak_ptr<ZUNPRXEGeneralDBViewController> weak = self<ZUNPRXEGeneralDBViewController>();
        std::weak_ptr<ZUNPRXEGeneralModel> weakGeneral = general;
        cell.pickButtonTouchedBlock = [weak, weakGeneral] {
            auto page = weak.lock();
            auto picked = weakGeneral.lock();
            if (page && picked && page->generalModelPickedBlock) page->generalModelPickedBlock(picked);
        };
    } else {
        cell.pickButtonTouchedBlock = nullptr;
    }
}

std::shared_ptr<ZUNPRXEGeneralViewController> ZUNPRXEGeneralDBViewController::PRXEGeneralDetailViewControllerByModel(
    const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!general) return nullptr;
    auto page = ZUNPRXEGeneralViewController::initWithGeneralModel(*general, selectionEnabled_);
    if (selectionEnabled_) {
        std::weak_ptr<ZUNPRXEGeneralDBViewController> weak = self<ZUNPRXEGeneralDBViewController>();
        std::weak_ptr<ZUNPRXEGeneralModel> weakGeneral = general;
        page->selectedBlock = [weak, weakGeneral] {
            auto list = weak.lock();
            auto picked = weakGeneral.lock();
            if (list && picked && list->generalModelPickedBlock) list->generalModelPickedBlock(picked);
        };
    }
    return page;
}

void ZUNPRXEGeneralDBViewController::didPickModel(const std::shared_ptr<ZUNPRXEGeneralModel>& general) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = PRXEGeneralDetailViewControllerByModel(general);
    auto navigation = navigationController();
    if (page && navigation) navigation->pushViewController(page, true);
}

void ZUNPRXEGeneralDBViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (!collectionView_) return;
    for (const auto& indexPath : collectionView_->indexPathsForSelectedItems())
        collectionView_->deselectItemAtIndexPath(indexPath, animated);
}

void ZUNPRXEGeneralDBViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    adjustScrollViewInset();
    view()->layoutIfNeeded();
}

void ZUNPRXEGeneralDBViewController::adjustScrollViewInset() {
    if (!collectionView_ || !searchBar_) return;
    emptyLabel_->setCenter(CGPointMake(CGRectGetMidX(view()->bounds()), CGRectGetMidY(view()->bounds())));
    const CGFloat guide = isViewLoaded() ? topLayoutGuide()->length() : 0;
    remoteParameterManagerTop_ =
        ZUNPRXELayoutDatabase(guide, view(), *searchBar_, remoteParamsManager_.get(), *collectionView_);
}

bool ZUNPRXEGeneralDBViewController::searchActive() const {
    return searchController_ && searchController_->isActive();
}

void ZUNPRXEGeneralDBViewController::willBeginSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    setNeedsStatusBarAppearanceUpdate();
    if (collectionView_) collectionView_->setScrollsToTop(false);
}

void ZUNPRXEGeneralDBViewController::willEndSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    setNeedsStatusBarAppearanceUpdate();
    if (collectionView_) collectionView_->setScrollsToTop(true);
}

UIStatusBarStyle ZUNPRXEGeneralDBViewController::preferredStatusBarStyle() const {
    return searchActive() ? UIStatusBarStyleDefault : UIStatusBarStyleLightContent;
}

std::uint8_t ZUNPRXEGeneralDBViewController::preferredNavigationBarStyle() const {
    return searchActive() ? ZUNNavigationBarStyleNone : ZUNNavigationBarStyleOpaque;
}

void ZUNPRXEGeneralDBViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadData();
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
    if (cell && item < currentModels_.size()) setupCell(*cell, currentModels_[item]);
    return cell;
}

void ZUNPRXEGeneralDBViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto item = static_cast<std::size_t>(indexPath.row);
    if (item < currentModels_.size()) didPickModel(currentModels_[item]);
}
