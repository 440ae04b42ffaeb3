#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginContainerView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "SDKs/CorvaneCoinrail/UI/UIImage+CorvaneCoinrail.h"

namespace {

class CoinrailUIBareScreen : public CorvaneCoinrailBaseViewController {};

using CoinrailBlockAlert = PlatformTest;

TEST_F(CoinrailBlockAlert, EachAlertReportsItsOwnTapsAndTheCancelIndex) {
    std::vector<std::string> heard;
    showWithTitle(std::string("A"), std::string("first"), std::string("cancel"), {"one", "two"},
                  [&](const std::shared_ptr<UIAlertView>& alert, long index) {
                      heard.push_back("A" + std::to_string(index) + alert->buttonTitleAtIndex(index).value_or(""));
                  });
    const auto second = showWithTitle(
        std::string("B"), std::string("second"), std::string("close"), {},
        [&](const std::shared_ptr<UIAlertView>&, long index) { heard.push_back("B" + std::to_string(index)); });
    EXPECT_EQ(second->numberOfButtons(), 1) << "no other titles: only the cancel button";
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));  // B, frontmost
    ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(2));  // A's "two"
    EXPECT_EQ(heard, (std::vector<std::string>{"B0", "A2two"}));

    const auto third = showWithTitle(
        std::nullopt, std::string("m"), std::string("x"), {"y"},
        [&](const std::shared_ptr<UIAlertView>&, long index) { heard.push_back("C" + std::to_string(index)); });
    third->simulateSystemCancel();
    EXPECT_EQ(heard.back(), "C0") << "the system's cancel reports the cancel button";

    showWithTitle(std::string("t"), std::nullopt, std::nullopt, {"only"}, nullptr);
    EXPECT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0)) << "no block: the tap does nothing harmful";
}

TEST(CoinrailLoginContainer, CellsFollowTheDesignScaledToTheContainer) {
    struct Case {
        long count;
        std::vector<CGRect> frames;  // in a 620 × 400 container (scale 2)
    };
    const std::vector<Case> cases{
        {1, {CGRectMake(232, 110, 78, 90)}},
        {2, {CGRectMake(120, 110, 78, 90), CGRectMake(344, 110, 78, 100)}},
        {3, {CGRectMake(38, 110, 78, 90), CGRectMake(232, 110, 78, 90), CGRectMake(426, 110, 78, 90)}},
        {4,
         {CGRectMake(120, 0, 78, 90), CGRectMake(344, 0, 78, 90), CGRectMake(120, 180, 78, 90),
          CGRectMake(344, 180, 78, 90)}},
        {5,
         {CGRectMake(38, 0, 78, 90), CGRectMake(232, 0, 78, 90), CGRectMake(426, 0, 78, 90),
          CGRectMake(38, 180, 78, 90), CGRectMake(232, 180, 78, 90)}},
        {7,
         {CGRectMake(38, 0, 78, 90), CGRectMake(232, 0, 78, 90), CGRectMake(426, 0, 78, 90),
          CGRectMake(38, 180, 78, 90), CGRectMake(232, 180, 78, 90)}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto container = std::make_shared<CorvaneCoinrailLoginContainerView>(CGRectMake(0, 0, 620, 400), c.count);
        ASSERT_EQ(container->cells().size(), c.frames.size());
        EXPECT_EQ(container->subviews().size(), c.frames.size());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_TRUE(CGRectEqualToRect(container->cells()[i]->frame(), c.frames[i])) << i;
            EXPECT_EQ(container->cellViewAtIndex(static_cast<long>(i)), container->cells()[i]);
        }
        EXPECT_FALSE(container->cellViewAtIndex(-1));
        EXPECT_FALSE(container->cellViewAtIndex(static_cast<long>(c.frames.size())));
    }
    auto five = std::make_shared<CorvaneCoinrailLoginContainerView>(CGRectMake(0, 0, 310, 200));
    EXPECT_EQ(five->numberOfCells(), 5);
    const auto cell = five->cellViewAtIndex(0);
    EXPECT_TRUE(CGRectEqualToRect(cell->imageView()->frame(), CGRectMake(8, 0, 62, 62)));
    EXPECT_TRUE(CGRectEqualToRect(cell->textView()->frame(), CGRectMake(0, 62, 78, 28)));
    EXPECT_FALSE(cell->textView()->isUserInteractionEnabled());
}

