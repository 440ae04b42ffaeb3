#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAttachToKeyboardController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailFootContainer.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTextFieldWrapper.h"
#include "SDKs/CorvaneCoinrail/UI/UIView+ShakeAnimation.h"
#include "SDKs/CorvaneCoinrail/UI/ZUNIgnoreAreaButton.h"
#include "ScreenTesting.h"

namespace {

bool sameRect(CGRect a, CGRect b) {
    return std::abs(a.origin.x - b.origin.x) < 1e-6 && std::abs(a.origin.y - b.origin.y) < 1e-6 &&
           std::abs(a.size.width - b.size.width) < 1e-6 && std::abs(a.size.height - b.size.height) < 1e-6;
}

using CoinrailFormParts = PlatformTest;

TEST_F(CoinrailFormParts, ShakeKeyFramesShrinkByTheFactorSquared) {
    struct Case {
        const char* name;
        CGFloat offset, factor;
        long maxShakes;
        std::vector<CGFloat> xs;  // key-frame x around a centre x of 100
    };
    const std::vector<Case> cases{
        {"error label",
         13,
         0.8,
         5,
         {87, 110.4, 91.68, 106.656, 94.6752, 104.25984, 96.592128, 102.7263, 97.81896, 101.745}},
        {"one shake", 13, 0.8, 1, {87, 110.4}},
        {"maximum below one counts as one", 13, 0.8, 0, {87, 110.4}},
        {"stops when the offset fades", 1, 0.05, 10, {99, 100.05}},
        {"offset at the limit", 0.01, 0.8, 5, {}},
        {"no offset", 0, 0.8, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<UIView>(CGRectMake(50, 30, 100, 40));  // centre (100, 50)
        if (std::string(c.name) == "error label") {
            shakeErrorLabel(view);
        } else {
            shakeXWithOffset(view, c.offset, c.factor, 0.5, c.maxShakes);
        }
        const auto animation =
            std::dynamic_pointer_cast<CAKeyframeAnimation>(view->layer()->animationForKey("position"));
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->keyPath, "position");
        EXPECT_DOUBLE_EQ(animation->duration, std::string(c.name) == "error label" ? 1.0 : 0.5);
        ASSERT_EQ(animation->values.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const CGPoint* p = animation->values[i].get<CGPoint>();
            ASSERT_TRUE(p) << i;
            EXPECT_NEAR(p->x, c.xs[i], 1e-3) << i;
            EXPECT_EQ(p->y, 50) << i;
        }
        EXPECT_EQ(view->center().x, 100) << "the view stays where it was";
    }
    shakeErrorLabel(nullptr);
}

TEST_F(CoinrailFormParts, FooterCellsByCountAndOrientation) {
    struct Case {
        UIInterfaceOrientation orientation;
        unsigned long count;
        CGRect footer;
        std::vector<CGFloat> cellX;  // cell origins
        CGFloat cellWidth;
        CGPoint image, label;  // centres inside the cell
    };
    const auto portrait = UIInterfaceOrientationPortrait;
    const auto landscape = UIInterfaceOrientationLandscapeLeft;
    const std::vector<Case> cases{
        {portrait, 1, CGRectMake(0, 226, 310, 60), {126}, 58, {29, 20}, {29, 45}},
        {portrait, 2, CGRectMake(0, 226, 310, 60), {48.5, 203.5}, 58, {29, 20}, {29, 45}},
        {portrait, 3, CGRectMake(0, 226, 310, 60), {33, 126, 219}, 58, {29, 20}, {29, 45}},
        {UIInterfaceOrientationPortraitUpsideDown,
         2,
         CGRectMake(0, 226, 310, 60),
         {48.5, 203.5},
         58,
         {29, 20},
         {29, 45}},
        {landscape, 2, CGRectMake(0, 145, 400, 50), {56, 256}, 88, {15, 25}, {59, 25}},
        {UIInterfaceOrientationLandscapeRight, 3, CGRectMake(0, 145, 400, 50), {36, 156, 276}, 88, {15, 25}, {59, 25}},
        {portrait, 0, CGRectMake(0, 226, 310, 60), {}, 58, {}, {}},
        {portrait, 4, CGRectMake(0, 226, 310, 60), {}, 58, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<long>(c.orientation)) + " × " + std::to_string(c.count));
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        const auto footer = CorvaneCoinrailFootContainer::commonFootContainer();
        EXPECT_TRUE(sameRect(footer->frame(), c.footer));
        footer->renderViewWithCellCount(c.count);
        ASSERT_EQ(footer->cellCount(), c.cellX.size());
        ASSERT_EQ(footer->subviews().size(), c.cellX.size() + 1) << "cells and the top line";
        const auto line = footer->subviews().back();
        EXPECT_TRUE(sameRect(line->frame(), CGRectMake(0, 0, c.footer.size.width, 0.5)));
        for (size_t i = 0; i < c.cellX.size(); ++i) {
            const long index = static_cast<long>(i);
            const auto cell = footer->cellAtIndex(index);
            EXPECT_TRUE(sameRect(cell->frame(), CGRectMake(c.cellX[i], 0, c.cellWidth, c.footer.size.height))) << i;
            const auto image = footer->imageViewAtIndex(index);
            const auto label = footer->labelAtIndex(index);
            EXPECT_EQ(image->superview(), cell);
            EXPECT_EQ(label->superview(), cell);
            EXPECT_TRUE(sameRect(image->frame(), CGRectMake(c.image.x - 15, c.image.y - 15, 30, 30))) << i;
            EXPECT_TRUE(sameRect(label->frame(), CGRectMake(c.label.x - 29, c.label.y - 7.5, 58, 15))) << i;
            EXPECT_EQ(label->font()->pointSize(), 12);
        }
        EXPECT_FALSE(footer->labelAtIndex(-1));
        EXPECT_FALSE(footer->labelAtIndex(static_cast<long>(c.count)));
        EXPECT_FALSE(footer->imageViewAtIndex(static_cast<long>(c.cellX.size())));
    }
    UIApplication::sharedApplication()->setStatusBarOrientation(portrait);
}

