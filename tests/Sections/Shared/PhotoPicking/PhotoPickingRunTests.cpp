#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCAdaptorGroupTableViewCell.h"
#include "Sections/Shared/PhotoPicking/View/ZUNDefaultCameraOverlayView.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPhotoPickerAlbumCollectionViewCell.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorAvatarCutterViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumListViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerLoadingViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Photos = std::vector<std::shared_ptr<ZUNAPCAsset>>;

// A library of photos, a window with a screen to present from, and the run
// the photo picker presents there.
class PhotoPickingRun : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        for (int i = 0; i < 16; ++i) {
            saved.push_back(library->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(60 + i, 40), 1),
                                                       PHAssetMediaType::Image,
                                                       NSDate::dateWithTimeIntervalSince1970(100 + i)));
        }
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }

    void open(long limit) {
        ZUNPhotoPicker::picker()->pickPhotoFromViewController(root, limit, [this](const std::optional<Photos>& photos) {
            deliveries.push_back(photos);
            presentedAtDelivery = root->presentedViewController() != nullptr;
        });
        settle();
    }
    void settle() { settleScreens(window); }
    std::shared_ptr<ZUNPhotoPickerViewController> run() const {
        return std::dynamic_pointer_cast<ZUNPhotoPickerViewController>(root->presentedViewController());
    }
    std::shared_ptr<ZUNPhotoPickerAlbumViewController> grid() const {
        auto picker = run();
        return picker ? std::dynamic_pointer_cast<ZUNPhotoPickerAlbumViewController>(picker->topViewController())
                      : nullptr;
    }
    std::shared_ptr<ZUNPhotoPickerAlbumCollectionViewCell> cell(long item) const {
        return std::dynamic_pointer_cast<ZUNPhotoPickerAlbumCollectionViewCell>(
            grid()->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }
    // Taps the check button of the grid's item (1: the newest photo).
    bool tapCheck(long item) {
        auto photoCell = cell(item);
        if (!photoCell) return false;
        const bool tapped = PlatformTouchSimulator::tap(photoCell->checkButton());
        runUntilIdle();
        return tapped;
    }
    std::string pickedIdentifiers() const {
        std::string out;
        for (const auto& photo : run()->pickedPhotos())
            out += std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(photo)->asset()->localIdentifier() + " ";
        return out;
    }

    std::shared_ptr<PHPhotoLibrary> library = PHPhotoLibrary::sharedPhotoLibrary();
    std::vector<std::shared_ptr<PHAsset>> saved;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<ZUNUIViewController> root = std::make_shared<ZUNUIViewController>();
    std::vector<std::optional<Photos>> deliveries;
    bool presentedAtDelivery = false;
};

// The limits of a run: at most 9 photos and at most the caller's limit; the
// hint names the limit reached; the strip's empty title follows the limit.
TEST_F(PhotoPickingRun, LimitsThroughTheGrid) {
    struct Case {
        long limit;
        int taps;
        std::size_t picked;
        std::optional<std::string> hint;
        std::optional<std::string> emptyTitle;
    };
    const Case cases[] = {
        {3, 4, 3, "你只能选择3张相片了", "还可添加3张相片"},
        {20, 10, 9, "你一次最多只能选择9张相片", std::nullopt},
        {9, 10, 9, "你一次最多只能选择9张相片", "还可添加9张相片"},
        {6, 2, 2, std::nullopt, "还可添加6张相片"},
        {12, 1, 1, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        ZUNProgressHUD::dismiss();
        runUntilIdle();
        open(c.limit);
        ASSERT_NE(grid(), nullptr);
        ASSERT_NE(run()->bottomView(), nullptr);
        EXPECT_EQ(run()->bottomView()->emptyTitle(), c.emptyTitle);
        for (int i = 1; i <= c.taps; ++i) EXPECT_TRUE(tapCheck(i));
        EXPECT_EQ(run()->pickedPhotos().size(), c.picked);
        if (c.hint) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), *c.hint);
            // The refused photo's check stays empty.
            EXPECT_FALSE(cell(c.taps)->isChecked());
        }
        EXPECT_TRUE(cell(1)->isChecked());
        EXPECT_EQ(run()->bottomView()->doneButton()->titleForState(UIControlStateNormal),
                  "完成 " + std::to_string(c.picked));
        run()->complete();
        settle();
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    ASSERT_EQ(deliveries.size(), std::size(cases));
}