TEST(CoinrailGridView, CellsAndRulingOfFullAndPartialRows) {
    struct Line {
        CGRect frame;
    };
    // 2 rows, 3 columns, 4 cells in 300 × 200: cells 100 × 100.
    auto grid = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(0, 0, 300, 200));
    grid->borderWidth = 1;
    grid->drawGridCellWithRowNum(2, 3, 4);
    ASSERT_EQ(grid->gridViews().size(), 4u);
    EXPECT_TRUE(CGRectEqualToRect(grid->gridViews()[3]->frame(), CGRectMake(0, 100, 100, 100)));
    std::vector<CGRect> lines;
    for (const auto& view : grid->subviews())
        if (std::find(grid->gridViews().begin(), grid->gridViews().end(), view) == grid->gridViews().end())
            lines.push_back(view->frame());
    const std::vector<CGRect> expected{
        CGRectMake(0, 0, 300, 1),   CGRectMake(0, 100, 300, 1),                                // full row: top, bottom
        CGRectMake(0, 0, 1, 100),   CGRectMake(100, 0, 1, 100),   CGRectMake(200, 0, 1, 100),  // sides
        CGRectMake(300, 0, 1, 100),                                                            //
        CGRectMake(0, 100, 1, 100), CGRectMake(100, 100, 1, 100),                              // partial row sides
        CGRectMake(0, 200, 100, 1),                                                            // one cell long
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(CGRectEqualToRect(lines[i], expected[i])) << i;
    EXPECT_EQ(grid->viewAtRow(1, 0), grid->gridViews()[3]);
    EXPECT_FALSE(grid->viewAtRow(1, 1)) << "beyond the last cell of the partial row";
    EXPECT_FALSE(grid->viewAtRow(2, 0));
    EXPECT_FALSE(grid->viewAtRow(-1, 0));

    // Fewer cells than columns: a top line over them, their sides, a bottom line.
    auto narrow = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(0, 0, 300, 100));
    narrow->borderWidth = 1;
    narrow->drawGridCellWithRowNum(1, 3, 2);
    std::vector<CGRect> narrowLines;
    for (const auto& view : narrow->subviews())
        if (std::find(narrow->gridViews().begin(), narrow->gridViews().end(), view) == narrow->gridViews().end())
            narrowLines.push_back(view->frame());
    const std::vector<CGRect> narrowExpected{CGRectMake(0, 0, 200, 1), CGRectMake(0, 0, 1, 100),
                                             CGRectMake(100, 0, 1, 100), CGRectMake(200, 0, 1, 100),
                                             CGRectMake(0, 100, 200, 1)};
    ASSERT_EQ(narrowLines.size(), narrowExpected.size());
    for (size_t i = 0; i < narrowLines.size(); ++i)
        EXPECT_TRUE(CGRectEqualToRect(narrowLines[i], narrowExpected[i])) << i;

    auto empty = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(0, 0, 10, 10));
    empty->drawGridCellWithRowNum(2, 0, 3);
    EXPECT_TRUE(empty->subviews().empty());

    // Drawn again (after the screen cleared it): the new cells are the ones found.
    for (const auto& view : std::vector<std::shared_ptr<UIView>>(grid->subviews())) view->removeFromSuperview();
    grid->drawGridCellWithRowNum(1, 2, 2);
    ASSERT_EQ(grid->gridViews().size(), 2u);
    EXPECT_EQ(grid->viewAtRow(0, 1), grid->gridViews()[1]);
    EXPECT_EQ(grid->viewAtRow(0, 1)->superview(), grid);
}

TEST(CoinrailImageWithColor, OnePointImage) {
    const auto image = CorvaneCoinrail_imageWithColor(UIColor::redColor());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size().width, 1);
    EXPECT_EQ(image->size().height, 1);
    EXPECT_FALSE(CorvaneCoinrail_imageWithColor(nullptr));
}

using CoinrailTheme = PlatformTest;

