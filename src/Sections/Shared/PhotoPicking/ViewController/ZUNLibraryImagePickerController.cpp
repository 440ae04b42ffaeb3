#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCAdaptorGroupTableViewCell.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCGroupTableViewController.h"

namespace {

struct LibraryPickerGlobals {
    long statusBarStyle = 0;
    ZUNLibraryImagePickerController::NavigationControllerFactory navigation =
        [](const std::shared_ptr<UIViewController>& root) {
            return UINavigationController::initWithRootViewController(root);
        };
    CGFloat itemSide = 79;
    ZUNLibraryImagePickerController::GroupTableViewCellClass groupCell =
        ZUNLibraryImagePickerController::groupTableViewCellClassOf<ZUNAPCGroupTableViewCell>();
};

LibraryPickerGlobals& libraryPickerGlobals() {
    static LibraryPickerGlobals globals;
    return globals;
}

}  // namespace

void ZUNBasePickerController::presentInViewController(const std::shared_ptr<UIViewController>&) {}

std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> ZUNLibraryImagePickerController::createDataSource() {
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return ZUNAPCALPhotoLibrary::create();
    return ZUNAPCPHPhotoLibrary::create();
}

void ZUNLibraryImagePickerController::setGlobalPreferredStatusBarStyle(long style) {
    libraryPickerGlobals().statusBarStyle = style;
}

long ZUNLibraryImagePickerController::globalPreferredStatusBarStyle() {
    return libraryPickerGlobals().statusBarStyle;
}

void ZUNLibraryImagePickerController::setGlobalNavigationControllerClass(NavigationControllerFactory factory) {
    if (factory) libraryPickerGlobals().navigation = std::move(factory);
}

void ZUNLibraryImagePickerController::setGlobalGroupDetailItemSide(CGFloat side) {
    libraryPickerGlobals().itemSide = side;
}

CGFloat ZUNLibraryImagePickerController::globalGroupDetailItemSide() {
    return libraryPickerGlobals().itemSide;
}

void ZUNLibraryImagePickerController::setGlobalGroupTableViewCellClass(GroupTableViewCellClass cellClass) {
    if (cellClass) libraryPickerGlobals().groupCell = std::move(cellClass);
}

void ZUNLibraryImagePickerController::configureForApp() {
    setGlobalPreferredStatusBarStyle(1);
    setGlobalNavigationControllerClass([](const std::shared_ptr<UIViewController>& root) {
        return std::static_pointer_cast<UINavigationController>(
            ZUNUINavigationController::initWithRootViewController(root));
    });
    setGlobalGroupTableViewCellClass<ZUNAPCAdaptorGroupTableViewCell>();
    setGlobalGroupDetailItemSide(UIScreen::mainScreen()->bounds().size.width / 720 * 180 - 1);
}

ZUNLibraryImagePickerController::ZUNLibraryImagePickerController()
    : preferredStatusBarStyle(libraryPickerGlobals().statusBarStyle),
      navigationControllerClass(libraryPickerGlobals().navigation),
      groupDetailItemSide(libraryPickerGlobals().itemSide),
      groupTableViewCellClass(libraryPickerGlobals().groupCell) {}

void ZUNLibraryImagePickerController::setMaxChosen(long maximum) {
    if (maximum >= 1) maxChosen_ = maximum;
}

void ZUNLibraryImagePickerController::presentInViewController(const std::shared_ptr<UIViewController>& controller) {
    auto list = std::make_shared<ZUNAPCGroupTableViewController>();
    list->pickerController = std::static_pointer_cast<ZUNLibraryImagePickerController>(shared_from_this());
    list->library = createDataSource();
    auto navigation = navigationControllerClass(list);
    if (controller && navigation) controller->presentViewController(navigation, true, nullptr);
}

long ZUNLibraryImagePickerController::indexOfAsset(const std::shared_ptr<ZUNAPCAsset>& asset) const {
    auto index = ZUNAPCAssetIndexInList(chosenAssets_, asset);
    return index ? static_cast<long>(*index) : -1;
}

bool ZUNLibraryImagePickerController::hasAsset(const std::shared_ptr<ZUNAPCAsset>& asset) const {
    return indexOfAsset(asset) >= 0;
}

bool ZUNLibraryImagePickerController::canAddMoreAsset() const {
    return assetsCount() < maxChosen_;
}

void ZUNLibraryImagePickerController::addAsset(const std::shared_ptr<ZUNAPCAsset>& asset) {
    if (asset && !hasAsset(asset)) chosenAssets_.push_back(asset);
}

void ZUNLibraryImagePickerController::insertAsset(const std::shared_ptr<ZUNAPCAsset>& asset, long index) {
    if (!asset || hasAsset(asset) || index < 0 || index > assetsCount()) return;
    chosenAssets_.insert(chosenAssets_.begin() + index, asset);
}

void ZUNLibraryImagePickerController::removeAsset(const std::shared_ptr<ZUNAPCAsset>& asset) {
    const long index = indexOfAsset(asset);
    if (index >= 0) chosenAssets_.erase(chosenAssets_.begin() + index);
}

std::shared_ptr<ZUNAPCAsset> ZUNLibraryImagePickerController::assetAtIndex(long index) const {
    return index >= 0 && index < assetsCount() ? chosenAssets_[index] : nullptr;
}

std::string ZUNLibraryImagePickerController::hintOfReachingMaxAssetsCount() const {
    return "最多只能选择" + std::to_string(maxAssetsCount()) + "张照片";
}

void ZUNLibraryImagePickerController::didFinish() {
    auto chosen = chosenAssets_;
    chosenAssets_.clear();
    auto self = std::static_pointer_cast<ZUNLibraryImagePickerController>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [self, chosen] {
        if (auto client = self->delegate.lock()) client->pickerControllerDidFinishWithAssets(*self, chosen);
    });
}

void ZUNLibraryImagePickerController::didCancel() {
    chosenAssets_.clear();
    auto self = std::static_pointer_cast<ZUNLibraryImagePickerController>(shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [self] {
        auto client = self->delegate.lock();
        if (client && client->respondsToPickerControllerDidCancel()) client->pickerControllerDidCancel(*self);
    });
}