TEST_F(PhotoPickingRun, ALimitOfZeroOrLessOpensNothing) {
    for (long limit : {0L, -2L}) {
        open(limit);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(ZUNProgressHUD::currentStatus(), "你只能选择0张相片了");
    }
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0], std::nullopt);
}

// Delivery: the pick order minus discards (from the grid and the strip),
// once, after the picker has left the screen.
TEST_F(PhotoPickingRun, DeliveryIsThePickOrderOnceAfterDismissal) {
    open(9);
    ASSERT_TRUE(tapCheck(2));  // B
    ASSERT_TRUE(tapCheck(1));  // A
    ASSERT_TRUE(tapCheck(4));  // C
    ASSERT_TRUE(tapCheck(5));  // D
    const auto a = run()->pickedPhotos()[1];
    const auto c = run()->pickedPhotos()[2];
    ASSERT_TRUE(tapCheck(2));  // B discarded in the grid
    EXPECT_FALSE(cell(2)->isChecked());
    // D discarded with its delete button in the strip.
    auto strip = run()->bottomView();
    strip->layoutIfNeeded();
    auto stripCell = std::dynamic_pointer_cast<ZUNPickedItemCollectionViewCell>(
        strip->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
    ASSERT_NE(stripCell, nullptr);
    ASSERT_TRUE(stripCell->deleteBlock);
    stripCell->deleteBlock();
    runUntilIdle();
    EXPECT_FALSE(cell(5)->isChecked());
    ASSERT_EQ(run()->pickedPhotos().size(), 2u);

    auto picker = run();
    EXPECT_TRUE(PlatformTouchSimulator::tap(strip->doneButton()));
    runUntilIdle();
    EXPECT_TRUE(deliveries.empty());  // not before the dismissal has ended
    settle();
    picker->complete();  // a second completion delivers nothing
    settle();
    ASSERT_EQ(deliveries.size(), 1u);
    ASSERT_TRUE(deliveries[0]);
    ASSERT_EQ(deliveries[0]->size(), 2u);
    EXPECT_TRUE((*deliveries[0])[0]->isEqualToAsset(*a));
    EXPECT_TRUE((*deliveries[0])[1]->isEqualToAsset(*c));
    EXPECT_FALSE(presentedAtDelivery);
}

TEST_F(PhotoPickingRun, CancellingWithPicksAsksFirst) {
    open(9);
    ASSERT_TRUE(tapCheck(1));
    ASSERT_TRUE(tapCheck(2));
    run()->cancel();
    settle();
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(run()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "已选择2张照片，确定取消选择？");
    ASSERT_EQ(sheet->actions().size(), 2u);
    EXPECT_TRUE(sheet->tapButtonAtIndex(1));  // "取消": the run goes on
    settle();
    EXPECT_NE(run(), nullptr);
    EXPECT_EQ(run()->pickedPhotos().size(), 2u);
    EXPECT_TRUE(deliveries.empty());

    run()->cancel();
    settle();
    sheet = std::dynamic_pointer_cast<UIAlertController>(run()->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->tapButtonAtIndex(0));  // "确定"
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], std::nullopt);

    // Nothing picked: no question.
    open(9);
    run()->cancel();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1], std::nullopt);
}

