#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommentTableTestSupport.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

// The pictures of comment rows: each row on screen drives its own and its
// quoted parent's grid, and a tapped picture opens the photo browser.
namespace {

std::vector<std::string> urls(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("https://img.lantingmail.com/" + prefix + std::to_string(i) + ".jpg");
    return out;
}

std::shared_ptr<UIImage> photo() {
    return UIImage::imageWithRGBAData(4, 4, std::vector<uint8_t>(4 * 4 * 4, 200));
}

class ZUNCommentTableImageGrids : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ZUNMediaScreens::installServices();
        table = std::make_unique<ShownCommentTable>();
        table->controller->addSectionWithName("New");
    }
    void TearDown() override {
        table.reset();
        PlatformTest::TearDown();
    }
    std::shared_ptr<ZUNCommentTableViewCell> cellAt(NSInteger row) {
        return std::dynamic_pointer_cast<ZUNCommentTableViewCell>(
            table->controller->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    std::unique_ptr<ShownCommentTable> table;
};

// A comment row shows its pictures and its parent's; a pending row its own
// picked pictures as they are and its parent's; a row of neither none.
TEST_F(ZUNCommentTableImageGrids, RowsFillTheirGrids) {
    auto parent = testComment("p1", "被回复");
    parent->setImages(urls("p", 1));
    auto comment = testComment("c1");
    comment->setImages(urls("c", 3));
    comment->parent = parent;
    auto uploader = testUploader(7);
    uploader->images = {ZUNImageUploader::initWithImage(photo()), ZUNImageUploader::initWithImage(photo())};
    uploader->parent = parent;
    table->controller->setData({uploader, comment}, "New");
    table->layout();

    struct Case {
        NSInteger row;
        std::size_t own;
        std::size_t parent;
    };
    for (const Case c : {Case{0, 2, 1}, Case{1, 3, 1}}) {
        SCOPED_TRACE(c.row);
        auto cell = cellAt(c.row);
        ASSERT_TRUE(cell);
        const auto* grids = table->controller->imageUploaderDisplayControllersForCell(*cell);
        ASSERT_TRUE(grids);
        EXPECT_EQ((*grids)[0]->targetCollectionView(), cell->imagesCollectionView());
        EXPECT_EQ((*grids)[1]->targetCollectionView(), cell->parentImagesCollectionView());
        EXPECT_EQ((*grids)[0]->imageUploaders().size(), c.own);
        EXPECT_EQ((*grids)[1]->imageUploaders().size(), c.parent);
        EXPECT_EQ(cell->imagesCollectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(c.own));
    }
    EXPECT_EQ((*table->controller->imageUploaderDisplayControllersForCell(*cellAt(0)))[0]->imageUploaders(),
              uploader->images);
    const auto third =
        (*table->controller->imageUploaderDisplayControllersForCell(*cellAt(1)))[0]->imageUploaders()[2]->URL();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->absoluteString(), urls("c", 3)[2]);

    // A reused cell drops what its last row showed.
    table->controller->setData({testComment("c2")}, "New");
    table->layout();
    const auto* grids = table->controller->imageUploaderDisplayControllersForCell(*cellAt(0));
    ASSERT_TRUE(grids);
    EXPECT_TRUE((*grids)[0]->imageUploaders().empty());
    EXPECT_TRUE((*grids)[1]->imageUploaders().empty());
}

