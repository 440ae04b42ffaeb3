/*
 * Renders, lays out or taps small recruitment views one at a time and compares the result with
 * exact pixels, frames or counts. The dotted-line tests go through alphaOf, which draws a view's
 * layer into a bitmap and hands back its alpha values for indexing by pixel. The tips view and the
 * suffix cell are checked by their frames after layoutIfNeeded, since setting an image, text or
 * padding comes first and layout applies it. The mask test needs a key window, because its
 * simulated touches have to find their way to the pieces.
 */
#include <gtest/gtest.h>

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/View/CompoundMaskView.h"
#include "Sections/Recruitment/View/DottedLine.h"
#include "Sections/Recruitment/View/HRAutoCompleteSuffixCell.h"
#include "Sections/Recruitment/View/noDataTipsView.h"

namespace {

class RecruitmentSmallViewsTest : public PlatformTest {};

// The view drawn at scale 2 (so a half-point stroke covers whole pixels):
// the alpha of every pixel, row by row.
std::vector<uint8_t> alphaOf(const std::shared_ptr<UIView>& view, int& widthPx) {
    const CGSize size = view->bounds().size;
    UIGraphicsBeginImageContextWithOptions(size, false, 2);
    view->layer()->renderInContext(UIGraphicsGetCurrentContext());
    const auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // The caller needs the row length in pixels to step down a column: a view 1 point wide gives
    // rows of 2 pixels.
    widthPx = static_cast<int>(size.width * 2);
    std::vector<uint8_t> alpha;
    // Without an image the result is empty, so the size assertion in the caller stops the test
    // before it indexes anything.
    if (!image) return alpha;
    const auto& pixels = image->pixelData();
    // Pixels are four bytes each with alpha last, so the walk starts at byte 3 and moves by 4.
    for (size_t i = 3; i < pixels.size(); i += 4) alpha.push_back(pixels[i]);
    return alpha;
}

TEST_F(RecruitmentSmallViewsTest, DottedLinesDrawTwoPointDashesEveryFourPointsInsideTheirEdge) {
    struct Case {
        const char* name;
        std::shared_ptr<DottedLine> line;
        bool vertical;
    };
    const Case cases[] = {
        {"horizontal", std::make_shared<DottedLine>(CGRectMake(0, 0, 100, 1)), false},
        {"vertical", std::make_shared<VerticalDottedLine>(CGRectMake(0, 0, 1, 100)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.line->backgroundColor(), *UIColor::clearColor());
        c.line->setNeedsDisplay();
        int width = 0;
        const auto alpha = alphaOf(c.line, width);
        // Both shapes hold 400 pixels: 100 by 1 points becomes 200 by 2, and 1 by 100 becomes 2 by
        // 200.
        ASSERT_EQ(alpha.size(), 200u * 2);
        // Along the line (pixel p = point p / 2), on the edge the path runs along.
        const auto at = [&](int p) { return c.vertical ? alpha[static_cast<size_t>(p) * width] : alpha[p]; };
        // Dash and gap are 2 points each, so the pattern repeats every 4. Point 96 is a multiple
        // of 4 and starts a dash, while 98 falls in the gap after it. In the vertical case point 4
        // is pixel row 8, which is index 16 with rows of 2 pixels.
        for (int point : {0, 1, 4, 5, 96, 97}) EXPECT_GT(at(point * 2), 200) << point;
        for (int point : {2, 3, 6, 7, 98, 99}) EXPECT_EQ(at(point * 2), 0) << point;
        // The other half of the stroke lies outside the view: the far pixel row or column stays empty.
        const size_t far = c.vertical ? 1 : static_cast<size_t>(width);
        // This pixel lies beside the start of the first dash, so it is empty because of the
        // stroke's position and not because of a gap.
        EXPECT_EQ(alpha[far], 0);
    }
}

TEST_F(RecruitmentSmallViewsTest, DottedLineTakesNewDashesAtTheNextRedraw) {
    auto line = std::make_shared<DottedLine>(CGRectMake(0, 0, 40, 1));
    // A dash of 6 and a gap of 4 repeat every 10 points: 0 to 5 and 10 to 15 are painted, 6 to 9
    // and 16 to 19 are not.
    line->dotWidth = 6;
    line->intevalWidth = 4;
    line->dotColor = UIColor::redColor();
    // The dash settings are plain fields, so the redraw is asked for separately after they are
    // assigned.
    line->setNeedsDisplay();
    int width = 0;
    const auto alpha = alphaOf(line, width);
    ASSERT_EQ(alpha.size(), 80u * 2);
    for (int point : {0, 5, 10, 15}) EXPECT_GT(alpha[point * 2], 200) << point;
    for (int point : {6, 9, 16, 19}) EXPECT_EQ(alpha[point * 2], 0) << point;
}

TEST_F(RecruitmentSmallViewsTest, NoDataTipsViewCentresItsPictureAboveTheText) {
    struct Case {
        CGSize view;
        CGRect image;
        CGRect label;
    };
    // Picture and text form a block of 100 + 50 = 150 points centred in the view. At a height of
    // 400 it starts at (400 - 150) / 2 = 125, and the label follows at 225. The picture is also
    // centred across: (320 - 100) / 2 = 110.
    const Case cases[] = {
        {CGSizeMake(320, 400), CGRectMake(110, 125, 100, 100), CGRectMake(0, 225, 320, 50)},
        // Shorter than the picture plus the text: the picture reaches above the top.
        {CGSizeMake(200, 100), CGRectMake(50, -25, 100, 100), CGRectMake(0, 75, 200, 50)},
    };
    for (const auto& c : cases) {
        auto tips = std::make_shared<noDataTipsView>(CGRectMake(0, 0, c.view.width, c.view.height));
        // A generated picture replaces the default one, so the expected frames do not rest on the
        // bundled image.
        tips->imageView()->setImage(UIImage::imageWithRGBAData(100, 100, std::vector<uint8_t>(100 * 100 * 4, 255)));
        tips->layoutIfNeeded();
        EXPECT_EQ(tips->imageView()->frame(), c.image);
        EXPECT_EQ(tips->tipsLabel()->frame(), c.label);
    }
    auto tips = std::make_shared<noDataTipsView>();
    EXPECT_EQ(tips->tipsLabel()->numberOfLines(), 0);
    EXPECT_EQ(tips->tipsLabel()->textAlignment(), NSTextAlignmentCenter);
    EXPECT_TRUE(tips->imageView()->image()) << "the bundle's \"kongbai\"";
}

TEST_F(RecruitmentSmallViewsTest, CompoundMaskCoversAllButTheHoleAndEveryPieceTapsTheTarget) {
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto host = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    window->addSubview(host);
    auto target = std::make_shared<NSObject>();
    int taps = 0;
    CompoundMaskView mask;
    mask.target = target;
    mask.AddToSuperView(host, CGRectMake(20, 100, 280, 40));
    mask.setSelector([&taps](const auto&) { ++taps; });
    // The hole spans x 20 to 300 and y 100 to 140. The left and right pieces take the full height,
    // so the top and bottom ones are only as wide as the hole and no two pieces overlap. The last
    // height is 480 - 140 = 340.
    const CGRect expected[] = {CGRectMake(0, 0, 20, 480), CGRectMake(300, 0, 20, 480), CGRectMake(20, 0, 280, 100),
                               CGRectMake(20, 140, 280, 340)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mask.pieces()[i]->frame(), expected[i]) << i;
        EXPECT_EQ(mask.pieces()[i]->superview(), host);
        EXPECT_TRUE(PlatformTouchSimulator::tap(mask.pieces()[i]));
        // The tap is given time to reach the selector before the count is read.
        runUntilIdle();
    }
    EXPECT_EQ(taps, 4);
    PlatformTouchSimulator().tap(CGPointMake(100, 120));  // in the hole: nothing
    runUntilIdle();
    EXPECT_EQ(taps, 4);

    // The pieces stay on the host after this call, so the unchanged count shows that only their
    // reaction to taps has gone.
    mask.removeGestureRecognizer();
    PlatformTouchSimulator::tap(mask.pieces()[0]);
    runUntilIdle();
    EXPECT_EQ(taps, 4);
    mask.removeFromSuperview();
    // The host held nothing but the four pieces, so an empty list means that each of them was
    // taken off.
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(RecruitmentSmallViewsTest, SuffixCellStartsItsTextAtTheLeftPadding) {
    auto cell = std::make_shared<HRAutoCompleteSuffixCell>(UITableViewCellStyleDefault, "SuggestionTableViewCell");
    EXPECT_EQ(cell->separatorInset(), UIEdgeInsetsZero);
    cell->setFrame(CGRectMake(0, 0, 300, 40));
    cell->textLabel()->setText("name@lantingmail.com");
    cell->layoutIfNeeded();
    // The frame without padding is the reference: the padding may move the text sideways but must
    // not change its height on the row or its size.
    const CGRect plain = cell->textLabel()->frame();
    cell->setLeftPadding(12);
    cell->layoutIfNeeded();
    const CGRect padded = cell->textLabel()->frame();
    EXPECT_EQ(padded.origin.x, 12);
    EXPECT_EQ(padded.origin.y, plain.origin.y);
    EXPECT_EQ(padded.size, plain.size);
}

}  // namespace
