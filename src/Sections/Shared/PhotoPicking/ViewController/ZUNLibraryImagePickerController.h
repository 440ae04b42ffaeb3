#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCGroupTableViewCell.h"

class UINavigationController;
class UIViewController;
class ZUNAPCAsset;
class ZUNAPCPhotoLibraryDataSourceProtocol;
class ZUNBasePickerController;

// The client of the library and camera pickers. Called on the main thread, on
// a later turn than the screens' dismissal.
class ZUNAssetsPickerControllerDelegate {
public:
    virtual ~ZUNAssetsPickerControllerDelegate() = default;
    // The chosen photos in choice order.
    virtual void pickerControllerDidFinishWithAssets(ZUNBasePickerController& picker,
                                                     const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) = 0;
    // Told of a cancel only when respondsToPickerControllerDidCancel.
    virtual bool respondsToPickerControllerDidCancel() const { return false; }
    virtual void pickerControllerDidCancel(ZUNBasePickerController&) {}
};

// A picker presented over a controller that reports to its delegate (held
// weakly). Main thread.
class ZUNBasePickerController : public NSObject {
public:
    std::weak_ptr<ZUNAssetsPickerControllerDelegate> delegate;
    virtual void presentInViewController(const std::shared_ptr<UIViewController>& controller);
};

// The library picker: the album list with the default album's grid pushed,
// choosing up to maxChosen photos (a maximum of 1: a tap chooses and
// finishes, through the post-processing screen when one is set). The screens
// hold the picker; the caller may drop it once presented. Also the factory of
// photo-library sources (any thread) and the class-wide settings that the
// launch sets before any picker exists (main thread). Main thread otherwise.
class ZUNLibraryImagePickerController : public ZUNBasePickerController {
public:
    using NavigationControllerFactory =
        std::function<std::shared_ptr<UINavigationController>(const std::shared_ptr<UIViewController>& root)>;

    // A new source at every call: the Photos source on system 8.0 and later,
    // the assets-library source below (the versions compared numerically).
    static std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> createDataSource();

    // Class-wide settings, copied by each new picker: the status-bar style,
    // the navigation controller that hosts the screens (a plain one until
    // set; none is ignored), the side of the grid's square items (79 until
    // set; spacing 1).
    static void setGlobalPreferredStatusBarStyle(long style);
    static long globalPreferredStatusBarStyle();
    static void setGlobalNavigationControllerClass(NavigationControllerFactory factory);
    static void setGlobalGroupDetailItemSide(CGFloat side);
    static CGFloat globalGroupDetailItemSide();

    // The cell class of the album list's rows: makes one with a reuse
    // identifier, or none. Only table cells that are album rows qualify.
    using GroupTableViewCellClass =
        std::function<std::shared_ptr<UITableViewCell>(const std::optional<std::string>& reuseIdentifier)>;
    template <class Cell>
    requires std::derived_from<Cell, UITableViewCell> &&
        std::derived_from<Cell, ZUNLibraryImageGroupTableViewCellProtocol>
    static GroupTableViewCellClass groupTableViewCellClassOf() {
        return [](const std::optional<std::string>& reuseIdentifier) {
            return std::static_pointer_cast<UITableViewCell>(std::make_shared<Cell>(reuseIdentifier));
        };
    }
    // Class-wide: ZUNAPCGroupTableViewCell until set.
    template <class Cell>
    requires std::derived_from<Cell, UITableViewCell> &&
        std::derived_from<Cell, ZUNLibraryImageGroupTableViewCellProtocol>
    static void setGlobalGroupTableViewCellClass() {
        setGlobalGroupTableViewCellClass(groupTableViewCellClassOf<Cell>());
    }
    template <class Cell>
    requires std::derived_from<Cell, UITableViewCell> &&
        std::derived_from<Cell, ZUNLibraryImageGroupTableViewCellProtocol>
    void setGroupTableViewCellClass() { groupTableViewCellClass = groupTableViewCellClassOf<Cell>(); }
    // The launch's values: the light status bar (1), the app's navigation
    // controller, the adaptor's album rows, items a quarter of the screen
    // width less one point.
    static void configureForApp();

    ZUNLibraryImagePickerController();

    long preferredStatusBarStyle = 0;
    NavigationControllerFactory navigationControllerClass;
    CGFloat groupDetailItemSide = 79;
    GroupTableViewCellClass groupTableViewCellClass;
    // A post-processing screen (a ZUNAPCImageProcessorViewControllerProtocol)
    // after a single choice; none by default.
    std::shared_ptr<UIViewController> customViewControllerAfterChosenImage;

    long maxChosen() const { return maxChosen_; }
    // Values below 1 are ignored.
    void setMaxChosen(long maximum);

    void presentInViewController(const std::shared_ptr<UIViewController>& controller) override;

    // The chosen list (choice order; never two equal photos).
    long indexOfAsset(const std::shared_ptr<ZUNAPCAsset>& asset) const;
    bool hasAsset(const std::shared_ptr<ZUNAPCAsset>& asset) const;
    bool canAddMoreAsset() const;
    // No check against the maximum: the screens ask canAddMoreAsset first.
    void addAsset(const std::shared_ptr<ZUNAPCAsset>& asset);
    void insertAsset(const std::shared_ptr<ZUNAPCAsset>& asset, long index);
    void removeAsset(const std::shared_ptr<ZUNAPCAsset>& asset);
    long assetsCount() const { return static_cast<long>(chosenAssets_.size()); }
    long maxAssetsCount() const { return maxChosen_; }
    std::shared_ptr<ZUNAPCAsset> assetAtIndex(long index) const;
    void removeAllAssets() { chosenAssets_.clear(); }
    // "最多只能选择%ld张照片" with the maximum.
    std::string hintOfReachingMaxAssetsCount() const;
    // Report the chosen list (then empty) or the cancel to the delegate on a
    // later turn of the main queue; sent by the screens after they have gone.
    void didFinish();
    void didCancel();

private:
    static void setGlobalGroupTableViewCellClass(GroupTableViewCellClass cellClass);

    long maxChosen_ = 1;
    std::vector<std::shared_ptr<ZUNAPCAsset>> chosenAssets_;
};
