#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCAdaptorGroupTableViewCell.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCCheckMark.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCGroupTableViewCell.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetsPreviewViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCGroupTableViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

namespace {

struct RecordingClient : ZUNAssetsPickerControllerDelegate {
    std::vector<std::vector<std::shared_ptr<ZUNAPCAsset>>> finished;
    int cancels = 0;
    void pickerControllerDidFinishWithAssets(ZUNBasePickerController&,
                                             const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) override {
        finished.push_back(assets);
    }
    bool respondsToPickerControllerDidCancel() const override { return true; }
    void pickerControllerDidCancel(ZUNBasePickerController&) override { ++cancels; }
};

// The app's window (alerts show from its front-most screen).
struct LibraryPickerAppDelegate : UIApplicationDelegate {
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

class LibraryImagePicker : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        appDelegate->mainWindow = window;
        UIApplication::sharedApplication()->setDelegate(appDelegate);
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        for (int i = 0; i < 12; ++i)
            saved.push_back(PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(
                std::make_shared<UIImage>(CGSizeMake(50 + i, 40), 1), PHAssetMediaType::Image,
                NSDate::dateWithTimeIntervalSince1970(100 + i)));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    // Presents a picker of the maximum and waits for the default album's grid.
    std::shared_ptr<ZUNAPCGroupDetailCollectionViewController> present(long maximum) {
        picker = std::make_shared<ZUNLibraryImagePickerController>();
        picker->setMaxChosen(maximum);
        picker->delegate = client;
        picker->presentInViewController(root);
        settle();
        std::shared_ptr<ZUNAPCGroupDetailCollectionViewController> grid;
        runUntil([&] {
            auto navigation = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
            grid = navigation ? std::dynamic_pointer_cast<ZUNAPCGroupDetailCollectionViewController>(
                                    navigation->topViewController())
                              : nullptr;
            return grid != nullptr;
        });
        settle();
        return grid;
    }
    void settle() { settleScreens(window); }
    void tapItem(const std::shared_ptr<ZUNAPCGroupDetailCollectionViewController>& grid, long item) {
        ASSERT_TRUE(grid->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
        runUntilIdle();
    }

    std::vector<std::shared_ptr<PHAsset>> saved;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<LibraryPickerAppDelegate> appDelegate = std::make_shared<LibraryPickerAppDelegate>();
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    std::shared_ptr<ZUNLibraryImagePickerController> picker;
};

// A change whose user info is absent or non-empty drops the chosen photos
// (they may be gone); an empty one keeps them.
TEST_F(LibraryImagePicker, ChangesDropTheChosenPhotosUnlessTheirUserInfoIsEmpty) {
    struct Case {
        const char* name;
        std::optional<Json> userInfo;
        long chosenAfter;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0},
        {"filled", Json{{"ALAssetLibraryUpdatedAssetsKey", Json::array({"assets-library://asset/1"})}}, 0},
        {"empty", Json::object(), 2},
    };
    auto grid = present(9);
    ASSERT_NE(grid, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker->removeAllAssets();
        tapItem(grid, 0);
        tapItem(grid, 3);
        ASSERT_EQ(picker->assetsCount(), 2);
        auto note = c.userInfo ? std::make_shared<NSNotification>(ZUNAPCPhotoLibraryChangedNotification,
                                                                  std::dynamic_pointer_cast<NSObject>(grid->library),
                                                                  *c.userInfo)
                               : std::make_shared<NSNotification>(ZUNAPCPhotoLibraryChangedNotification,
                                                                  std::dynamic_pointer_cast<NSObject>(grid->library));
        NSNotificationCenter::defaultCenter()->postNotification(note);
        runUntilIdle();
        EXPECT_EQ(picker->assetsCount(), c.chosenAfter);
        EXPECT_EQ(grid->rightToolBarButton()->isEnabled(), c.chosenAfter > 0);
    }
}

TEST_F(LibraryImagePicker, ChoosesUpToTheMaximumAndReportsInChoiceOrderAfterDismissal) {
    auto grid = present(3);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->assets().size(), 12u);
    EXPECT_EQ(grid->rightToolBarButton()->title(), "完成");
    EXPECT_FALSE(grid->rightToolBarButton()->isEnabled());
    tapItem(grid, 2);
    tapItem(grid, 0);
    tapItem(grid, 5);
    EXPECT_EQ(grid->rightToolBarButton()->title(), "完成 3");
    tapItem(grid, 6);  // a fourth: the hint, nothing chosen
    EXPECT_EQ(picker->assetsCount(), 3);
    settle();
    auto alert = PlatformAlertRecorder::frontmostAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertRecord().message, "最多只能选择3张照片");
    EXPECT_EQ(alert->alertRecord().buttonTitles, std::vector<std::string>{"确定"});
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
    settle();
    tapItem(grid, 0);  // un-chosen
    EXPECT_EQ(grid->rightToolBarButton()->title(), "完成 2");

    grid->done();
    runUntilIdle();
    EXPECT_TRUE(client->finished.empty());
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ASSERT_EQ(client->finished.size(), 1u);
    ASSERT_EQ(client->finished[0].size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(client->finished[0][0])->asset(), saved[9]);
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(client->finished[0][1])->asset(), saved[6]);
    EXPECT_EQ(picker->assetsCount(), 0);
}

