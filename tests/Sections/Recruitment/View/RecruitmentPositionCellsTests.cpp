/*
 * Lays out position cells 320 points wide and compares the frames of their labels and marks with
 * worked values. For list rows, row() sets the title and shows or hides the marks, then adds the
 * cell to the window and lays it out; that order matters because the layout makes room according
 * to what is shown. Expected title widths are measured with the title label's own font.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "RecruitmentTestWindow.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/View/DottedLine.h"
#include "Sections/Recruitment/View/PositionListCell.h"

namespace {

class RecruitmentPositionCellsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
    }
    // Each flag decides whether a mark is visible, and a delivered row also gets the taller
    // height. Cells stay in the window after a case, but their frames are relative to their own
    // cell, so earlier ones do not disturb the check.
    std::shared_ptr<PositionListCell2> row(const std::string& title, bool art, bool icon, bool indicator,
                                           bool delivered) {
        auto cell = std::make_shared<PositionListCell2>(UITableViewCellStyleDefault, std::string("postCell"));
        cell->setFrame(
            CGRectMake(0, 0, 320, delivered ? PositionListCell2::kDeliveredHeight : PositionListCell2::kHeight));
        cell->titleLab->setText(title);
        cell->artLab->setHidden(!art);
        cell->appliedLab->setHidden(!delivered);
        cell->slideIndicator->setHidden(!indicator);
        // The image is 40 by 40 with four bytes per pixel, so the buffer must hold 6400 bytes.
        if (icon)
            cell->imageView()->setImage(UIImage::imageWithRGBAData(40, 40, std::vector<uint8_t>(40 * 40 * 4, 200)));
        app->mainWindow->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    std::shared_ptr<RecruitmentTestAppDelegate> app;
};

TEST_F(RecruitmentPositionCellsTest, ListRowPlacesTitleArtMarkAndAppliedMarkFromItsLeftEdge) {
    const std::string shortTitle = "美术";
    const std::string longTitle(120, 'W');
    // A cell made just for its font, so the measuring matches what the title label draws with.
    const auto font = std::make_shared<PositionListCell2>(UITableViewCellStyleDefault, std::nullopt)->titleLab->font();
    const double shortWidth = Functions::sizeForText(shortTitle, 300, font).width;
    // The text's own width within the room (wrapped there), never more than the room.
    const auto fitted = [&font](const std::string& text, double room) {
        // The measured width can come out below the room, as wrapped lines need not fill it, so
        // the smaller of the two is expected.
        return std::min(room, Functions::sizeForText(text, room, font).width);
    };
    struct Case {
        const char* name;
        std::string title;
        bool art, icon, indicator, delivered;
        double x;
        double titleWidth;
    };
    // Read from the image itself, so the expected room follows the artwork.
    const double indicatorWidth = UIImage::imageNamed("todo_list_slide_flag")->size().width;
    // The title has 320 less 10 at each side, 300 points. The art mark takes 18 of them, a gap of
    // 3 and its width of 15, which leaves 282; the indicator takes its image's width.
    const Case cases[] = {
        {"plain row starts at 10", shortTitle, false, false, false, false, 10, shortWidth},
        {"short title keeps the art mark beside it", shortTitle, true, false, false, false, 10, shortWidth},
        {"long title is cut to the room left", longTitle, true, false, false, false, 10,
         fitted(longTitle, 320 - 20 - 18)},
        {"indicator narrows the title", longTitle, false, false, true, false, 10,
         fitted(longTitle, 320 - 20 - indicatorWidth)},
        {"delivered row", shortTitle, false, false, false, true, 10, shortWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = row(c.title, c.art, c.icon, c.indicator, c.delivered);
        const CGRect title = cell->titleLab->frame();
        EXPECT_EQ(title.origin.x, c.x);
        EXPECT_NEAR(title.size.width, c.titleWidth, 1e-6);
        EXPECT_LE(CGRectGetMaxX(title), 320 - 10 - (c.art ? 18 : 0) - (c.indicator ? indicatorWidth : 0));
        if (c.art) {
            // The mark follows the end of the title and not the cell's right edge, so it moves
            // with the title's length.
            EXPECT_EQ(cell->artLab->frame(), CGRectMake(c.x + title.size.width + 3, 13, 15, 15));
        }
        EXPECT_EQ(cell->infoLab->frame(), CGRectMake(c.x, 36, 320 - c.x - 10, 25));
        EXPECT_EQ(cell->timeLab->frame(), CGRectMake(c.x, 64, 120, 15));
        if (c.delivered) {
            EXPECT_EQ(cell->appliedLab->frame(), CGRectMake(c.x, 85, 60, 18));
        }
        if (c.indicator) {
            EXPECT_EQ(CGRectGetMaxX(cell->slideIndicator->frame()), 320);
        }
    }
    auto withIcon = row(shortTitle, false, true, false, false);
    // With an image the title starts 15 points after it instead of at 10, and the bottom line
    // starts level with the title.
    EXPECT_EQ(withIcon->titleLab->frame().origin.x, CGRectGetMaxX(withIcon->imageView()->frame()) + 15);
    EXPECT_EQ(withIcon->bottomLine()->frame().origin.x, withIcon->titleLab->frame().origin.x);
}

TEST_F(RecruitmentPositionCellsTest, DetailSummaryStacksItsLinesAndLeavesTenPointsBelow) {
    auto cell = std::make_shared<PositionListCell>(UITableViewCellStyleDefault, std::string("summary"));
    // Set before the layout, which places the lines for the detail page.
    cell->forDetail = true;
    cell->setFrame(CGRectMake(0, 0, 320, 145));
    cell->appliedLab->setHidden(false);
    app->mainWindow->addSubview(cell);
    cell->layoutIfNeeded();
    // With 15 points at each side, the title ends at 270 and the art mark starts at 285, leaving a
    // gap of 15 between them.
    EXPECT_EQ(cell->titleLab->frame(), CGRectMake(15, 8, 255, 20));
    EXPECT_EQ(cell->artLab->frame(), CGRectMake(285, 8, 20, 20));
    EXPECT_EQ(cell->deptLab->frame(), CGRectMake(15, 55, 290, 20));
    EXPECT_EQ(cell->citiesLab->frame(), CGRectMake(15, 75, 290, 20));
    // The cities line ends at 95 and the dotted line follows a third of 20 points later. Thirds
    // have no exact binary form, so these two positions are compared with a tolerance.
    EXPECT_NEAR(cell->dottedLine()->frame().origin.y, 95 + 20.0 / 3, 1e-9);
    EXPECT_NEAR(cell->timeLab->frame().origin.y, 95 + 20.0 / 3 + 23.0 / 3, 1e-9);
    EXPECT_EQ(cell->appliedLab->frame().origin.x, 320 - 75);
    EXPECT_EQ(cell->appliedLab->text(), "已投递");
    const double t = AppInfo::share()->borderWidth();
    // The line's lower edge is at 135 in a cell of 145, which leaves the ten points below it; its
    // thickness is the app's border width.
    EXPECT_EQ(cell->bottomLine()->frame(), CGRectMake(0, 135 - t, 320, t));
}

}  // namespace