// The browser opened from the grid picks and un-picks through the run; the
// grid's cell follows, whether it was visible or not.
TEST_F(PhotoPickingRun, TheBrowserPicksAndUnpicksAndTheGridFollows) {
    open(9);
    ASSERT_TRUE(tapCheck(2));
    ASSERT_TRUE(grid()->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
    settle();
    auto browser = std::dynamic_pointer_cast<ZUNAPCAssetPhotoBrowserViewController>(run()->topViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->assets().size(), 16u);
    EXPECT_TRUE(browser->pickedBarButtonShowsPicked());
    browser->pickedBarButtonTouched();
    runUntilIdle();
    EXPECT_FALSE(browser->pickedBarButtonShowsPicked());
    EXPECT_TRUE(run()->pickedPhotos().empty());
    browser->pickedBarButtonTouched();
    EXPECT_TRUE(browser->pickedBarButtonShowsPicked());
    browser->pickedBarButtonTouched();
    run()->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(cell(2)->isChecked());

    // From the strip: the browser over the picked photos.
    ASSERT_TRUE(tapCheck(3));
    ASSERT_TRUE(tapCheck(1));
    run()->pickedItemViewDidSelectItemAtIndex(*run()->bottomView(), 1);
    settle();
    browser = std::dynamic_pointer_cast<ZUNAPCAssetPhotoBrowserViewController>(run()->topViewController());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->assets().size(), 2u);
    EXPECT_TRUE(browser->assets()[1]->isEqualToAsset(*run()->pickedPhotos()[1]));
}

// The check circles and the strip's delete icon are the bundle's pictures.
TEST_F(PhotoPickingRun, CheckCirclesAreTheBundlesPictures) {
    const std::pair<const char*, CGFloat> pictures[] = {{"radiobox_normal", 19},
                                                        {"radiobox_checked", 19},
                                                        {"radiobox_big", 30},
                                                        {"radiobox_big_checked", 30},
                                                        {"hero_close", 20}};
    for (const auto& [name, side] : pictures) {
        SCOPED_TRACE(name);
        auto image = UIImage::imageNamed(name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size().width, side);
        EXPECT_EQ(image->size().height, side);
    }
    open(9);
    ASSERT_TRUE(tapCheck(1));
    EXPECT_EQ(cell(1)->checkButton()->imageForState(UIControlStateNormal), UIImage::imageNamed("radiobox_checked"));
    EXPECT_EQ(cell(2)->checkButton()->imageForState(UIControlStateNormal), UIImage::imageNamed("radiobox_normal"));
}

TEST_F(PhotoPickingRun, SinglePickEndsAtTheFirstTap) {
    std::vector<std::shared_ptr<ZUNAPCAsset>> got;
    ZUNPhotoPicker::picker()->singlePickPhotoFromViewController(
        root, [&](const std::shared_ptr<ZUNAPCAsset>& photo) { got.push_back(photo); }, nullptr, true, false);
    settle();
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(run()->bottomView(), nullptr);
    EXPECT_FALSE(cell(1)->checkable());
    EXPECT_TRUE(grid()->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(3, 0)));
    settle();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(got[0])->asset(), saved[13]);
}

