/*
 * Checks the thumbnail strip: its hint for an empty album, the limit on adding photos, the fade at
 * its right edge, which touches it accepts, and its part in the browser's zoom transition. make()
 * fills the fake server, logs in and places a new strip over the shared album in the window; the
 * tests then act on the strip or the album. refresh() brings the strip up to date with the album's
 * list, while a change of upload state reaches a thumbnail by notification.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlbumTestSupport.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/MySpace/Album/ZUNIconTranlationView.h"
#include "Sections/MySpace/Album/ZUNPrivateAlbumModelPhotoBrowserViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// The strip at the bottom of a header in the window, over the shared album.
class AlbumStripTest : public AlbumTest {
protected:
    // The order matters: the photos go to the server before the login reads them, and the strip
    // has its frame and a place in the window before it is refreshed and laid out.
    void make(int serverPhotoCount) {
        serverHas(serverPhotoCount);
        logIn();
        album = ZUNUserInfoAlbumManager::manager();
        strip = ZUNIconTranlationView::init();
        const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
        // One icon with the spacing above and below it: an icon 60 high with spacing 10 gives 80.
        height = css->iconSize().height + 2 * css->lengthOfHorizontalSpacing2();
        strip->setFrame(CGRectMake(0, 300, UIScreen::mainScreen()->bounds().size.width, height));
        root->view()->addSubview(strip);
        strip->refresh();
        window->layoutIfNeeded();
        runUntilIdle();
    }
    std::shared_ptr<ZUNUserInfoAlbumManager> album;
    std::shared_ptr<ZUNIconTranlationView> strip;
    // Kept for the touch test, which aims just below the strip; 0 until make() has run.
    CGFloat height = 0;
};

TEST_F(AlbumStripTest, AnEmptyAlbumShowsTheHintUntilItsFirstPhoto) {
    make(0);
    EXPECT_EQ(strip->tipsLabel()->text(), std::optional<std::string>("添加展示相片(6-50张)"));
    EXPECT_FALSE(strip->tipsLabel()->isHidden());
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), 0);
    // An index without a photo gives a null cell and an empty frame, also just past the last
    // photo, as checked again below.
    EXPECT_FALSE(strip->cellForindex(0));
    EXPECT_EQ(strip->frameForIndex(0), CGRectZero);

    album->uploadWithArray(std::vector<std::shared_ptr<ZUNAPCAsset>>{photo()});
    // Refreshed before the run loop turns, so the upload cannot have been reported as finished and
    // the mask must still show.
    strip->refresh();
    EXPECT_TRUE(strip->tipsLabel()->isHidden());
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), 1);
    ASSERT_TRUE(strip->cellForindex(0));
    EXPECT_FALSE(strip->cellForindex(0)->failueMaskView()->isHidden()) << "uploading: masked";
    EXPECT_NE(strip->frameForIndex(0), CGRectZero);
    EXPECT_FALSE(strip->cellForindex(1)) << "past the end";
    EXPECT_EQ(strip->frameForIndex(1), CGRectZero);
    ASSERT_TRUE(runUntil([&] { return allSettled(*album); }, 15));
    // No refresh follows the upload, so only the notification can lift the mask.
    runUntilIdle();
    EXPECT_TRUE(strip->cellForindex(0)->failueMaskView()->isHidden()) << "uploaded: the state notification unmasks";
}

TEST_F(AlbumStripTest, TheAddButtonIsRefusedWithFiftyPhotos) {
    struct Case {
        int photos;
        bool added;
    };
    for (const Case c : {Case{49, true}, Case{50, false}}) {
        SCOPED_TRACE(c.photos);
        // make() adds to the photos the server already has; without this the second pass would
        // have 49 + 50 = 99.
        clearServerPhotos();
        make(c.photos);
        // Announces the profile once more if the login left the shared album with another count,
        // so that the limit is tested at exactly 49 and 50.
        if (album->countOfItem() != static_cast<std::size_t>(c.photos)) {
            ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
                ZUNUserInfoModel::modelFromJSON(profileJSON()));
            runUntilIdle();
        }
        ASSERT_EQ(album->countOfItem(), static_cast<std::size_t>(c.photos));
        int adds = 0;
        strip->addIconBlock = [&] { ++adds; };
        ZUNProgressHUD::dismiss();
        strip->addIconButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(adds, c.added ? 1 : 0);
        if (!c.added) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), "你的相片数量已达到上限（50张）");
        }
        // make() builds another strip on the next pass, and this one would otherwise stay in the
        // window beneath it.
        strip->removeFromSuperview();
    }
}

TEST_F(AlbumStripTest, TheRightEdgeFadesWhileMorePhotosLieBeyond) {
    make(20);
    const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat width = strip->bounds().size.width;
    // Read anew at each call, because scrolling changes the stops.
    const auto stops = [&] { return strip->moreIconMaskLayer()->locations(); };
    ASSERT_EQ(stops().size(), 3u);
    // The middle stop is where the fade begins, as a fraction of the width: a strip 400 wide with
    // a fade of 40 has it at 0.9.
    EXPECT_DOUBLE_EQ(stops()[1], (width - css->pickedItemViewGradientLengthMore()) / width);

    const auto row = strip->collectionView();
    // The farthest the row can scroll. Twenty photos make the row wider than its frame, so there
    // is something to scroll.
    const CGFloat end = row->contentSize().width - row->bounds().size.width;
    row->setContentOffset(CGPointMake(end - 10, 0));
    // The fade is no longer than what is left to scroll: with 10 left in a strip 400 wide the stop
    // is at 0.975.
    EXPECT_DOUBLE_EQ(stops()[1], (width - 10) / width) << "the fade shrinks near the end";
    row->setContentOffset(CGPointMake(end, 0));
    EXPECT_DOUBLE_EQ(stops()[1], 1) << "at the end the whole strip is opaque";
}

TEST_F(AlbumStripTest, AShortRowHasNoFade) {
    make(2);
    // at() throws when there is no second stop, which fails the test instead of reading past the
    // end.
    EXPECT_DOUBLE_EQ(strip->moreIconMaskLayer()->locations().at(1), 1);
}

// Touches count only over the row, the add button and the shown hint.
TEST_F(AlbumStripTest, TouchesOutsideTheControlsFallThrough) {
    make(2);
    const CGRect button = strip->addIconButton()->frame();
    const CGRect row = strip->collectionView()->frame();
    struct Case {
        const char* where;
        CGPoint point;
        bool inside;
    };
    // The points are worked out from the laid-out frames, so they follow a change of spacing. For
    // the gap, a button ending at 70 and a row starting at 80 give x = 75. Two photos leave the
    // row's right end empty, yet it still takes touches.
    const Case cases[] = {
        {"left margin", CGPointMake(button.origin.x / 2, CGRectGetMidY(button)), false},
        {"gap after the button", CGPointMake((CGRectGetMaxX(button) + row.origin.x) / 2, CGRectGetMidY(button)), false},
        {"above the button", CGPointMake(CGRectGetMidX(button), button.origin.y / 2), false},
        {"the button", CGPointMake(CGRectGetMidX(button), CGRectGetMidY(button)), true},
        {"the row's empty end", CGPointMake(CGRectGetMaxX(row) - 2, 2), true},
        {"below the strip", CGPointMake(CGRectGetMaxX(row) - 2, height + 5), false},
    };
    for (const auto& c : cases) EXPECT_EQ(strip->pointInside(c.point, nullptr), c.inside) << c.where;
}

TEST_F(AlbumStripTest, ATappedThumbnailReportsItsIndex) {
    make(3);
    std::vector<long> taps;
    strip->touchIconBlock = [&](long index) { taps.push_back(index); };
    strip->didSelectItemAtIndexPath(*strip->collectionView(), NSIndexPath::indexPathForItem(2, 0));
    // Comparing the whole list also catches a second report of the same tap. The braces make a
    // list holding the single value 2.
    EXPECT_EQ(taps, std::vector<long>{2});
    EXPECT_TRUE(strip->collectionView()->indexPathsForSelectedItems().empty());
}

TEST_F(AlbumStripTest, TheBrowserZoomsOutOfTheThumbnailAndBackIntoTheOneTheUserEndsOn) {
    make(3);
    strip->showBrowserFromViewController(root, 1);
    advance(1.0);
    auto browser =
        std::dynamic_pointer_cast<ZUNPrivateAlbumModelPhotoBrowserViewController>(root->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(strip->zoomIndex(), 1);
    // The source is the thumbnail at the index, in window coordinates.
    auto cell = strip->cellForindex(1);
    ASSERT_TRUE(cell);
    // A null target view means window coordinates, the ones the zoom works in.
    const CGRect thumbnail = cell->convertRect(cell->bounds(), nullptr);
    EXPECT_EQ(strip->imageZoomTransitionSourceImageFrame(), thumbnail);
    // The context names photo 2 while the strip's own zoom index is still 1: the index in the
    // context has to win.
    const Json context = {{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 2}};
    EXPECT_EQ(strip->imageZoomTransitionSourceImageFrameForContext(context),
              strip->convertRect(strip->frameForIndex(2), nullptr));
    // Index 9 is past the three photos, so there is no image to zoom.
    EXPECT_FALSE(strip->imageZoomTransitionSourceImageForContext(
        Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 9}}));
    EXPECT_EQ(strip->imageZoomTransitionSourceContentMode(), std::optional(UIViewContentModeScaleAspectFill));

    // Leaving on the third photo: the strip zooms back into the third.
    browser->setCurrentIndex(2);
    // Calling an empty callback would throw, so it is checked first.
    ASSERT_TRUE(browser->willExitByTapped);
    browser->willExitByTapped();
    // The strip opened the browser at 1, so 2 shows that the callback passed on the browser's
    // current page.
    EXPECT_EQ(strip->zoomIndex(), 2);
}

}  // namespace