TEST_F(CoinrailFormParts, FooterTapsReachOnlyTheirCellAndRebuildingReplaces) {
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    const auto footer = CorvaneCoinrailFootContainer::commonFootContainer();
    window->addSubview(footer);
    footer->renderViewWithCellCount(2);
    std::vector<long> taps;
    for (const long index : {0L, 1L, -1L, 2L})
        footer->addTapGesture(
            std::make_shared<UITapGestureRecognizer>(
                nullptr, [&taps, index](const std::shared_ptr<UIGestureRecognizer>&) { taps.push_back(index); }),
            index);
    EXPECT_EQ(footer->cellAtIndex(0)->gestureRecognizers().size(), 1u);
    EXPECT_EQ(footer->cellAtIndex(1)->gestureRecognizers().size(), 1u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(footer->cellAtIndex(1)));
    ASSERT_TRUE(PlatformTouchSimulator::tap(footer->labelAtIndex(0)));
    runUntilIdle();
    EXPECT_EQ(taps, (std::vector<long>{1, 0}));

    footer->renderViewWithCellCount(3);
    EXPECT_EQ(footer->cellCount(), 3u);
    EXPECT_EQ(footer->subviews().size(), 4u);
    for (long i = 0; i < 3; ++i) EXPECT_EQ(footer->cellAtIndex(i)->superview(), footer) << i;
}

class CoinrailKeyboardAttach : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(container);
        window->addSubview(field);
        runUntilIdle();
    }
    void settle() { settleScreens(); }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIView> container = std::make_shared<UIView>(CGRectMake(0, 100, 375, 500));
    std::shared_ptr<UITextField> field = std::make_shared<UITextField>(CGRectMake(0, 20, 200, 30));
};

TEST_F(CoinrailKeyboardAttach, TargetRidesOnTheKeyboardNeverBelowItsStart) {
    // Keyboard 216 high on a 667-point screen: its top is 451 in the window,
    // 351 in the container.
    struct Case {
        const char* name;
        CGFloat startY;
        CGFloat shownY;
    };
    const std::vector<Case> cases{
        {"covered: lifted onto the keyboard", 400, 311},
        {"keyboard below its bottom: stays", 200, 200},
        {"exactly resting: stays", 311, 311},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_shared<UIView>(CGRectMake(10, c.startY, 300, 40));
        container->addSubview(target);
        auto controller = CorvaneCoinrailAttachToKeyboardController::initWithTargetView(target);
        ASSERT_TRUE(controller);
        EXPECT_TRUE(sameRect(controller->originFrame(), target->frame()));
        controller->attach();
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(sameRect(target->frame(), CGRectMake(10, c.shownY, 300, 40)));
        if (c.shownY != c.startY) {
            EXPECT_FALSE(target->layer()->animationKeys().empty()) << "moves along with the keyboard";
        }
        settle();
        ASSERT_TRUE(field->resignFirstResponder());
        EXPECT_TRUE(sameRect(target->frame(), CGRectMake(10, c.startY, 300, 40))) << "back when it goes";
        settle();
        controller->detach();
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_EQ(target->frame().origin.y, c.startY) << "detached: left alone";
        ASSERT_TRUE(field->resignFirstResponder());
        settle();
        target->removeFromSuperview();
    }
}