// The preview shows the chosen photos in their order; its check mark takes a
// page's photo out of the list and puts it back at its place; a library
// change closes it. Driven by touches through the toolbar and the bar.
TEST_F(LibraryImagePicker, ThePreviewTogglesPagesKeepingTheChosenOrder) {
    auto grid = present(9);
    ASSERT_NE(grid, nullptr);
    for (long item : {4, 1, 7}) tapItem(grid, item);
    const auto chosenOrder = [&] {
        std::vector<std::shared_ptr<PHAsset>> order;
        for (long i = 0; i < picker->assetsCount(); ++i)
            order.push_back(std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(picker->assetAtIndex(i))->asset());
        return order;
    };
    const auto before = chosenOrder();
    auto navigation = grid->navigationController();
    auto previewButton = navigation->toolbar()->platformViewForItem(grid->leftToolBarButton());
    ASSERT_TRUE(previewButton);
    ASSERT_TRUE(PlatformTouchSimulator::tap(previewButton));
    settle();
    auto preview = std::dynamic_pointer_cast<ZUNAPCAssetsPreviewViewController>(navigation->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->title(), "预览");
    ASSERT_EQ(preview->assets().size(), 3u);
    EXPECT_EQ(preview->navigationItem()->rightBarButtonItem()->customView(), preview->checkMark())
        << "the check mark in place of 取消";
    EXPECT_EQ(preview->leftToolBarButton()->title(), "");
    EXPECT_FALSE(preview->leftToolBarButton()->isEnabled());
    EXPECT_EQ(preview->scrollView()->contentSize(), CGSizeMake(3 * 375, preview->view()->bounds().size.height));

    // To the second page, and its photo out of the list and back.
    PlatformScrollDragSimulator::drag(preview->scrollView(), {CGVectorMake(-200, 0)}, 0.2, CGVectorMake(-600, 0));
    advance(2);
    runUntilIdle();
    ASSERT_EQ(preview->currentPage(), 1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(preview->checkMark()));
    runUntilIdle();
    EXPECT_FALSE(preview->checkMark()->isChecked());
    EXPECT_EQ(chosenOrder(), (std::vector<std::shared_ptr<PHAsset>>{before[0], before[2]}));
    EXPECT_EQ(preview->rightToolBarButton()->title(), "完成 2");
    ASSERT_TRUE(PlatformTouchSimulator::tap(preview->checkMark()));
    runUntilIdle();
    EXPECT_TRUE(preview->checkMark()->isChecked());
    EXPECT_EQ(chosenOrder(), before) << "back between the first and the third";
    EXPECT_EQ(preview->rightToolBarButton()->title(), "完成 3");
    EXPECT_FALSE(preview->leftToolBarButton()->isEnabled());

    // A tap on the page hides the bars; another shows them.
    ASSERT_TRUE(PlatformTouchSimulator::tap(preview->scrollView()));
    settle();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(navigation->isToolbarHidden());
    ASSERT_TRUE(PlatformTouchSimulator::tap(preview->scrollView()));
    settle();
    EXPECT_FALSE(navigation->isNavigationBarHidden());

    NSNotificationCenter::defaultCenter()->postNotification(std::make_shared<NSNotification>(
        ZUNAPCPhotoLibraryChangedNotification, std::dynamic_pointer_cast<NSObject>(grid->library)));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), grid) << "a library change closes the preview";
    EXPECT_EQ(picker->assetsCount(), 0);
}