// A row shown again shows the uploaders its remote addresses made the first
// time, in fresh grids; a changed list makes its own, and a file address is
// made afresh every time (its uploader depends on the file being there), as
// the grids make them from the addresses' texts.
TEST_F(ZUNCommentTableImageGrids, RowsShownAgainKeepTheUploadersOfTheirRemoteAddresses) {
    const auto picked = sandboxRoot() / "picked.jpg";
    std::ofstream(picked) << "jpeg";
    auto parent = testComment("p1", "被回复");
    parent->setImages({NSURL::fileURLWithPath(picked.string()).absoluteString()});
    auto comment = testComment("c1");
    comment->setImages(urls("c", 2));
    comment->parent = parent;
    table->controller->setData({comment}, "New");
    table->layout();
    using Uploaders = std::vector<std::shared_ptr<ZUNImageUploader>>;
    const ZUNCommentTableViewController::ImageGridControllers* grids = nullptr;
    auto showAgain = [&](Uploaders& own, Uploaders& quoted) {
        table->controller->tableView()->reloadData();
        table->layout();
        auto cell = cellAt(0);
        ASSERT_TRUE(cell);
        const auto* shown = table->controller->imageUploaderDisplayControllersForCell(*cell);
        ASSERT_TRUE(shown);
        grids = shown;
        own = (*shown)[0]->imageUploaders();
        quoted = (*shown)[1]->imageUploaders();
        EXPECT_EQ(cell->imagesCollectionView()->numberOfItemsInSection(0), static_cast<NSInteger>(own.size()));
    };
    Uploaders own, quoted;
    showAgain(own, quoted);
    ASSERT_EQ(own.size(), 2u);
    ASSERT_EQ(quoted.size(), 1u);
    ASSERT_TRUE(own[0] && own[1] && quoted[0]);
    // Held weakly: a new grid may be made at the address the old one freed.
    const std::weak_ptr<const void> firstGrid = (*grids)[0];

    Uploaders ownAgain, quotedAgain;
    showAgain(ownAgain, quotedAgain);
    EXPECT_TRUE(firstGrid.expired()) << "the grids are made afresh";
    EXPECT_EQ(ownAgain, own);
    ASSERT_EQ(quotedAgain.size(), 1u);
    ASSERT_TRUE(quotedAgain[0]);
    EXPECT_NE(quotedAgain[0], quoted[0]);

    std::filesystem::remove(picked);
    showAgain(ownAgain, quotedAgain);
    EXPECT_EQ(ownAgain, own);
    EXPECT_EQ(quotedAgain, Uploaders{nullptr}) << "a file that went makes no uploader";

    comment->setImages({urls("c", 2)[1], urls("d", 1)[0]});
    showAgain(ownAgain, quotedAgain);
    ASSERT_EQ(ownAgain.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(ownAgain[i]);
        EXPECT_NE(ownAgain[i], own[0]);
        EXPECT_NE(ownAgain[i], own[1]);
        ASSERT_TRUE(ownAgain[i]->URL());
        EXPECT_EQ(ownAgain[i]->URL()->absoluteString(), comment->images()[i]);
    }
}

// A tap on a picture opens the browser at it over the table, zooming out of
// the grid, or with a cross-dissolve once the table is told so (grids on
// screen included); a cell that leaves the screen loses its grids.
TEST_F(ZUNCommentTableImageGrids, ATappedPictureOpensTheBrowser) {
    auto comment = testComment("c1");
    comment->setImages(urls("c", 3));
    table->controller->setData({comment}, "New");
    table->layout();
    auto cell = cellAt(0);
    ASSERT_TRUE(cell);
    auto strip = cell->imagesCollectionView();
    strip->layoutIfNeeded();
    auto item = strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0));
    ASSERT_TRUE(item);
    ASSERT_TRUE(PlatformTouchSimulator::tap(item));
    auto browser =
        std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(table->controller->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->modalPresentationStyle(), UIModalPresentationCustom) << "the zoom transition";
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(browser->currentIndex(), 1);
    browser->dismissViewControllerAnimated(false, nullptr);
    runUntilIdle();

    table->controller->setPresentImageWithImageZoomTransition(false);
    const auto* grids = table->controller->imageUploaderDisplayControllersForCell(*cell);
    ASSERT_TRUE(grids);
    EXPECT_FALSE((*grids)[0]->presentImageWithImageZoomTransition);
    EXPECT_FALSE((*grids)[1]->presentImageWithImageZoomTransition);
    ASSERT_TRUE(PlatformTouchSimulator::tap(item));
    browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(table->controller->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    browser->dismissViewControllerAnimated(false, nullptr);
    runUntilIdle();

    table->controller->setData({}, "New");
    table->layout();
    EXPECT_FALSE(table->controller->imageUploaderDisplayControllersForCell(*cell));
}

}  // namespace
