#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../Support/PlatformTest.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostPickedImageViewController.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPhotoPickerAlbumCollectionViewCell.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

namespace {

using Grid = ZUNGameForumPostPickedImageViewController;

std::vector<std::shared_ptr<ZUNImageUploader>> gridPictures(int count) {
    std::vector<std::shared_ptr<ZUNImageUploader>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(ZUNImageUploader::initWithImage(std::make_shared<UIImage>(CGSizeMake(40 + i, 40), 1)));
    return out;
}

// The grid as the composer holds it: a child of a screen in a window, its
// view as high as it says, its change block counted.
class PickedImageGrid : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->addChildViewController(grid);
        root->view()->addSubview(grid->view());
        grid->didMoveToParentViewController(root);
        grid->imagesChangedBlock = [this] {
            ++changes;
            place();
        };
        place();
        settle();
    }
    void settle() { settleScreens(window); }
    void place() { grid->view()->setFrame(CGRectMake(0, 200, 375, grid->intrinsicHeight())); }
    long items() const { return static_cast<long>(grid->collectionView()->numberOfItemsInSection(0)); }
    std::shared_ptr<UICollectionViewCell> cell(long item) const {
        return grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
    }
    std::shared_ptr<ZUNGameForumPostPickedImageCollectionViewCell> imageCell(long item) const {
        return std::dynamic_pointer_cast<ZUNGameForumPostPickedImageCollectionViewCell>(cell(item));
    }
    std::shared_ptr<UIButton> addButton(long item) const {
        auto plain = cell(item);
        if (!plain || imageCell(item)) return nullptr;
        return std::dynamic_pointer_cast<UIButton>(plain->contentView()->viewWithTag(grid->addButtonCellTag()));
    }
    CGFloat rowHeight() const {
        const auto sheet = ZUNGameForumStyleSheet::currentStyleSheet();
        return sheet->postPickedImageSize() + sheet->postPickedImageRightMargin();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
    int changes = 0;
};

// An empty grid: the add button alone, the hint beside it; the first image
// hides the hint.
TEST_F(PickedImageGrid, EmptyShowsTheAddButtonAndTheHint) {
    EXPECT_EQ(items(), 1);
    ASSERT_NE(addButton(0), nullptr);
    EXPECT_EQ(grid->addImageHintLabel()->text(), "添加图片(0~9张)");
    EXPECT_EQ(grid->addImageHintLabel()->alpha(), 1);
    const CGRect add = cell(0)->frame();
    EXPECT_GT(grid->addImageHintLabel()->frame().origin.x, CGRectGetMaxX(add));
    EXPECT_NEAR(CGRectGetMidY(grid->addImageHintLabel()->frame()), CGRectGetMidY(add), 0.5);
    EXPECT_DOUBLE_EQ(grid->intrinsicHeight(), rowHeight());

    grid->setImages(gridPictures(1));
    settle();
    EXPECT_EQ(grid->addImageHintLabel()->alpha(), 0);
    EXPECT_EQ(items(), 2);
    EXPECT_NE(imageCell(0), nullptr);
    ASSERT_NE(addButton(1), nullptr);
}

// Rows of five items: four images and the add button fill one row, a fifth
// image moves the button to a second row; nine images have no add button.
TEST_F(PickedImageGrid, HeightFollowsTheItems) {
    const struct {
        int images;
        long items;
        int rows;
    } cases[] = {{0, 1, 1}, {4, 5, 1}, {5, 6, 2}, {8, 9, 2}, {9, 9, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.images) + " images");
        grid->setImages(gridPictures(c.images));
        settle();
        EXPECT_EQ(items(), c.items);
        EXPECT_DOUBLE_EQ(grid->intrinsicHeight(), c.rows * rowHeight());
        EXPECT_EQ(addButton(c.items - 1) != nullptr, c.images < 9);
    }
}