// Below system 8.0 the picker works through the assets library: the same
// photos newest first, chosen photos delivered as assets-library assets, and
// a real change (its user info names the new photo) drops the chosen ones.
TEST_F(LibraryImagePicker, BelowSystem8ThePickerWorksThroughTheAssetsLibrary) {
    PlatformDevice::setSystemVersion("7.1");
    auto grid = present(9);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<ZUNAPCALPhotoLibrary>(grid->library), nullptr);
    ASSERT_EQ(grid->assets().size(), 12u);
    tapItem(grid, 0);
    tapItem(grid, 3);
    ASSERT_EQ(picker->assetsCount(), 2);
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(30, 30), 1));
    ASSERT_TRUE(runUntil([&] { return picker->assetsCount() == 0; }, 10));
    settle();
    EXPECT_EQ(grid->assets().size(), 13u) << "the grid reloads";

    tapItem(grid, 1);
    tapItem(grid, 4);
    grid->done();
    settle();
    ASSERT_EQ(client->finished.size(), 1u);
    ASSERT_EQ(client->finished[0].size(), 2u);
    auto first = std::dynamic_pointer_cast<ZUNAPCALLibraryAsset>(client->finished[0][0]);
    auto second = std::dynamic_pointer_cast<ZUNAPCALLibraryAsset>(client->finished[0][1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->asset()->platformAsset(), saved[11]);
    EXPECT_EQ(second->asset()->platformAsset(), saved[8]);
}

TEST_F(LibraryImagePicker, TheMaximumAndTheListRules) {
    ZUNLibraryImagePickerController list;
    EXPECT_EQ(list.maxChosen(), 1);
    list.setMaxChosen(0);
    list.setMaxChosen(-3);
    EXPECT_EQ(list.maxChosen(), 1);
    list.setMaxChosen(9);
    auto a = std::make_shared<ZUNAPCImageAsset>(std::make_shared<UIImage>(CGSizeMake(4, 4), 1));
    auto b = std::make_shared<ZUNAPCImageAsset>(std::make_shared<UIImage>(CGSizeMake(4, 4), 1));
    list.addAsset(a);
    list.addAsset(std::make_shared<ZUNAPCImageAsset>(a->fullResolutionImage()));  // the same photo
    list.insertAsset(b, 0);
    list.insertAsset(b, 5);
    EXPECT_EQ(list.assetsCount(), 2);
    EXPECT_EQ(list.assetAtIndex(0), b);
    EXPECT_EQ(list.assetAtIndex(2), nullptr);
    EXPECT_EQ(list.assetAtIndex(-1), nullptr);
    EXPECT_EQ(list.hintOfReachingMaxAssetsCount(), "最多只能选择9张照片");
}

// An album row of its own, with both row heights.
class TallAlbumRow : public UITableViewCell, public ZUNLibraryImageGroupTableViewCellProtocol {
public:
    explicit TallAlbumRow(std::optional<std::string> reuseIdentifier)
        : UITableViewCell(UITableViewCellStyleDefault, std::move(reuseIdentifier)) {}
    void setGroupPosterImage(std::shared_ptr<UIImage>) override {}
    void setGroupName(const std::string& text) override { name = text; }
    void setGroupNumberOfImage(long value) override { count = value; }
    std::optional<CGFloat> heightForAutoLayout() const override { return 70 + count; }
    std::optional<CGFloat> estimatedHeightForAutoLayout() const override { return 60; }
    std::string name;
    long count = 0;
};

