/*
 * Checks how long text is measured, collapsed and expanded, from the free height functions up to
 * the two expandable controls. Both controls show up to five lines in full; from six on they show
 * three, with a fade mask and a button that expands the text. The view keeps the full text apart
 * from what its inner label displays, and its static height estimates must agree with the free
 * functions. Most layout results are read after layoutIfNeeded(), and animated changes after
 * advance().
 */
#include <gtest/gtest.h>

#include <string>

#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/UILabel+ZUNClipped.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNExpandableLabel.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// The font is set explicitly because every line count and height here depends on it; the tests
// compare against the same 14 point system font.
std::shared_ptr<NSAttributedString> expandableText(const std::string& text) {
    return std::make_shared<NSAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(14)}});
}

// n short lines separated by line breaks.
std::string expandableLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + std::string("line ") + std::to_string(i + 1);
    return text;
}

// Measures the whole text without a line limit, as the reference for the estimates. The height of
// 1e9 stands for unlimited, and the line fragment option is what makes the measurement cover
// several lines.
CGFloat expandableBoundingHeight(const NSAttributedString& text, CGFloat width) {
    return text
        .boundingRectWithSize(CGSizeMake(width, 1e9),
                              NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
        .size.height;
}

class ZUNExpandableLabelTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ZUNExpandableLabelTest, LineCountsAndHeights) {
    const auto three = expandableText(expandableLines(3));
    // A final line break is kept apart as its own case, because it can add height without adding
    // visible text; the estimate must treat it as the bounding box does.
    const auto threeTrailingBreak = expandableText(expandableLines(3) + "\n");
    const auto ten = expandableText(expandableLines(10));
    const CGFloat lineHeight = UIFont::systemFontOfSize(14)->lineHeight();
    struct Case {
        const char* name;
        std::shared_ptr<NSAttributedString> text;
        std::int64_t lines;
    };
    const Case counts[] = {
        {"empty", expandableText(""), 0},
        {"one word", expandableText("word"), 1},
        {"three lines", three, 3},
        {"ten lines", ten, 10},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zun_numberOfLines(*c.text, 300), c.lines);
    }
    // A long paragraph wraps: more lines at a smaller width.
    const auto paragraph =
        expandableText(std::string(40, 'a') + " " + std::string(40, 'b') + " " + std::string(40, 'c'));
    // The paragraph has 122 characters and no line breaks, so any difference in the count comes
    // from wrapping alone.
    EXPECT_GT(zun_numberOfLines(*paragraph, 120), zun_numberOfLines(*paragraph, 2000));

    EXPECT_EQ(zun_estimatedHeight(*expandableText(""), 300, 3), 0);
    // k = 3 of ten lines: three lines' height, the third line's break not a fourth line.
    EXPECT_NEAR(zun_estimatedHeight(*ten, 300, 3), expandableBoundingHeight(*expandableText(expandableLines(3)), 300),
                1e-9);
    // The same height is also tied to the font, which rules out the estimate and the bounding box
    // sharing the same extra space.
    EXPECT_NEAR(zun_estimatedHeight(*ten, 300, 3), 3 * lineHeight, 1e-6);
    // k = 1: one line's typographic height even for a long text.
    PlatformTextContainer container;
    // The layout gets the same width as the estimate, so that its first line breaks at the same
    // place.
    container.size = CGSizeMake(300, 1e9);
    const PlatformTextLayout layout(*ten, container);
    const PlatformTextLine first = layout.lines().front();
    EXPECT_NEAR(zun_estimatedHeight(*ten, 300, 1), first.ascent + first.descent + first.leading, 1e-9);
    // All lines, and more lines allowed than there are.
    EXPECT_NEAR(zun_estimatedHeight(*ten, 300, 0), expandableBoundingHeight(*ten, 300), 1e-9);
    // Allowing 5 lines for a text of 3 must not pad the height to five lines.
    EXPECT_NEAR(zun_estimatedHeight(*three, 300, 5), expandableBoundingHeight(*three, 300), 1e-9);
    EXPECT_NEAR(zun_estimatedHeight(*threeTrailingBreak, 300, 0), expandableBoundingHeight(*threeTrailingBreak, 300),
                1e-9);
}