// Eight images: the add button opens the photo picker for one more; picking
// it fills the grid (no add button); deleting any image brings the button
// back at the end.
TEST_F(PickedImageGrid, TheLastRoomIsPickedAndADeleteFreesIt) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto library = PHPhotoLibrary::sharedPhotoLibrary();
    for (int i = 0; i < 3; ++i)
        library->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(60 + i, 40), 1), PHAssetMediaType::Image,
                                   NSDate::dateWithTimeIntervalSince1970(100 + i));
    grid->setImages(gridPictures(8));
    settle();
    const int changesBefore = changes;
    ASSERT_NE(addButton(8), nullptr);
    EXPECT_TRUE(PlatformTouchSimulator::tap(addButton(8)));
    settle();
    auto picker = std::dynamic_pointer_cast<ZUNPhotoPickerViewController>(root->presentedViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->maximumLogicalPickedCount(), 1);
    auto album = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumViewController>(picker->topViewController());
    ASSERT_NE(album, nullptr);
    // One photo ends a single pick at its first tap.
    ASSERT_TRUE(album->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(grid->images().size(), 9u);
    EXPECT_EQ(items(), 9);
    EXPECT_NE(imageCell(8), nullptr);
    EXPECT_EQ(changes, changesBefore + 1);

    ASSERT_NE(imageCell(3), nullptr);
    EXPECT_TRUE(PlatformTouchSimulator::tap(imageCell(3)->deleteButton()));
    settle();
    EXPECT_EQ(grid->images().size(), 8u);
    EXPECT_EQ(items(), 9);
    EXPECT_NE(addButton(8), nullptr);
    EXPECT_EQ(changes, changesBefore + 2);
}

// A delete button whose cell has left the grid (the images were replaced)
// deletes nothing; an index outside the images changes nothing either.
TEST_F(PickedImageGrid, AStaleDeleteDoesNothing) {
    grid->setImages(gridPictures(2));
    settle();
    auto stale = imageCell(1);
    ASSERT_NE(stale, nullptr);
    grid->setImages({});
    settle();
    ASSERT_TRUE(stale->deleteBlock);
    stale->deleteBlock();
    settle();
    EXPECT_TRUE(grid->images().empty());
    EXPECT_EQ(items(), 1);
    grid->deleteImageAt(0);
    grid->deleteImageAt(-1);
    EXPECT_EQ(items(), 1);
}

// A thumbnail opens the browser over every image at that one and zooms from
// its thumbnail; the add button's cell opens nothing; an image whose
// thumbnail is not on screen zooms from a zero rectangle.
TEST_F(PickedImageGrid, TheBrowserOpensAtTheTappedThumbnail) {
    int willPresent = 0;
    int didDismiss = 0;
    grid->willPresentImageBlock = [&] { ++willPresent; };
    grid->didDismissImageBlock = [&] { ++didDismiss; };
    grid->setImages(gridPictures(7));
    settle();
    ASSERT_TRUE(grid->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(7, 0)));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);

    ASSERT_TRUE(grid->collectionView()->platformTapItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
    settle();
    auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(root->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photos().size(), 7u);
    EXPECT_EQ(browser->startIndex(), 2);
    EXPECT_EQ(grid->presentingSourceIndex(), 2);
    EXPECT_EQ(willPresent, 1);
    const auto thumbnail = imageCell(2)->imageView();
    EXPECT_EQ(grid->imageZoomTransitionSourceImageFrame(), thumbnail->convertRect(thumbnail->bounds(), nullptr));
    EXPECT_EQ(grid->imageZoomTransitionSourceImage(), grid->images()[2]->image());
    const Json third = {{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 2}};
    EXPECT_EQ(grid->imageZoomTransitionSourceImageFrameForContext(third), grid->imageZoomTransitionSourceImageFrame());

    // Only the first row on screen: the second row's thumbnails are gone.
    grid->view()->setFrame(CGRectMake(0, 200, 375, rowHeight()));
    settle();
    const Json seventh = {{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 6}};
    EXPECT_EQ(grid->imageZoomTransitionSourceImageFrameForContext(seventh), CGRectZero);

    PlatformTouchSimulator(window).tap(CGPointMake(187, 333));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(didDismiss, 1);
    EXPECT_TRUE(grid->collectionView()->indexPathsForSelectedItems().empty());
}

// Points on items are valid hits; the hint's place beside the add button is
// not.
TEST_F(PickedImageGrid, HitPointsAreTheItems) {
    const CGRect add = cell(0)->frame();
    EXPECT_TRUE(grid->validHitPoint(CGPointMake(CGRectGetMidX(add), CGRectGetMidY(add))));
    EXPECT_FALSE(grid->validHitPoint(CGPointMake(CGRectGetMaxX(add) + 40, CGRectGetMidY(add))));
}

}  // namespace