// The album list makes its rows with the picker's cell class, copied from the
// class-wide one when the picker was made, and sizes each row by a fresh cell
// of that class filled with the row's album (44 when the cell has no height);
// the table shows the row at that height.
TEST_F(LibraryImagePicker, AlbumRowsComeFromThePickersCellClass) {
    struct Case {
        const char* name;
        std::function<void(ZUNLibraryImagePickerController&)> configure;
        std::function<void(UITableViewCell&, const std::string& album, long count)> checkRow;
        std::function<CGFloat(long count)> height;
        CGFloat estimatedHeight;
    };
    const Case cases[] = {
        {"the plain row until set", [](ZUNLibraryImagePickerController&) {},
         [](UITableViewCell& cell, const std::string& album, long count) {
             ASSERT_NE(dynamic_cast<ZUNAPCGroupTableViewCell*>(&cell), nullptr);
             EXPECT_EQ(cell.style(), UITableViewCellStyleValue1);
             EXPECT_EQ(cell.textLabel()->text(), album);
             EXPECT_EQ(cell.detailTextLabel()->text(), std::to_string(count));
         },
         [](long) { return 44.0; }, 44},
        {"the launch's adaptor rows",
         [](ZUNLibraryImagePickerController& picker) {
             picker.setGroupTableViewCellClass<ZUNAPCAdaptorGroupTableViewCell>();
         },
         [](UITableViewCell& cell, const std::string& album, long) {
             auto* row = dynamic_cast<ZUNAPCAdaptorGroupTableViewCell*>(&cell);
             ASSERT_NE(row, nullptr);
             EXPECT_EQ(row->nameLabel()->text(), album);
         },
         [](long) { return ZUNAPCAdaptorGroupTableViewCell::defaultHeight(); }, 44},
        {"a row class of the caller's",
         [](ZUNLibraryImagePickerController& picker) { picker.setGroupTableViewCellClass<TallAlbumRow>(); },
         [](UITableViewCell& cell, const std::string& album, long count) {
             auto* row = dynamic_cast<TallAlbumRow*>(&cell);
             ASSERT_NE(row, nullptr);
             EXPECT_EQ(row->name, album);
             EXPECT_EQ(row->count, count);
         },
         [](long count) { return 70.0 + count; }, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker = std::make_shared<ZUNLibraryImagePickerController>();
        c.configure(*picker);
        picker->delegate = client;
        picker->presentInViewController(root);
        settle();
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        ASSERT_NE(navigation, nullptr);
        auto list = std::dynamic_pointer_cast<ZUNAPCGroupTableViewController>(navigation->viewControllers().front());
        ASSERT_NE(list, nullptr);
        const auto row = NSIndexPath::indexPathForRow(0, 0);
        auto& table = *list->tableView();
        ASSERT_GT(list->numberOfRowsInSection(table, 0), 0);
        const std::string album = list->library->nameForGroupAtIndex(0).value_or("");
        const long count = list->library->numberOfAssetsForGroupAtIndex(0);
        auto cell = list->cellForRowAtIndexPath(table, row);
        ASSERT_NE(cell, nullptr);
        c.checkRow(*cell, album, count);
        EXPECT_EQ(list->heightForRowAtIndexPath(table, row), c.height(count));
        EXPECT_EQ(list->estimatedHeightForRowAtIndexPath(table, row), c.estimatedHeight);
        // The table lays its rows out at those heights.
        table.reloadData();
        table.layoutIfNeeded();
        auto shown = table.cellForRowAtIndexPath(row);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->frame(), CGRectMake(0, 0, table.bounds().size.width, c.height(count)));
        root->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

// Class-wide row classes reach the pickers made after the change only.
TEST_F(LibraryImagePicker, TheClassWideRowClassReachesLaterPickersOnly) {
    auto before = std::make_shared<ZUNLibraryImagePickerController>();
    ZUNLibraryImagePickerController::setGlobalGroupTableViewCellClass<TallAlbumRow>();
    auto after = std::make_shared<ZUNLibraryImagePickerController>();
    ZUNLibraryImagePickerController::setGlobalGroupTableViewCellClass<ZUNAPCGroupTableViewCell>();
    ASSERT_TRUE(before->groupTableViewCellClass && after->groupTableViewCellClass);
    EXPECT_NE(dynamic_cast<ZUNAPCGroupTableViewCell*>(before->groupTableViewCellClass(std::nullopt).get()), nullptr);
    EXPECT_NE(dynamic_cast<TallAlbumRow*>(after->groupTableViewCellClass(std::nullopt).get()), nullptr);
}

}  // namespace
