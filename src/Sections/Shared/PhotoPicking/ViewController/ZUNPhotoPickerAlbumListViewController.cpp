#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumListViewController.h"

#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCAdaptorGroupTableViewCell.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

namespace {
const char* const kAlbumListCellIdentifier = "ZUNAPCAdaptorGroupTableViewCell";
}

ZUNPhotoPickerAlbumListViewController::ZUNPhotoPickerAlbumListViewController(
    PassKey<ZUNPhotoPickerAlbumListViewController>) {}

ZUNPhotoPickerAlbumListViewController::~ZUNPhotoPickerAlbumListViewController() {
    for (const auto& token : tokens_) NSNotificationCenter::defaultCenter()->removeObserver(token);
}

std::shared_ptr<ZUNPhotoPickerAlbumListViewController> ZUNPhotoPickerAlbumListViewController::initWithOwner(
    const std::shared_ptr<ZUNPhotoPickerViewController>& owner) {
    auto list =
        std::make_shared<ZUNPhotoPickerAlbumListViewController>(PassKey<ZUNPhotoPickerAlbumListViewController>());
    list->setTitle(std::string("照片"));
    list->owner_ = owner;
    std::weak_ptr<ZUNPhotoPickerAlbumListViewController> weak = list;
    if (owner) {
        owner->addObserver(list, ZUNPhotoPickerViewController::CameraPhotoBlock(
                                     [weak](const std::shared_ptr<ZUNAPCAsset>&, const std::shared_ptr<NSObject>&) {
                                         if (auto strong = weak.lock()) strong->tableView()->reloadData();
                                     }));
    }
    list->view();
    return list;
}

void ZUNPhotoPickerAlbumListViewController::viewDidLoad() {
    ZUNUITableViewController::viewDidLoad();
    auto owner = owner_.lock();
    auto table = tableView();
    table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    table->registerClass(
        [](const std::string& identifier) { return std::make_shared<ZUNAPCAdaptorGroupTableViewCell>(identifier); },
        kAlbumListCellIdentifier);
    const CGFloat bottom =
        owner && owner->multiplePick() ? ZUNPhotoPickerStyleSheet::currentStyleSheet()->bottomBarHeight() : 0;
    table->setContentInset(UIEdgeInsetsMake(0, 0, bottom, 0));
    table->setSeparatorStyle(0);
    std::weak_ptr<ZUNPhotoPickerViewController> weakOwner = owner_;
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStylePlain, self<NSObject>(),
                                       bindWeak(weakOwner, &ZUNPhotoPickerViewController::cancel)));
    std::weak_ptr<ZUNPhotoPickerAlbumListViewController> weak = self<ZUNPhotoPickerAlbumListViewController>();
    auto reload = [weak](const NSNotification&) {
        dispatch_async(dispatch_get_main_queue(), [weak] {
            if (auto strong = weak.lock()) strong->tableView()->reloadData();
        });
    };
    auto center = NSNotificationCenter::defaultCenter();
    tokens_.push_back(center->addObserverForName(ZUNAPCPhotoLibraryChangedNotification, nullptr, nullptr, reload));
    tokens_.push_back(
        center->addObserverForName(ZUNAPCPhotoLibraryGroupsAvailableNotification, nullptr, nullptr, reload));
}

void ZUNPhotoPickerAlbumListViewController::viewWillAppear(bool animated) {
    ZUNUITableViewController::viewWillAppear(animated);
    if (auto owner = owner_.lock()) owner->setPickedBarHidden(false, animated);
}

void ZUNPhotoPickerAlbumListViewController::reloadData() {
    tableView()->reloadData();
    tryOpenMainAlbum();
}

void ZUNPhotoPickerAlbumListViewController::tryOpenMainAlbum() {
    auto owner = owner_.lock();
    if (!owner || !owner->library() || !ZUNPhotoPickerPermission::hasPermissionForPhoto()) return;
    auto navigation = navigationController();
    if (!navigation || navigation->topViewController() != shared_from_this()) return;
    openAlbumAtIndex(owner->library()->defaultAssetsGroupIndex(), false);
}

void ZUNPhotoPickerAlbumListViewController::openAlbumAtIndex(long index, bool animated) {
    auto owner = owner_.lock();
    auto grid = ZUNPhotoPickerAlbumViewController::initWithOwner(owner, index);
    if (grid && navigationController()) navigationController()->pushViewController(grid, animated);
}

long ZUNPhotoPickerAlbumListViewController::indexWithDefaultGroupAtTopForIndex(long row) const {
    auto owner = owner_.lock();
    if (!owner || !owner->library() || owner->library()->numberOfGroups() == 0) return row;
    const long defaultIndex = owner->library()->defaultAssetsGroupIndex();
    if (row == 0) return defaultIndex;
    return defaultIndex >= row ? row - 1 : row;
}

NSInteger ZUNPhotoPickerAlbumListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    auto owner = owner_.lock();
    return owner && owner->library() ? owner->library()->numberOfGroups() : 0;
}

std::shared_ptr<UITableViewCell> ZUNPhotoPickerAlbumListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNAPCAdaptorGroupTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kAlbumListCellIdentifier, indexPath));
    auto owner = owner_.lock();
    if (!cell || !owner || !owner->library()) return cell;
    const auto& library = owner->library();
    const long index = indexWithDefaultGroupAtTopForIndex(indexPath.row);
    cell->setGroupPosterImage(library->posterImageForGroupAtIndex(index));
    cell->setGroupName(library->nameForGroupAtIndex(index).value_or(""));
    cell->setGroupNumberOfImage(library->numberOfAssetsForGroupAtIndex(index) +
                                static_cast<long>(owner->cameraPhotos().size()));
    return cell;
}

CGFloat ZUNPhotoPickerAlbumListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ZUNAPCAdaptorGroupTableViewCell::defaultHeight();
}

void ZUNPhotoPickerAlbumListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    openAlbumAtIndex(indexWithDefaultGroupAtTopForIndex(indexPath.row), true);
}
