/*
 * Drives the album screen and its photo browser from the outside, through buttons, taps and posted
 * notifications, and checks what the cells, pages and album then show. A test first fills the fake
 * server and logs in, which loads the shared album, and then calls open() to push the screen; the
 * browser is opened from there by a simulated tap. Animations and queued work move on only when a
 * test advances the time or pumps the run loop, so most steps are followed by such a wait. The
 * album, navigation stack and screen are kept in the fixture for the helpers to share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlbumTestSupport.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "ScreenTesting.h"
#include "Sections/MySpace/Album/ZUNPrivateAlbumModelPhotoBrowserViewController.h"
#include "Sections/MySpace/Album/ZUNShowAlbumViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// The album screen pushed on a navigation stack, over the shared album of
// user "u1".
class AlbumScreenTest : public AlbumTest {
protected:
    // Call it after logging in, so that the screen starts with the user's photos. Each call builds
    // a new stack and screen over the same shared album. The plain controller at the bottom of the
    // stack is what a test returns to when it pops the screen.
    void open() {
        album = ZUNUserInfoAlbumManager::manager();
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        screen = ZUNShowAlbumViewController::initWithCollectionViewLayout(ZUNShowAlbumViewController::defaultLayout());
        navigation->pushViewController(screen, false);
        runUntilIdle();
        window->layoutIfNeeded();
        advance(0.5);
        runUntilIdle();
    }
    std::shared_ptr<ZUNShowAlbumCollectionViewCell> cell(long item) const {
        // Pending layout is done first so that the cell returned reflects the latest inserts and
        // scrolling. The result is null when the grid has no cell for the item, so look it up
        // again after a change instead of keeping it.
        screen->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNShowAlbumCollectionViewCell>(
            screen->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }
    // Taps the photo and lets the browser zoom in.
    std::shared_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController> openBrowser(long item) {
        const auto path = NSIndexPath::indexPathForItem(item, 0);
        screen->collectionView()->selectItemAtIndexPath(path, false, UICollectionViewScrollPositionNone);
        // In UIKit, selecting an item from code does not call the delegate, so the tap's handler
        // is called by hand.
        screen->didSelectItemAtIndexPath(*screen->collectionView(), path);
        advance(0.6);
        runUntilIdle();
        // Null when nothing was presented or when it is another kind of controller; callers assert
        // on it.
        return std::dynamic_pointer_cast<ZUNPrivateAlbumModelPhotoBrowserViewController>(
            screen->presentedViewController());
    }
    static bool tapSheetButton(const std::string& title) {
        // The first wait lets the sheet come up, the second lets it go and its action run. False
        // means that no button with this title was found.
        advance(0.5);
        if (!::tapAlertButton(title)) return false;
        advance(0.5);
        runUntilIdle();
        return true;
    }
    // The album: uploaded s1, then a photo uploading at 40 %, then a failed one.
    void mixedAlbum() {
        // The server's photos must be in place before the login, because the login builds the
        // profile, and so the album, from them.
        serverHas(1);
        logIn();
        album = ZUNUserInfoAlbumManager::manager();
        auto uploading = std::make_shared<ZUNPrivateAlbumModel>();
        uploading->state = ZUNPrivateAlbumModel::Uploading;
        uploading->progress = 0.4;
        uploading->image = picture(30, 30, 20);
        // No state is set here: the tests that expect a failed photo rely on the state
        // initWithImage starts with.
        auto failed = ZUNPrivateAlbumModel::initWithImage(picture(30, 30, 40));
        // A reference, so the inserts change the album itself. They bypass uploadWithArray, which
        // leaves the 0.4 progress standing until a test posts another.
        auto& entries = album->albumInfos();
        entries.insert(entries.begin(), std::make_shared<ZUNUserInfoAlbumEntry>(failed, nullptr));
        entries.insert(entries.begin(), std::make_shared<ZUNUserInfoAlbumEntry>(uploading, nullptr));
        // Each insert went to the front, which gives uploading, failed, s1. Rotating by two moves
        // s1 to the front: s1 at 0, uploading at 1, failed at 2, the indexes the tests use.
        std::rotate(entries.begin(), entries.begin() + 2, entries.end());
    }

    std::shared_ptr<ZUNUserInfoAlbumManager> album;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNShowAlbumViewController> screen;
};

TEST_F(AlbumScreenTest, CellsShowEachPhotosUploadState) {
    mixedAlbum();
    open();
    EXPECT_EQ(screen->title(), std::optional<std::string>("展示相片"));
    ASSERT_EQ(screen->collectionView()->numberOfItemsInSection(0), 3);
    const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    struct Case {
        long item;
        bool maskShown;
        // Null skips the colour check, as a hidden mask's colour does not matter.
        std::shared_ptr<UIColor> maskColour;
        bool alertShown;
        double percent;
    };
    const Case cases[] = {
        {0, false, nullptr, false, 1},
        {1, true, css->colorOfWhiteMask(), false, 0.4},
        {2, true, css->colorOfRedMask(), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto shown = cell(c.item);
        ASSERT_TRUE(shown);
        EXPECT_EQ(!shown->maskView()->isHidden(), c.maskShown);
        if (c.maskColour) {
            EXPECT_EQ(shown->maskView()->backgroundColor()->CGColor(), c.maskColour->CGColor());
        }
        EXPECT_EQ(!shown->alertImageView()->isHidden(), c.alertShown);
        EXPECT_DOUBLE_EQ(shown->percent(), c.percent);
    }
    const auto uploading = cell(1);
    const CGRect bar = uploading->progressLayer()->path()->boundingBox();
    // The bar's path spans the uploaded share of the cell: at 0.4 a cell 100 wide has a bar 40
    // wide.
    EXPECT_NEAR(bar.size.width, uploading->bounds().size.width * 0.4, 0.01);
    EXPECT_TRUE(cell(1)->image()) << "a local picture shows at once";
}

TEST_F(AlbumScreenTest, UploadNotificationsMoveTheVisibleCellOnly) {
    mixedAlbum();
    open();
    const auto record = album->itemAtIndex(1);
    album->postProgress(0.75, record, nullptr);
    // Nothing pumps the run loop between the post and this check, so the cell has to follow the
    // notification directly.
    EXPECT_DOUBLE_EQ(cell(1)->percent(), 0.75);
    album->postState(ZUNPrivateAlbumModel::Failed, record, nullptr);
    EXPECT_FALSE(cell(1)->alertImageView()->isHidden());

    // A photo not in the album changes nothing.
    album->postProgress(0.1, std::make_shared<ZUNPrivateAlbumModel>(), nullptr);
    // The failure above changed the state but not the progress, so 0.75 still stands; the unknown
    // photo's 0.1 must reach neither cell.
    EXPECT_DOUBLE_EQ(cell(1)->percent(), 0.75);
    EXPECT_DOUBLE_EQ(cell(2)->percent(), 0);
}

TEST_F(AlbumScreenTest, TheAddButtonRefusesAtFiftyAndPicksTheFreePlacesBelow) {
    struct Case {
        int photos;
        bool picker;
    };
    for (const Case c : {Case{50, false}, Case{49, true}}) {
        SCOPED_TRACE(c.photos);
        // serverHas appends, so without this the second pass would hold 50 + 49 = 99 photos.
        clearServerPhotos();
        serverHas(c.photos);
        logIn();
        // The album is null on the first pass. On the second it still exists from the first, and
        // the profile with 49 photos is announced to it again.
        if (album)
            ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
                ZUNUserInfoModel::modelFromJSON(profileJSON()));
        runUntilIdle();
        open();
        ASSERT_EQ(album->countOfItem(), static_cast<std::size_t>(c.photos));
        // Clears any earlier message, so that the status read below comes from this tap.
        ZUNProgressHUD::dismiss();
        screen->addImageButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);
        runUntilIdle();
        EXPECT_EQ(screen->presentedViewController() != nullptr, c.picker);
        if (!c.picker) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), "你的相片数量已达到上限（50张）");
        }
        // An open picker is dismissed without animation so that it does not outlast its pass.
        if (screen->presentedViewController()) screen->dismissViewControllerAnimated(false, nullptr);
        runUntilIdle();
    }
}

TEST_F(AlbumScreenTest, PickedPhotosShowAtTheTopWithTheirThumbnails) {
    serverHas(6);
    logIn();
    open();
    // Starts scrolled down by 40, or the check for a return to the top would pass without any
    // scrolling.
    screen->collectionView()->setContentOffset(CGPointMake(0, 40));
    const auto thumbnail = picture(8, 6, 50);
    album->uploadWithArray(std::vector<std::shared_ptr<ZUNAPCAsset>>{
        std::make_shared<ZUNAPCImageAsset>(picture(40, 30, 50), thumbnail), photo()});
    advance(0.5);
    runUntilIdle();
    // Six photos from the server plus the two just picked.
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 8);
    EXPECT_LT(screen->collectionView()->contentOffset().y, 1) << "scrolled to the first";
    // Compares the image object itself: the small thumbnail handed in with the asset has to show,
    // not the 40 by 30 picture.
    EXPECT_EQ(cell(0)->image(), thumbnail);
    EXPECT_FALSE(cell(0)->maskView()->isHidden());
    // Waits for both uploads to end, so that none is still running when the fixture is torn down.
    ASSERT_TRUE(runUntil([&] { return allSettled(*album); }, 15));
}

TEST_F(AlbumScreenTest, TheAddButtonSlidesOutAndBackInAndStaysOnScreenWhileTheGridScrolls) {
    serverHas(30);
    logIn();
    open();
    const auto button = screen->addImageButton();
    const auto grid = screen->collectionView();
    // The visible area's top (the grid scrolls under the navigation bar).
    const auto shownTop = [&] { return button->frame().origin.y - grid->bounds().origin.y; };
    const CGFloat height = screen->view()->bounds().size.height;
    // The first position is measured from the screen's height with a margin of 10; after hiding
    // and showing it is measured from the view's height with 15. The two expectations are not
    // interchangeable.
    EXPECT_DOUBLE_EQ(shownTop(), UIScreen::mainScreen()->bounds().size.height - 60 - 10);
    grid->setContentOffset(CGPointMake(0, 200));
    EXPECT_DOUBLE_EQ(shownTop(), UIScreen::mainScreen()->bounds().size.height - 60 - 10) << "rides with the view";

    screen->hideAddImageButton();
    advance(0.5);
    EXPECT_DOUBLE_EQ(shownTop(), height) << "just below the bottom edge";
    // Hiding only moves the button out of view; its hidden flag stays off.
    EXPECT_FALSE(button->isHidden());
    screen->showAddImageButton();
    advance(0.5);
    EXPECT_DOUBLE_EQ(shownTop(), height - 60 - 15);
    screen->showAddImageButton();  // already in: stays
    advance(0.5);
    EXPECT_DOUBLE_EQ(shownTop(), height - 60 - 15);
}

TEST_F(AlbumScreenTest, LeavingRefreshesTheProfile) {
    logIn();
    open();
    // The profile the launch asks for has come first.
    ASSERT_TRUE(runUntil([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
    runUntilIdle();
    // Counted only after the launch's own refresh is over, since a late request from it could pass
    // for the one that leaving sends.
    const std::size_t before = countOf("GET /shortcut/user-info/");
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(runUntil([&] { return countOf("GET /shortcut/user-info/") > before; }))
        << testing::PrintToString(requestLines());
}

// ---- Browser ----

TEST_F(AlbumScreenTest, TheBrowserDeletesThePhotoOnScreenAfterConfirmation) {
    serverHas(3);
    // The fake server refuses requests without a route, so each photo to be deleted needs its own.
    // The route also removes the photo from the server's profile.
    routeDeletion("s1");
    routeDeletion("s2");
    routeDeletion("s3");
    logIn();
    open();
    auto browser = openBrowser(1);
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->saveImageWhenLongPress());
    EXPECT_FALSE(browser->createLongPressActionSheet()) << "no saving offered";
    EXPECT_EQ(browser->currentIndex(), 1);

    // Cancelling leaves everything.
    browser->deleteButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(tapSheetButton("取消"));
    EXPECT_EQ(album->countOfItem(), 3u);
    EXPECT_EQ(browser->photos().size(), 3u);

    browser->deleteButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(tapSheetButton("删除"));
    // Index 1 was s2, so its neighbours remain in order, with their states unchanged.
    EXPECT_EQ(describe(*album), "s1:1 s3:1");
    EXPECT_EQ(browser->photos().size(), 2u);
    EXPECT_EQ(screen->presentedViewController(), browser) << "stays open";
    ASSERT_TRUE(runUntil([&] { return countOf("DELETE /user-info/images/s2") == 1; }));

    // Two photos are left, and each deletion needs a fresh press and confirmation.
    for (int left = 2; left > 0; --left) {
        browser->deleteButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(tapSheetButton("删除"));
    }
    advance(1);
    runUntilIdle();
    EXPECT_EQ(album->countOfItem(), 0u);
    EXPECT_FALSE(screen->presentedViewController()) << "the last deletion closes it";
}

TEST_F(AlbumScreenTest, AFailedPageOffersRetryAndTakesNoOtherTouch) {
    mixedAlbum();
    open();
    auto browser = openBrowser(2);
    ASSERT_TRUE(browser);
    browser->view()->layoutIfNeeded();
    auto overlay = std::dynamic_pointer_cast<ZUNPrivateAlbumModelPhotoBrowserSupplementaryView>(
        browser->supplementaryViewAtIndex(2));
    ASSERT_TRUE(overlay);
    overlay->layoutIfNeeded();
    EXPECT_TRUE(overlay->isFailue());
    EXPECT_FALSE(overlay->retryUploadingButton()->isHidden());
    // Taken while the button shows, so that the same point can be tried again after the button has
    // gone.
    const CGRect button = overlay->retryUploadingButton()->frame();
    EXPECT_TRUE(overlay->pointInside(CGPointMake(CGRectGetMidX(button), CGRectGetMidY(button)), nullptr));
    EXPECT_FALSE(overlay->pointInside(CGPointMake(2, 2), nullptr)) << "elsewhere the photo gets the touch";

    // A retry makes it uploading (the button goes), then uploaded.
    overlay->retryUploadingButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    const auto record = album->itemAtIndex(2);
    ASSERT_TRUE(runUntil([&] { return record->state == ZUNPrivateAlbumModel::Uploaded; }, 15));
    // The record's state can change before the page has caught up, so pending work runs before the
    // page is checked.
    runUntilIdle();
    EXPECT_FALSE(overlay->isFailue());
    EXPECT_TRUE(overlay->retryUploadingButton()->isHidden());
    EXPECT_FALSE(overlay->pointInside(CGPointMake(CGRectGetMidX(button), CGRectGetMidY(button)), nullptr));
    EXPECT_DOUBLE_EQ(overlay->percent(), 1);
    EXPECT_TRUE(overlay->progressLayer()->isHidden());

    // A photo not in the album moves no page.
    album->postState(ZUNPrivateAlbumModel::Failed, std::make_shared<ZUNPrivateAlbumModel>(), nullptr);
    EXPECT_FALSE(overlay->isFailue());
}

TEST_F(AlbumScreenTest, ClosingOnAPhotoDeletedMeanwhileOnlyReloads) {
    serverHas(2);
    routeDeletion("s2");
    logIn();
    open();
    auto browser = openBrowser(1);
    ASSERT_TRUE(browser);
    // Deletes through the album, not the browser's button: the browser stays on index 1 while the
    // album now has only index 0.
    album->deleteAtIndex(1);
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    // The handler is called directly with a recognizer set to its ended state, which stands for a
    // finished tap.
    recognizer->setState(UIGestureRecognizerStateEnded);
    browser->tapGestureRecogized(recognizer);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 1);
    EXPECT_FALSE(screen->presentedViewController());
}

}  // namespace
