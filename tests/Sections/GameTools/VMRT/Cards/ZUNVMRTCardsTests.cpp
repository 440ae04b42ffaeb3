#include <gtest/gtest.h>

#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardViewController.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

class VMRTCards : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(VMRTCards, CardHoldsOneContentViewBelowItsLine) {
    auto card = ZUNVMRTCardView::initWithFrame(CGRectZero);
    window->addSubview(card);
    ConstraintBuilder::make(card, [this](ConstraintMaker& make) { make.leading().trailing().top().equalTo(window); });
    EXPECT_FALSE(card->addContentView(nullptr));
    EXPECT_FALSE(card->contentView());

    auto first = std::make_shared<UIView>(CGRectZero);
    ConstraintBuilder::make(first, [](ConstraintMaker& make) { make.height().equalTo(100); });
    EXPECT_EQ(card->addContentView(first), first);
    window->layoutIfNeeded();
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat h1 = css->lengthOfHorizontalSpacing1();
    const CGRect line = card->seperatorLineView()->frame();
    EXPECT_EQ(line.origin.y, css->seperatorLineViewToTop());
    EXPECT_EQ(first->frame().origin.y, line.origin.y + line.size.height + h1);
    EXPECT_EQ(first->frame().origin.x, h1);
    EXPECT_EQ(first->frame().size.width, card->frame().size.width - 2 * h1);
    // The card is as tall as its content and the title band.
    EXPECT_EQ(card->frame().size.height, first->frame().origin.y + 100 + h1);

    EXPECT_FALSE(card->addContentView(nullptr));
    EXPECT_EQ(card->contentView(), first);

    auto second = std::make_shared<UIView>(CGRectZero);
    card->addContentView(second, [&card](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(card.get());
        make.height().equalTo(40);
    });
    EXPECT_EQ(card->contentView(), second);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(second->superview().get(), card.get());
}

TEST_F(VMRTCards, ModifyButton) {
    auto card = ZUNVMRTCardView::initWithFrame(CGRectMake(0, 0, 300, 200));
    window->addSubview(card);
    EXPECT_FALSE(card->modifyButton()->isHidden());
    EXPECT_EQ(card->modifyButton()->titleForState(UIControlStateNormal), "修改");
    card->modifyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);  // no block: nothing

    int taps = 0;
    card->setModifyBlock([&taps] { ++taps; });
    card->modifyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);
    card->setIsShowModifyButton(false);
    EXPECT_TRUE(card->modifyButton()->isHidden());
    card->setIsShowModifyButton(true);
    EXPECT_FALSE(card->modifyButton()->isHidden());
}

TEST_F(VMRTCards, CardControllerAppliesValuesSetAfterItsViewLoaded) {
    auto controller = std::make_shared<ZUNVMRTCardViewController>();
    controller->setTitleString("早到的标题");
    int taps = 0;
    controller->setModifyBlock([&taps] { ++taps; });
    EXPECT_FALSE(controller->addContentViewController(nullptr));

    window->setRootViewController(controller);
    (void)controller->view();
    runUntilIdle();
    const auto& card = controller->titleAndContentView();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->superview(), controller->view());
    EXPECT_FALSE(card->titleLabel()->text());
    card->modifyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 0);

    controller->setTitleString("技能");
    EXPECT_EQ(card->titleLabel()->text(), "技能");
    controller->setIsShowModifyButton(false);
    EXPECT_TRUE(card->modifyButton()->isHidden());
    controller->setModifyBlock([&taps] { taps += 10; });
    card->modifyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 10);

    EXPECT_FALSE(controller->addContentViewController(nullptr));
    EXPECT_TRUE(controller->childViewControllers().empty());
    auto child = std::make_shared<UIViewController>();
    EXPECT_EQ(controller->addContentViewController(child), child);
    EXPECT_EQ(controller->contentViewController(), child);
    EXPECT_EQ(child->parentViewController(), controller);
    EXPECT_EQ(card->contentView(), child->view());
}

TEST_F(VMRTCards, IconBadgeAndCornerStyles) {
    auto icon = ZUNVMRTIconAndTextView::initWithFrame(CGRectMake(0, 0, 60, 80));
    window->addSubview(icon);
    EXPECT_TRUE(icon->countContainerView()->isHidden());
    icon->setCountString("3");
    EXPECT_EQ(icon->imageCountLabel()->text(), "3");
    EXPECT_TRUE(icon->countContainerView()->isHidden());
    icon->setIsShowCountLabel(true);
    EXPECT_FALSE(icon->countContainerView()->isHidden());
    EXPECT_EQ(icon->countContainerView()->superview(), icon->iconButton());
    EXPECT_TRUE(icon->nameLabel()->adjustsFontSizeToFitWidth());

    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat radius = css->cornerRadiusOfIconAndTextView();
    const CGFloat border = css->borderWidthOfIconAndTextView();
    struct Case {
        std::int64_t type;
        CGFloat radius, border;
        std::optional<CGColor> color;
    };
    const Case cases[] = {
        {0, radius, border, css->colorOfIconAndTextView()->CGColor()},
        {1, radius, border, css->colorOfLessLightText()->CGColor()},
        {2, 0, 0, std::nullopt},
        {3, radius, 0, std::nullopt},
        {5, radius, border, css->colorOfIconAndTextView()->CGColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        icon->setCorerRadiusType(c.type);
        const auto& layer = icon->iconButton()->layer();
        EXPECT_EQ(icon->corerRadiusType(), c.type);
        EXPECT_EQ(layer->cornerRadius(), c.radius);
        EXPECT_EQ(layer->borderWidth(), c.border);
        EXPECT_EQ(layer->borderColor(), c.color);
    }
    EXPECT_TRUE(icon->iconButton()->layer()->shouldRasterize());
}

}  // namespace