// A single pick with the avatar cutter from a page that is itself presented
// two deep (as the profile is when another app's link opens it): the cutter's
// cancel takes only the cutter away, its confirm the cutter and the run; the
// page stays on screen with the presentations below it.
TEST_F(PhotoPickingRun, TheCuttersButtonsDismissOnlyWhatThePickPresented) {
    auto middle = std::make_shared<ZUNUIViewController>();
    auto page = std::make_shared<ZUNUIViewController>();
    auto pageNavigation = UINavigationController::initWithRootViewController(page);
    root->presentViewController(middle, false, nullptr);
    middle->presentViewController(pageNavigation, false, nullptr);
    settle();
    std::vector<std::shared_ptr<ZUNAPCAsset>> got;
    auto cutter = ZUNAPCAdaptorAvatarCutterViewController::create();
    ZUNPhotoPicker::picker()->singlePickPhotoFromViewController(
        page, [&](const std::shared_ptr<ZUNAPCAsset>& photo) { got.push_back(photo); }, cutter, true, true);
    settle();
    auto picker = std::dynamic_pointer_cast<ZUNPhotoPickerViewController>(pageNavigation->presentedViewController());
    ASSERT_NE(picker, nullptr);
    auto photoGrid = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumViewController>(picker->topViewController());
    ASSERT_NE(photoGrid, nullptr);
    auto pickAndCut = [&] {
        photoGrid->collectionView()->layoutIfNeeded();
        EXPECT_TRUE(photoGrid->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
        settle();
        EXPECT_EQ(cutter->navigationController(), picker->presentedViewController());
        EXPECT_NE(cutter->view()->window(), nullptr);
    };
    auto stillOnScreen = [&] {
        EXPECT_EQ(root->presentedViewController(), middle);
        EXPECT_EQ(middle->presentedViewController(), pageNavigation);
    };

    pickAndCut();
    cutter->navigationItem()->leftBarButtonItem()->simulateTap();
    settle();
    EXPECT_EQ(picker->presentedViewController(), nullptr);
    EXPECT_EQ(pageNavigation->presentedViewController(), picker) << "cancel leaves the run open";
    EXPECT_TRUE(got.empty());

    pickAndCut();
    cutter->navigationItem()->rightBarButtonItem()->simulateTap();
    settle();
    EXPECT_EQ(pageNavigation->presentedViewController(), nullptr);
    EXPECT_EQ(picker->presentingViewController(), nullptr);
    EXPECT_NE(page->view()->window(), nullptr);
    stillOnScreen();
    ASSERT_EQ(got.size(), 1u);
    auto cut = got[0] ? got[0]->fullResolutionImage() : nullptr;
    ASSERT_NE(cut, nullptr);
    // The square under the circle, to the whole pixels the cut takes.
    EXPECT_NEAR(cut->size().width, cut->size().height, 1);
}

// Library changes while the run is open.
TEST_F(PhotoPickingRun, ADeletedPhotoReloadsTheGridAndADeletedAlbumPopsToTheList) {
    auto album = library->simulateCreateAlbum("Trip");
    ASSERT_TRUE(library->simulateAddAssetsToAlbum(album->localIdentifier(), {saved[0], saved[1]}));
    open(9);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->photos().size(), 16u);
    ASSERT_TRUE(tapCheck(1));
    ASSERT_TRUE(library->simulateDeleteAsset(saved[15]->localIdentifier()));
    ASSERT_TRUE(runUntil([&] { return grid()->photos().size() == 15u; }, 10));
    // The picked list is left as it was.
    EXPECT_EQ(run()->pickedPhotos().size(), 1u);

    // Open the user's album (the last row), then delete it.
    auto list = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumListViewController>(run()->viewControllers().front());
    ASSERT_NE(list, nullptr);
    const long rows = list->tableView()->numberOfRowsInSection(0);
    list->openAlbumAtIndex(list->indexWithDefaultGroupAtTopForIndex(rows - 1), false);
    settle();
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->title(), "Trip");
    EXPECT_EQ(grid()->photos().size(), 2u);
    ASSERT_TRUE(library->simulateDeleteAlbum(album->localIdentifier()));
    ASSERT_TRUE(runUntil([&] { return run()->topViewController() == list; }, 10));
    settle();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), rows - 1);
}

// The album list's rows have the album cell's height, one under the other.
TEST_F(PhotoPickingRun, AlbumRowsHaveTheAlbumCellsHeight) {
    library->simulateCreateAlbum("Trip");
    open(9);
    auto list = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumListViewController>(run()->viewControllers().front());
    ASSERT_NE(list, nullptr);
    run()->popToViewController(list, false);
    settle();
    auto& table = *list->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    const CGFloat height = ZUNAPCAdaptorGroupTableViewCell::defaultHeight();
    ASSERT_NE(height, table.rowHeight());
    for (long row = 0; row < 2; ++row) {
        auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->frame(), CGRectMake(0, row * height, table.bounds().size.width, height)) << row;
    }
}