TEST_F(CoinrailTheme, PrettyPhoneNumberGroupsElevenCharacters) {
    const auto theme = CorvaneCoinrailTheme::sharedInstance();
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases{
        {"13800001111", "138 0000 1111"}, {"abcdefghijk", "abc defg hijk"},
        {"1380000111", std::nullopt},     {"138000011112", std::nullopt},
        {std::nullopt, std::nullopt},     {"一二三四五六七八九十百", "一二三 四五六七 八九十百"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(theme->prettyPhoneNumber(text), expected) << text.value_or("-");
}

TEST_F(CoinrailTheme, LabelFittingKeepsTheNamedEdge) {
    auto label = std::make_shared<UILabel>(CGRectMake(100, 10, 200, 20));
    label->setFont(UIFont::systemFontOfSize(12));
    label->setText(std::string("Hello"));
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(label, "L");
    const CGFloat width = label->frame().size.width;
    ASSERT_GT(width, 5);
    const CGFloat text = width - 5;
    struct Case {
        const char* alignment;
        CGFloat x, w;
    };
    const std::vector<Case> cases{{"L", 100, text + 5},
                                  {"R", 100 + 200 - text - 5, text + 5},
                                  {"C", 200 - (text + 5) / 2, text + 5},
                                  {"l", 100, 200},
                                  {"", 100, 200},
                                  {"LR", 100, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        label->setFrame(CGRectMake(100, 10, 200, 20));
        CorvaneCoinrailTheme::resizeLabelWithTextWidth(label, c.alignment);
        EXPECT_NEAR(label->frame().origin.x, c.x, 1e-6);
        EXPECT_NEAR(label->frame().size.width, c.w, 1e-6);
        EXPECT_EQ(label->frame().size.height, 20);
    }
}

TEST_F(CoinrailTheme, ButtonsBarsAndFixedImageNames) {
    auto config = std::make_shared<CorvaneCoinrailThemeConfig>();
    config->isLightModeForNavigationbar = true;
    CorvaneCoinrailConfig::sharedInstance()->themeConfig = config;
    const auto theme = CorvaneCoinrailTheme::sharedInstance();
    EXPECT_EQ(theme->backgroundImageNameOfBackButtonInNavigationBar(), "CorvaneCoinrail.bundle/icon_back.png");
    config->isLightModeForNavigationbar = false;
    EXPECT_EQ(theme->backgroundImageNameOfBackButtonInNavigationBar(), "CorvaneCoinrail.bundle/icon_back.png")
        << "fixed at the first read";
    EXPECT_EQ(theme->backgroundImageNameOfCancelButtonInNavigationBar(),
              "CorvaneCoinrail.bundle/icon_cancel_white.png");
    EXPECT_EQ(CorvaneCoinrailStatusBarStyle(), UIStatusBarStyleLightContent);

    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    theme->renderButton(button);
    EXPECT_FALSE(button->isEnabled());
    for (UIControlState state : {UIControlStateNormal, UIControlStateDisabled, UIControlStateHighlighted})
        EXPECT_TRUE(button->backgroundImageForState(state)) << state;
    EXPECT_EQ(button->currentBackgroundImage(), button->backgroundImageForState(UIControlStateDisabled));

    auto alone = std::make_shared<CoinrailUIBareScreen>();
    theme->renderNavigationController(alone);
    EXPECT_TRUE(alone->navigationItem()->leftBarButtonItems().empty()) << "no navigation controller: unchanged";

    for (const bool disabled : {false, true}) {
        config->disableSplitLineUnderNavigationBar = disabled;
        auto screen = std::make_shared<CoinrailUIBareScreen>();
        auto navigation = UINavigationController::initWithRootViewController(screen);
        navigation->view();
        theme->renderNavigationController(screen);
        ASSERT_EQ(screen->navigationItem()->leftBarButtonItems().size(), 2u);
        EXPECT_EQ(screen->navigationItem()->leftBarButtonItems()[0]->width(), -3);
        EXPECT_EQ(navigation->navigationBar()->barStyle(), UIBarStyleBlack);
        bool line = false;
        for (const auto& view : navigation->navigationBar()->subviews())
            line = line || view->accessibilityIdentifier() ==
                               std::optional<std::string>("CorvaneCoinrailNavigationBarSplitLine");
        EXPECT_EQ(line, !disabled);
    }
}

TEST_F(CoinrailTheme, ClassRenderings) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 30));
    CorvaneCoinrailTheme::renderErrorMessageLabel(label);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());

    auto close = UIButton::buttonWithType(UIButtonTypeCustom);
    close->setFrame(CGRectMake(1, 2, 30, 30));
    close->setHidden(true);
    CorvaneCoinrailTheme::renderCloseButton(close, nullptr);
    EXPECT_TRUE(close->isHidden());
    EXPECT_TRUE(CGRectEqualToRect(close->frame(), CGRectMake(1, 2, 30, 30)));
    auto card = std::make_shared<UIView>(CGRectMake(20, 40, 280, 200));
    CorvaneCoinrailTheme::renderCloseButton(close, card);
    EXPECT_FALSE(close->isHidden());
    EXPECT_TRUE(CGRectEqualToRect(close->frame(), CGRectMake(300, 40, 30, 30)));

    auto line = std::make_shared<UIView>(CGRectMake(5, 6, 200, 3));
    CorvaneCoinrailTheme::renderClassSplitLine(line);
    EXPECT_TRUE(CGRectEqualToRect(line->frame(), CGRectMake(5, 6, 200, 0.5)));  // scale 2 device

    auto tip = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 40));
    tip->setCenter(CGPointMake(160, 100));
    CorvaneCoinrailTheme::renderMobileTipLabel(tip);
    EXPECT_EQ(tip->frame().size.width, 260);
    EXPECT_EQ(tip->center().x, 160);
    EXPECT_EQ(tip->font()->pointSize(), 15);
}

}  // namespace