TEST_F(CoinrailKeyboardAttach, ImmediateChangesStrayViewsAndEndedControllers) {
    EXPECT_FALSE(CorvaneCoinrailAttachToKeyboardController::initWithTargetView(nullptr));
    auto target = std::make_shared<UIView>(CGRectMake(10, 400, 300, 40));
    container->addSubview(target);
    auto controller = CorvaneCoinrailAttachToKeyboardController::initWithTargetView(target);
    controller->attach();
    controller->attach();  // twice: still one observation
    const auto post = [](CGFloat top, double duration) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            UIKeyboardWillChangeFrameNotification, nullptr,
            Json{{UIKeyboardFrameEndUserInfoKey, PlatformKeyboard::rectValue(CGRectMake(0, top, 375, 300))},
                 {UIKeyboardAnimationDurationUserInfoKey, duration},
                 {UIKeyboardAnimationCurveUserInfoKey, 7}});
    };
    post(367, 0);
    EXPECT_EQ(target->frame().origin.y, 227);
    EXPECT_TRUE(target->layer()->animationKeys().empty()) << "duration 0: no animation";

    target->removeFromSuperview();
    post(167, 0);
    EXPECT_EQ(target->frame().origin.y, 227) << "no superview: nothing";

    container->addSubview(target);
    controller.reset();
    post(167, 0);
    EXPECT_EQ(target->frame().origin.y, 227) << "an ended controller observes nothing";
}

TEST_F(CoinrailFormParts, IgnoreAreaButtonHitTest) {
    auto button = std::make_shared<ZUNIgnoreAreaButton>(CGRectMake(0, 0, 100, 50));
    struct Case {
        CGRect area;
        CGPoint point;
        bool inside;
    };
    const std::vector<Case> cases{
        {CGRectZero, {0, 0}, true},
        {CGRectZero, {99, 49}, true},
        {CGRectZero, {100, 10}, false},
        {CGRectMake(60, 0, 40, 50), {59, 10}, true},
        {CGRectMake(60, 0, 40, 50), {60, 10}, false},
        {CGRectMake(60, 0, 40, 50), {99, 49}, false},
        {CGRectMake(60, 0, 40, 50), {-1, 10}, false},
    };
    for (const auto& c : cases) {
        button->setIgnoreArea(c.area);
        EXPECT_EQ(button->pointInside(c.point, nullptr), c.inside) << c.point.x << "," << c.point.y;
    }

    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto under = std::make_shared<UIControl>(CGRectMake(0, 0, 100, 50));
    window->addSubview(under);
    window->addSubview(button);
    int buttonTaps = 0, underTaps = 0;
    button->addTarget(
        nullptr, [&](const std::shared_ptr<UIControl>&) { ++buttonTaps; }, UIControlEventTouchUpInside);
    under->addTarget(
        nullptr, [&](const std::shared_ptr<UIControl>&) { ++underTaps; }, UIControlEventTouchUpInside);
    button->setIgnoreArea(CGRectMake(60, 0, 40, 50));
    PlatformTouchSimulator simulator(window);
    simulator.tap(CGPointMake(20, 20));
    simulator.tap(CGPointMake(80, 20));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(underTaps, 1) << "a touch in the ignored area reaches what lies below";
}

TEST_F(CoinrailFormParts, TextFieldWrapperPlacesIconAndField) {
    for (const auto& wrapper : {std::make_shared<CorvaneCoinrailTextFieldWrapper>(CGRectMake(0, 0, 280, 44)),
                                std::make_shared<CorvaneCoinrailTextFieldWrapper>()}) {
        const CGFloat h = wrapper->bounds().size.height;
        EXPECT_TRUE(sameRect(wrapper->logoImageView()->frame(), CGRectMake(5, h / 2 - 12, 25, 25)));
        EXPECT_TRUE(sameRect(wrapper->textFieldView()->frame(), CGRectMake(40, 8, 230, 25)));
        EXPECT_EQ(wrapper->textFieldView()->font()->pointSize(), 15);
        EXPECT_EQ(wrapper->textFieldView()->superview(), wrapper);
        EXPECT_EQ(wrapper->logoImageView()->superview(), wrapper);
        EXPECT_EQ(wrapper->layer()->borderWidth(), 0.5);
    }
    auto wrapper = std::make_shared<CorvaneCoinrailTextFieldWrapper>(CGRectMake(0, 0, 280, 44));
    wrapper->renderWithImageName("CorvaneCoinrail.bundle/mobile-password.png", "请输入登录密码");
    EXPECT_EQ(wrapper->textFieldView()->placeholder(), std::optional<std::string>("请输入登录密码"));
}

}  // namespace