// The camera cell opens the camera; in multi pick it shows its own controls
// and no confirm step, so the shot joins the grid first, picked, and the
// camera goes away.
TEST_F(PhotoPickingRun, TheCameraCellTakesAPhotoIntoTheRun) {
    PlatformCamera::setAccess(PlatformCamera::Access::Authorized);
    auto shotImage = std::make_shared<UIImage>(CGSizeMake(1280, 960), 1);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, shotImage);
    open(9);
    ASSERT_TRUE(grid()->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    settle();
    auto camera = std::dynamic_pointer_cast<UIImagePickerController>(grid()->presentedViewController());
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->platformCameraState(), UIImagePickerController::PlatformCameraState::Live);
    EXPECT_FALSE(camera->showsCameraControls());
    auto overlay = std::dynamic_pointer_cast<ZUNDefaultCameraOverlayView>(camera->cameraOverlayView());
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->takePicturePlaceView()->subviews().size(), 1u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(overlay->takePicturePlaceView()->subviews()[0]));
    settle();
    EXPECT_EQ(grid()->presentedViewController(), nullptr);
    ASSERT_EQ(run()->cameraPhotos().size(), 1u);
    EXPECT_EQ(run()->cameraPhotos()[0]->fullResolutionImage(), shotImage);
    EXPECT_EQ(grid()->photos().size(), 17u);
    EXPECT_TRUE(run()->photoPicked(run()->cameraPhotos()[0]));
    EXPECT_TRUE(cell(1)->isChecked());

    // With the camera refused, the cell explains and opens nothing.
    PlatformCamera::setAccess(PlatformCamera::Access::Denied);
    ASSERT_TRUE(grid()->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    settle();
    EXPECT_EQ(std::dynamic_pointer_cast<UIImagePickerController>(grid()->presentedViewController()), nullptr);
}

// Photos refused: the first screen stays, says which access is missing and
// where to grant it, and offers what is still possible.
TEST_F(PhotoPickingRun, RefusedPhotosLeaveTheFirstScreenWithWhatIsStillPossible) {
    const std::string name = "ZunApp";  // the bundle's display name
    const struct {
        PHAuthorizationStatus photos;
        PlatformCamera::Access cameraAccess;
        const char* system;
        std::string text;
        bool settings;
        bool camera;
    } cases[] = {
        {PHAuthorizationStatus::Denied, PlatformCamera::Access::Authorized, "9.3",
         "没有照片权限\n请到系统“设置-" + name + "”选项中开启", true, true},
        {PHAuthorizationStatus::Restricted, PlatformCamera::Access::Denied, "9.3",
         "没有照片和相机权限\n请到系统“设置-" + name + "”选项中开启", true, false},
        {PHAuthorizationStatus::Denied, PlatformCamera::Access::Authorized, "7.1",
         "没有照片权限\n请在系统“设置-隐私-照片”选项中\n允许" + name + "访问你的手机相册", false, true},
        {PHAuthorizationStatus::Denied, PlatformCamera::Access::Restricted, "7.1",
         "没有照片和相机权限\n请在系统“设置-隐私-照片/相机”选项中\n允许" + name + "访问你的手机相册/相机", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PlatformDevice::setSystemVersion(c.system);
        PHPhotoLibrary::simulateAuthorizationStatus(c.photos);
        PlatformCamera::setAccess(c.cameraAccess);
        open(9);
        auto first = std::dynamic_pointer_cast<ZUNPhotoPickerLoadingViewController>(run()->topViewController());
        ASSERT_NE(first, nullptr);
        // The access check answers on the main queue after the screen shows.
        EXPECT_TRUE(runUntil([&] { return !first->isLoading(); }, 10));
        EXPECT_EQ(first->loadingView()->superview(), nullptr);
        EXPECT_EQ(first->messageText(), c.text);
        EXPECT_EQ(PlatformViewIsVisible(*first->settingButton()), c.settings);
        EXPECT_EQ(PlatformViewIsVisible(*first->cameraButton()), c.camera);
        EXPECT_EQ(PlatformViewIsVisible(*first->orLabel()), c.camera);
        // The picked strip shows only while the camera can add to it.
        EXPECT_EQ(run()->bottomView()->frame().origin.y < run()->view()->bounds().size.height, c.camera);
        if (c.settings) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(first->settingButton()));
            EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().back(), UIApplicationOpenSettingsURLString);
        }
        run()->cancel();
        settle();
        ASSERT_EQ(run(), nullptr);
    }
    EXPECT_EQ(deliveries.size(), 4u);
}