namespace {

class CoinrailPhoneCodeRow : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
        row->setupSubviews();
        window->addSubview(row);
        // The owner's tap on the send label starts the countdown.
        row->sendAuthLabel()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            nullptr, [this](const std::shared_ptr<UIGestureRecognizer>&) { row->startCounter(); }));
        runUntilIdle();
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<CorvaneCoinrailPhoneCodeView> row = CorvaneCoinrailPhoneCodeView::phoneCodeView();
};

TEST_F(CoinrailPhoneCodeRow, TapStartsSixtySecondsThenOffersResend) {
    EXPECT_EQ(row->sendAuthLabel()->text(), std::optional<std::string>("获取验证码"));
    EXPECT_TRUE(row->counterLabel()->isHidden());
    ASSERT_TRUE(PlatformTouchSimulator::tap(row->sendAuthLabel()));
    runUntilIdle();
    EXPECT_EQ(row->counterLabel()->text(), std::optional<std::string>("60")) << "at once";
    EXPECT_TRUE(row->sendAuthLabel()->isHidden());
    const std::vector<std::pair<double, std::string>> steps{{1, "59"}, {1, "58"}, {57, "1"}};
    for (const auto& [seconds, shown] : steps) {
        advance(seconds);
        runUntilIdle();
        EXPECT_EQ(row->counterLabel()->text(), std::optional<std::string>(shown));
        EXPECT_FALSE(row->counterLabel()->isHidden());
    }
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(row->counterLabel()->isHidden());
    EXPECT_FALSE(row->sendAuthLabel()->isHidden());
    EXPECT_EQ(row->sendAuthLabel()->text(), std::optional<std::string>("重新获取"));
    EXPECT_FALSE(row->counterTimer());
}

TEST_F(CoinrailPhoneCodeRow, DisablingKeepsTheSendTextAndStrangeCounterTextStops) {
    row->startCounter();
    advance(3);
    runUntilIdle();
    row->disableCounter();
    EXPECT_FALSE(row->sendAuthLabel()->isHidden());
    EXPECT_EQ(row->sendAuthLabel()->text(), std::optional<std::string>("获取验证码"));
    advance(5);
    runUntilIdle();
    EXPECT_EQ(row->counterLabel()->text(), std::optional<std::string>("57")) << "no timer left";

    row->startCounter();
    row->counterLabel()->setText(std::string("x"));
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(row->counterTimer());
    EXPECT_EQ(row->counterLabel()->text(), std::optional<std::string>("x"));
}

}  // namespace

namespace {

TEST(CoinrailSuggestionCell, SharedIdentifierAndBottomLine) {
    UITableView first(CGRectMake(0, 0, 300, 200), UITableViewStylePlain);
    auto cell = CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(first);
    ASSERT_TRUE(cell) << "registered on first use";
    EXPECT_EQ(cell->reuseIdentifier(), std::optional<std::string>("UsersTableViewCell"));
    EXPECT_TRUE(CorvaneCoinrailSuggestionTableViewCell::dequeueFromTableView(first));

    for (const CGFloat height : {40.0, 48.0}) {
        cell->setFrame(CGRectMake(0, 0, 300, height));
        cell->usernameLabel()->setText(std::string("ann@mail.example"));
        cell->layoutIfNeeded();
        EXPECT_TRUE(cell->separatorLine()->isHidden()) << "no line unless asked, whatever the height";
        cell->setShowSeparatorLine(true);
        cell->layoutIfNeeded();
        EXPECT_FALSE(cell->separatorLine()->isHidden());
        EXPECT_TRUE(CGRectEqualToRect(cell->separatorLine()->frame(), CGRectMake(0, height - 0.5, 300, 0.5)));
        cell->setShowSeparatorLine(false);
        cell->layoutIfNeeded();
    }
}

}  // namespace