TEST_F(ZUNExpandableLabelTest, LabelClipping) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 300, 20));
    label->setAttributedText(expandableText(expandableLines(4)));
    // Without a line limit the label counts as not clipped, even though four lines of 14 point
    // text are taller than its 20 points.
    label->setNumberOfLines(0);
    EXPECT_FALSE(zun_isClipped(*label));
    label->setNumberOfLines(1);
    EXPECT_TRUE(zun_isClipped(*label));
    // The limit is still one line here. The answer changes because the frame is now tall enough
    // for all four lines, so it depends on the frame's height as well as on the limit.
    label->setFrame(CGRectMake(0, 0, 300, 400));
    EXPECT_FALSE(zun_isClipped(*label));
    label->setAttributedText(expandableText(""));
    EXPECT_FALSE(zun_isClippedForAttributedText(*label));
    label->setAttributedText(expandableText(expandableLines(4)));
    label->setNumberOfLines(2);
    // The label's own limit of 2 lines goes into the estimate, while the width comes from the
    // argument.
    EXPECT_NEAR(zun_estimatedHeightWithWidth(*label, 300),
                zun_estimatedHeight(*expandableText(expandableLines(4)), 300, 2), 1e-9);
}

TEST_F(ZUNExpandableLabelTest, ViewCollapsesFromTheMinimumLinesAndShowsTheButton) {
    auto view = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, 300, 400));
    window->addSubview(view);
    // Five lines is the longest text that stays whole, so this case and the six lines below sit on
    // either side of the threshold.
    view->setText(expandableText(expandableLines(5)));
    window->layoutIfNeeded();
    EXPECT_FALSE(view->isCollapsed());
    EXPECT_TRUE(view->button()->isHidden());
    EXPECT_EQ(view->label()->numberOfLines(), 0);
    EXPECT_EQ(view->label()->layer()->mask(), nullptr);

    view->setText(expandableText(expandableLines(6)));
    window->layoutIfNeeded();
    EXPECT_TRUE(view->isCollapsed());
    EXPECT_FALSE(view->button()->isHidden());
    EXPECT_EQ(view->label()->numberOfLines(), 3);
    // The mask has to be the view's own fade layer; for the uncollapsed text above, the label had
    // none.
    EXPECT_EQ(view->label()->layer()->mask(), view->fadeMask().maskLayer());
    // Collapsed, the line breaks run together.
    EXPECT_EQ(view->label()->attributedText()->string(), "line 1 line 2 line 3 line 4 line 5 line 6");
    // The joined string exists only in the inner label. The view must keep the original with its
    // breaks, or expanding could not bring them back.
    EXPECT_EQ(view->text()->string(), expandableLines(6));

    // With this option a text far below six lines shows the button too, although there is nothing
    // to expand.
    view->setMustShowButtonWhenNotExpanded(true);
    view->setText(expandableText("short"));
    window->layoutIfNeeded();
    EXPECT_FALSE(view->button()->isHidden());
}

TEST_F(ZUNExpandableLabelTest, ButtonExpandsOnceAndTapToContractCollapses) {
    auto view = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, 300, 400));
    window->addSubview(view);
    int expandedCalls = 0;
    view->setExpandedChangedBlock([&] { ++expandedCalls; });
    view->setText(expandableText(expandableLines(10)));
    window->layoutIfNeeded();
    ASSERT_TRUE(view->isCollapsed());
    ASSERT_TRUE(PlatformTouchSimulator::tap(view->button()));
    EXPECT_TRUE(view->expanded());
    EXPECT_EQ(expandedCalls, 1);
    // The expansion is animated, so the hidden button and the full text are checked after it has
    // had time to finish.
    advance(0.6);
    window->layoutIfNeeded();
    EXPECT_TRUE(view->button()->isHidden());
    EXPECT_EQ(view->label()->attributedText()->string(), expandableLines(10));
    // A second touch must not toggle the view back or run the block again; the count stays at 1.
    view->touchButton();  // already expanded
    EXPECT_EQ(expandedCalls, 1);

    view->setTapToContract(true);
    // The button is hidden by now, so the tap goes to the view itself, at a point inside the text.
    ASSERT_TRUE(PlatformTouchSimulator::tap(view, CGPointMake(20, 20)));
    advance(0.6);
    EXPECT_FALSE(view->expanded());
    window->layoutIfNeeded();
    EXPECT_TRUE(view->isCollapsed());
}

TEST_F(ZUNExpandableLabelTest, TextSetOnTheInnerLabelBecomesTheFullText) {
    auto view = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, 300, 400));
    // The text is written past the view, straight to its inner label. The view has to take it over
    // as its full text, since that is what it collapses and expands.
    view->label()->setText("from outside");
    ASSERT_NE(view->text(), nullptr);
    EXPECT_EQ(view->text()->string(), "from outside");
}