// The camera of the first screen: a shot in multi pick is picked and the
// screen comes back with it in the strip.
TEST_F(PhotoPickingRun, TheFirstScreensCameraAddsToTheRun) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    PlatformCamera::setAccess(PlatformCamera::Access::Authorized);
    auto shotImage = std::make_shared<UIImage>(CGSizeMake(1280, 960), 1);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, shotImage);
    open(9);
    auto first = std::dynamic_pointer_cast<ZUNPhotoPickerLoadingViewController>(run()->topViewController());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(first->cameraButton()));
    settle();
    auto camera = std::dynamic_pointer_cast<UIImagePickerController>(first->presentedViewController());
    ASSERT_NE(camera, nullptr);
    auto overlay = std::dynamic_pointer_cast<ZUNDefaultCameraOverlayView>(camera->cameraOverlayView());
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->takePicturePlaceView()->subviews().size(), 1u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(overlay->takePicturePlaceView()->subviews()[0]));
    settle();
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(run()->topViewController(), first);
    ASSERT_EQ(run()->pickedPhotos().size(), 1u);
    EXPECT_EQ(run()->pickedPhotos()[0]->fullResolutionImage(), shotImage);
    EXPECT_EQ(run()->cameraPhotos().size(), 1u);
    EXPECT_EQ(run()->numberOfItemsInPickedItemView(*run()->bottomView()), 1);
    run()->complete();
    settle();
    ASSERT_EQ(deliveries.size(), 1u);
    ASSERT_TRUE(deliveries[0]);
    ASSERT_EQ(deliveries[0]->size(), 1u);
    EXPECT_EQ((*deliveries[0])[0]->fullResolutionImage(), shotImage);
}

// A camera shot in multi pick leads every album's grid and raises every
// album's count in the list; it is picked.
TEST_F(PhotoPickingRun, ACameraShotLeadsEveryAlbumAndRaisesEveryCount) {
    auto album = library->simulateCreateAlbum("Trip");
    ASSERT_TRUE(library->simulateAddAssetsToAlbum(album->localIdentifier(), {saved[0]}));
    open(9);
    auto list = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumListViewController>(run()->viewControllers().front());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(runUntil([&] { return run()->library()->isAvailable(); }, 10));
    const long rows = list->tableView()->numberOfRowsInSection(0);
    std::vector<long> before;
    for (long row = 0; row < rows; ++row)
        before.push_back(
            run()->library()->numberOfAssetsForGroupAtIndex(list->indexWithDefaultGroupAtTopForIndex(row)));

    auto shot = std::make_shared<ZUNAPCImageAsset>(std::make_shared<UIImage>(CGSizeMake(1280, 960), 1));
    grid()->cameraPhotosTaken({shot});
    settle();
    EXPECT_EQ(grid()->photos().front(), shot);
    EXPECT_TRUE(run()->photoPicked(shot));
    EXPECT_TRUE(cell(1)->isChecked());

    for (long row = 0; row < rows; ++row) {
        auto albumCell = std::dynamic_pointer_cast<ZUNAPCAdaptorGroupTableViewCell>(
            list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(row, 0)));
        ASSERT_NE(albumCell, nullptr);
        EXPECT_EQ(albumCell->numberLabel()->text(), std::to_string(before[row] + 1) + " 相片") << row;
    }
    list->openAlbumAtIndex(list->indexWithDefaultGroupAtTopForIndex(rows - 1), false);
    settle();
    ASSERT_EQ(grid()->photos().size(), 2u);
    EXPECT_EQ(grid()->photos().front(), shot);
}

}  // namespace
