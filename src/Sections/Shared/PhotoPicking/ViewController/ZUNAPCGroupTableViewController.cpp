#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCGroupTableViewController.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "General/Controls/ZUNAlertView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCAdaptorGroupTableViewCell.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCCheckMark.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetsPreviewViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

namespace {
const char* const kGroupCellIdentifier = "ZUNAPCGroupTableViewCellReuseIdentifier";
const char* const kDetailCellIdentifier = "ZUNAPCGroupDetailCollectionViewCellReuseIdentifier";
}  // namespace

// --- Base ---

ZUNAPCViewController::~ZUNAPCViewController() {
    if (changeToken_) NSNotificationCenter::defaultCenter()->removeObserver(changeToken_);
}

void ZUNAPCViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setupNavigationItemAndToolbarItem();
}

UIStatusBarStyle ZUNAPCViewController::preferredStatusBarStyle() const {
    return static_cast<UIStatusBarStyle>(pickerController ? pickerController->preferredStatusBarStyle : 0);
}

void ZUNAPCViewController::setupNavigationItemAndToolbarItem() {
    std::weak_ptr<ZUNAPCViewController> weak = self<ZUNAPCViewController>();
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "取消", UIBarButtonItemStylePlain, weak, bindWeak(weak, &ZUNAPCViewController::cancelInNavigationBar)));
    if (pickerController && pickerController->maxAssetsCount() > 1 && navigationController())
        navigationController()->setToolbarHidden(false, false);
    leftToolBarButton_ = UIBarButtonItem::initWithTitle("预览", UIBarButtonItemStylePlain, weak,
                                                        bindWeak(weak, &ZUNAPCViewController::preview));
    rightToolBarButton_ = UIBarButtonItem::initWithTitle("完成", UIBarButtonItemStylePlain, weak,
                                                         bindWeak(weak, &ZUNAPCViewController::done));
    setToolbarItems({leftToolBarButton_,
                     UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, weak, nullptr),
                     rightToolBarButton_},
                    false);
}

void ZUNAPCViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    updateToolbar();
    std::weak_ptr<ZUNAPCViewController> weak = self<ZUNAPCViewController>();
    if (changeToken_) return;
    changeToken_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, nullptr, nullptr, [weak](const NSNotification& note) {
            // Absent or non-empty: the photos held so far may be gone.
            const Json& info = note.userInfo();
            const bool mayBeGone = info.is_null() || !info.empty();
            dispatch_async(dispatch_get_main_queue(), [weak, mayBeGone] {
                auto strong = weak.lock();
                if (!strong) return;
                if (mayBeGone && strong->pickerController) strong->pickerController->removeAllAssets();
                strong->libraryDidChange();
                strong->updateToolbar();
            });
        });
}

void ZUNAPCViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (changeToken_) NSNotificationCenter::defaultCenter()->removeObserver(changeToken_);
    changeToken_.reset();
}

void ZUNAPCViewController::updateToolbar() {
    if (!pickerController || !leftToolBarButton_) return;
    const long count = pickerController->assetsCount();
    leftToolBarButton_->setEnabled(count > 0);
    rightToolBarButton_->setEnabled(count > 0);
    rightToolBarButton_->setTitle(count > 0 && pickerController->maxAssetsCount() > 1 ? "完成 " + std::to_string(count)
                                                                                      : std::string("完成"));
}