TEST_F(ZUNExpandableLabelTest, HeightEstimatesMatchWhatTheViewShows) {
    const auto ten = expandableText(expandableLines(10));
    const CGFloat collapsed =
        ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*ten, 300, false);
    // The expected value joins the lines with spaces first, as the collapsed view does, and only
    // then limits them to three. Three lines of the original text would be the wrong reference,
    // because the joined text breaks elsewhere.
    const auto squeezed = expandableText("line 1 line 2 line 3 line 4 line 5 line 6 line 7 line 8 line 9 line 10");
    EXPECT_NEAR(collapsed, zun_estimatedHeight(*squeezed, 300, 3), 1e-9);
    EXPECT_NEAR(ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*ten, 300, true),
                zun_estimatedHeight(*ten, 300, 0), 1e-9);
    // Five lines are below the threshold, so the estimate is the full height even though the
    // expanded argument is false.
    const auto five = expandableText(expandableLines(5));
    EXPECT_NEAR(ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*five, 300, false),
                zun_estimatedHeight(*five, 300, 0), 1e-9);
}

TEST_F(ZUNExpandableLabelTest, LineSpacingRaisesTheButtonContent) {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setLineSpacing(6);
    auto text = std::make_shared<NSAttributedString>(
        expandableLines(10), NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(14)},
                                                   {NSParagraphStyleAttributeName, style}});
    auto view = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, 300, 400));
    window->addSubview(view);
    view->setText(text);
    window->layoutIfNeeded();
    // The paragraph's line spacing of 6 has to arrive unchanged as the bottom inset, which lifts
    // the button's content by that amount.
    EXPECT_EQ(view->button()->addictionalContentEdgeInsets().bottom, 6);
}

TEST_F(ZUNExpandableLabelTest, SimpleLabelCutsFromSixLines) {
    auto label = ZUNExpandableLabel::initWithFrame(CGRectMake(0, 0, 300, 200), 300);
    window->addSubview(label);
    label->setAttributedText(expandableText(expandableLines(5)));
    window->layoutIfNeeded();
    EXPECT_EQ(label->label()->numberOfLines(), 0);
    EXPECT_TRUE(label->expandButton()->isHidden());
    // The sixth line tips the same label over from unlimited to three lines, so the earlier state
    // must not stick.
    label->setAttributedText(expandableText(expandableLines(6)));
    window->layoutIfNeeded();
    EXPECT_EQ(label->label()->numberOfLines(), 3);
    EXPECT_FALSE(label->expandButton()->isHidden());
    EXPECT_EQ(label->label()->layer()->mask(), label->fadeMask().maskLayer());
}

TEST_F(ZUNExpandableLabelTest, SimpleLabelTakesTapsNearTheTitleOnlyWhenAsked) {
    auto label = ZUNExpandableLabel::initWithFrame(CGRectMake(0, 0, 300, 200), 300);
    window->addSubview(label);
    int expandedCalls = 0;
    label->setExpandedChangedBlock([&] { ++expandedCalls; });
    label->setExpandButtonFillLabel(false);
    label->setAttributedText(expandableText(expandableLines(10)));
    window->layoutIfNeeded();
    // The tap is delivered, but it lands far from the title, and with the filling turned off it
    // must not expand the label.
    ASSERT_TRUE(PlatformTouchSimulator::tap(label, CGPointMake(5, 5)));
    EXPECT_FALSE(label->expanded());
    auto title = label->expandButton()->titleLabel();
    // The tap point is given in the label's coordinates, so the title's bounds are converted to
    // them first.
    const CGRect r = title->convertRect(title->bounds(), label);
    // Aiming 20 points above the middle of the title shows that the area taking taps reaches
    // beyond the centre of the text.
    ASSERT_TRUE(PlatformTouchSimulator::tap(label, CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r) - 20)));
    EXPECT_TRUE(label->expanded());
    EXPECT_EQ(expandedCalls, 1);
    window->layoutIfNeeded();
    EXPECT_TRUE(label->expandButton()->isHidden());
    EXPECT_EQ(label->label()->layer()->mask(), nullptr);
}

TEST_F(ZUNExpandableLabelTest, SimpleLabelRaisesItsButtonByTheLineSpacing) {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setLineSpacing(6);
    auto text = std::make_shared<NSAttributedString>(
        expandableLines(10), NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(14)},
                                                   {NSParagraphStyleAttributeName, style}});
    auto label = ZUNExpandableLabel::initWithFrame(CGRectMake(0, 0, 300, 200), 300);
    label->setAttributedText(text);
    const UIEdgeInsets spaced = label->expandButton()->titleEdgeInsets();
    // Setting plain text on the same label must drop the earlier shift. If it were kept, both
    // readings would be equal and the differences of 6 below would vanish.
    label->setAttributedText(expandableText(expandableLines(10)));
    const UIEdgeInsets plain = label->expandButton()->titleEdgeInsets();
    // Top and bottom move by the same amount in opposite directions, so the title rises without
    // its space changing: insets of 10 and 0 would become 4 and 6.
    EXPECT_EQ(spaced.top, plain.top - 6);
    EXPECT_EQ(spaced.bottom, plain.bottom + 6);
}

}  // namespace