void ZUNAPCViewController::preview() {
    auto screen = std::make_shared<ZUNAPCAssetsPreviewViewController>();
    screen->pickerController = pickerController;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ZUNAPCViewController::finish() {
    auto picker = pickerController;
    auto navigation = navigationController();
    auto presenter = navigation ? navigation->presentingViewController() : nullptr;
    if (!presenter) {
        if (picker) picker->didFinish();
        return;
    }
    presenter->dismissViewControllerAnimated(true, [picker] {
        if (picker) picker->didFinish();
    });
}

void ZUNAPCViewController::done() {
    auto picker = pickerController;
    auto processor = picker ? std::dynamic_pointer_cast<ZUNAPCImageProcessorViewControllerProtocol>(
                                  picker->customViewControllerAfterChosenImage)
                            : nullptr;
    if (!processor || picker->maxAssetsCount() != 1 || picker->assetsCount() == 0) {
        finish();
        return;
    }
    auto asset = picker->assetAtIndex(0);
    picker->removeAllAssets();
    std::weak_ptr<ZUNAPCViewController> weak = self<ZUNAPCViewController>();
    auto screen = picker->customViewControllerAfterChosenImage;
    processor->setImage(
        asset->fullResolutionImage(),
        [weak](const std::shared_ptr<UIImage>& image) {
            auto strong = weak.lock();
            if (!strong || !strong->pickerController) return;
            if (image) strong->pickerController->addAsset(std::make_shared<ZUNAPCImageAsset>(image));
            strong->finish();
        },
        [weak] {
            auto strong = weak.lock();
            if (strong && strong->navigationController())
                strong->navigationController()->popViewControllerAnimated(true);
        });
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ZUNAPCViewController::cancelInNavigationBar() {
    auto picker = pickerController;
    auto navigation = navigationController();
    auto presenter = navigation ? navigation->presentingViewController() : nullptr;
    if (!presenter) {
        if (picker) picker->didCancel();
        return;
    }
    presenter->dismissViewControllerAnimated(true, [picker] {
        if (picker) picker->didCancel();
    });
}

// --- Album list ---

ZUNAPCGroupTableViewController::~ZUNAPCGroupTableViewController() {
    if (availableToken_) NSNotificationCenter::defaultCenter()->removeObserver(availableToken_);
}

void ZUNAPCGroupTableViewController::viewDidLoad() {
    ZUNAPCViewController::viewDidLoad();
    setTitle(std::string("照片"));
    tableView_ = std::make_shared<UITableView>(view()->bounds());
    auto me = self<ZUNAPCGroupTableViewController>();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(me));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    groupCellClass_ = pickerController && pickerController->groupTableViewCellClass
                          ? pickerController->groupTableViewCellClass
                          : ZUNLibraryImagePickerController::groupTableViewCellClassOf<ZUNAPCGroupTableViewCell>();
    tableView_->registerClass(
        [cellClass = groupCellClass_](const std::string& identifier) { return cellClass(identifier); },
        kGroupCellIdentifier);
    view()->addSubview(tableView_);
    std::weak_ptr<ZUNAPCGroupTableViewController> weak = me;
    auto source = std::dynamic_pointer_cast<NSObject>(library);
    availableToken_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryGroupsAvailableNotification, source, nullptr, [weak](const NSNotification&) {
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto strong = weak.lock();
                if (!strong) return;
                strong->tableView_->reloadData();
                strong->enterFolderAfterLoad();
            });
        });
    enterFolderAfterLoad();
}

void ZUNAPCGroupTableViewController::viewDidLayoutSubviews() {
    ZUNAPCViewController::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

void ZUNAPCGroupTableViewController::enterFolderAfterLoad() {
    if (!ZUNAPCPHPhotoLibrary::hasAuthorized() || !library || !library->isAvailable() || !shouldEnterFolder_) return;
    if (!navigationController()) return;
    shouldEnterFolder_ = false;
    pushToDetailViewControllerForIndex(library->defaultAssetsGroupIndex(), false);
}

void ZUNAPCGroupTableViewController::pushToDetailViewControllerForIndex(long index, bool animated) {
    auto grid = std::make_shared<ZUNAPCGroupDetailCollectionViewController>();
    grid->library = library;
    grid->setTitle(library ? library->nameForGroupAtIndex(index) : std::nullopt);
    grid->pickerController = pickerController;
    grid->setGroupIndex(index);
    if (auto navigation = navigationController()) navigation->pushViewController(grid, animated);
}

void ZUNAPCGroupTableViewController::libraryDidChange() {
    if (tableView_) tableView_->reloadData();
}

NSInteger ZUNAPCGroupTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return library ? library->numberOfGroups() : 0;
}

std::shared_ptr<UITableViewCell> ZUNAPCGroupTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kGroupCellIdentifier, indexPath);
    if (cell) applyDataToCell(*cell, indexPath);
    return cell;
}

void ZUNAPCGroupTableViewController::applyDataToCell(UITableViewCell& cell, NSIndexPath indexPath) {
    if (!library) return;
    const std::string name = library->nameForGroupAtIndex(indexPath.row).value_or("");
    const long count = library->numberOfAssetsForGroupAtIndex(indexPath.row);
    if (auto* row = dynamic_cast<ZUNLibraryImageGroupTableViewCellProtocol*>(&cell)) {
        row->setGroupPosterImage(library->posterImageForGroupAtIndex(indexPath.row));
        row->setGroupName(name);
        row->setGroupNumberOfImage(count);
        return;
    }
    cell.textLabel()->setText(name);
    cell.detailTextLabel()->setText(std::to_string(count));
}

std::shared_ptr<UITableViewCell> ZUNAPCGroupTableViewController::measuringCell(NSIndexPath indexPath) {
    auto cell = groupCellClass_ ? groupCellClass_(std::nullopt) : nullptr;
    if (cell) applyDataToCell(*cell, indexPath);
    return cell;
}

CGFloat ZUNAPCGroupTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto cell = measuringCell(indexPath);
    auto* row = dynamic_cast<ZUNLibraryImageGroupTableViewCellProtocol*>(cell.get());
    return row ? row->heightForAutoLayout().value_or(44) : 44;
}

CGFloat ZUNAPCGroupTableViewController::estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto cell = measuringCell(indexPath);
    auto* row = dynamic_cast<ZUNLibraryImageGroupTableViewCellProtocol*>(cell.get());
    return row ? row->estimatedHeightForAutoLayout().value_or(44) : 44;
}

void ZUNAPCGroupTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    pushToDetailViewControllerForIndex(indexPath.row, true);
}

// --- Grid ---

void ZUNAPCGroupDetailCollectionViewController::viewDidLoad() {
    ZUNAPCViewController::viewDidLoad();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    const CGFloat side = pickerController ? pickerController->groupDetailItemSide : 79;
    layout->setItemSize(CGSizeMake(side, side));
    layout->setMinimumInteritemSpacing(1);
    layout->setMinimumLineSpacing(1);
    collectionView_ = UICollectionView::initWithFrame(view()->bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    auto me = self<ZUNAPCGroupDetailCollectionViewController>();
    collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(me));
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(me));
    collectionView_->registerClass<ZUNAPCGroupDetailCollectionViewCell>(kDetailCellIdentifier);
    collectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(collectionView_);
}

void ZUNAPCGroupDetailCollectionViewController::setGroupIndex(long index) {
    groupIndex_ = index;
    reloadData();
}

void ZUNAPCGroupDetailCollectionViewController::reloadData() {
    assetsReady_ = false;
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets;
    if (library) {
        library->enumerateAssetsForGroupAtIndex(groupIndex_, [&](const std::shared_ptr<ZUNAPCAsset>& asset) {
            if (asset) {
                assets.push_back(asset);
                return;
            }
            assets_ = std::move(assets);
            assetsReady_ = true;
        });
    }
    if (!assetsReady_) assets_.clear();
    if (collectionView_) collectionView_->reloadData();
}

void ZUNAPCGroupDetailCollectionViewController::viewWillAppear(bool animated) {
    ZUNAPCViewController::viewWillAppear(animated);
    reloadData();
}

void ZUNAPCGroupDetailCollectionViewController::libraryDidChange() {
    reloadData();
}

NSInteger ZUNAPCGroupDetailCollectionViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return assetsReady_ ? static_cast<NSInteger>(assets_.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> ZUNAPCGroupDetailCollectionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNAPCGroupDetailCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kDetailCellIdentifier, indexPath));
    if (!cell || indexPath.item() < 0 || indexPath.item() >= static_cast<long>(assets_.size())) return cell;
    auto asset = assets_[indexPath.item()];
    cell->imageView()->setImage(nullptr);
    cell->shownAsset = asset;
    std::weak_ptr<ZUNAPCGroupDetailCollectionViewCell> weakCell = cell;
    asset->fetchThumbnailWithCompletion([weakCell, asset](const std::shared_ptr<UIImage>& thumbnail) {
        auto cell = weakCell.lock();
        // A reused cell keeps its newer photo.
        if (cell && cell->shownAsset && cell->shownAsset->isEqualToAsset(*asset))
            cell->imageView()->setImage(thumbnail);
    });
    cell->setChosen(pickerController && pickerController->hasAsset(asset));
    return cell;
}

void ZUNAPCGroupDetailCollectionViewController::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                         NSIndexPath indexPath) {
    if (!pickerController || indexPath.item() < 0 || indexPath.item() >= static_cast<long>(assets_.size())) return;
    auto asset = assets_[indexPath.item()];
    if (pickerController->maxAssetsCount() == 1) {
        pickerController->removeAllAssets();
        pickerController->addAsset(asset);
        done();
        return;
    }
    auto cell = std::dynamic_pointer_cast<ZUNAPCGroupDetailCollectionViewCell>(
        collectionView.cellForItemAtIndexPath(indexPath));
    if (pickerController->hasAsset(asset)) {
        pickerController->removeAsset(asset);
        if (cell) cell->setChosen(false);
    } else if (pickerController->canAddMoreAsset()) {
        pickerController->addAsset(asset);
        if (cell) cell->setChosen(true);
    } else {
        auto alert = std::make_shared<ZUNAlertView>(std::nullopt, pickerController->hintOfReachingMaxAssetsCount());
        alert->addButtonWithTitle("确定", nullptr);
        (void)alert->show();
    }
    updateToolbar();
}

ZUNAPCGroupDetailCollectionViewCell::ZUNAPCGroupDetailCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView()->addSubview(imageView_);
    checkMark_ = std::make_shared<ZUNAPCCheckMark>();
    checkMark_->setHidden(true);
    contentView()->addSubview(checkMark_);
}

void ZUNAPCGroupDetailCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    imageView_->setFrame(bounds);
    const CGFloat side = 0.3 * bounds.size.height;
    checkMark_->setFrame(CGRectMake(1.3 * bounds.size.width / 2, 0.1 * bounds.size.height / 2, side, side));
}

void ZUNAPCGroupDetailCollectionViewCell::setChosen(bool chosen) {
    checkMark_->setHidden(!chosen);
}

bool ZUNAPCGroupDetailCollectionViewCell::chosen() const {
    return !checkMark_->isHidden();
}
