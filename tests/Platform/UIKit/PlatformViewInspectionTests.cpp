#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ViewInspection : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    template <typename T>
    std::shared_ptr<T> add(const std::shared_ptr<UIView>& parent, CGRect frame) {
        auto view = std::make_shared<T>();
        view->setFrame(frame);
        parent->addSubview(view);
        return view;
    }
    std::shared_ptr<UIWindow> window;
};

class InspectedScreen : public UIViewController {};

TEST_F(ViewInspection, ShownTextIsWhatAPersonReadsOnTheView) {
    auto label = std::make_shared<UILabel>();
    label->setText("Hello");
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setTitle("Send", UIControlStateNormal);
    auto field = std::make_shared<UITextField>();
    field->setPlaceholder("Name");
    auto filled = std::make_shared<UITextField>();
    filled->setText("Ann");
    auto textView = std::make_shared<UITextView>();
    textView->setText("Notes");
    auto emptyLabel = std::make_shared<UILabel>();
    emptyLabel->setText("");
    const std::vector<std::pair<std::shared_ptr<UIView>, std::optional<std::string>>> cases = {
        {label, "Hello"},
        {button, "Send"},
        {field, "Name"},
        {filled, "Ann"},
        {textView, "Notes"},
        {emptyLabel, std::nullopt},
        {std::make_shared<UIView>(), std::nullopt},
    };
    for (const auto& [view, text] : cases) EXPECT_EQ(PlatformViewShownText(*view), text) << viewTreeDescription(*view);
}

TEST_F(ViewInspection, ViewsAreFoundByTheirTextOnlyWhereTheyCanBeSeen) {
    auto panel = add<UIView>(window, CGRectMake(0, 0, 375, 300));
    auto shown = add<UILabel>(panel, CGRectMake(10, 10, 100, 20));
    shown->setText("OK");
    auto hiddenParent = add<UIView>(window, CGRectMake(0, 300, 375, 100));
    hiddenParent->setHidden(true);
    add<UILabel>(hiddenParent, CGRectMake(0, 0, 50, 20))->setText("OK");
    auto offScreen = add<UILabel>(window, CGRectMake(500, 10, 50, 20));
    offScreen->setText("OK");
    auto transparent = add<UILabel>(window, CGRectMake(10, 500, 50, 20));
    transparent->setText("OK");
    transparent->setAlpha(0);
    auto button = UIButton::buttonWithType(UIButtonTypeSystem);
    button->setTitle("Send", UIControlStateNormal);
    button->setFrame(CGRectMake(10, 40, 100, 40));
    panel->addSubview(button);
    button->layoutIfNeeded();

    EXPECT_EQ(PlatformViewsShowingText(window, "OK"), (std::vector<std::shared_ptr<UIView>>{shown}));
    // The button, not its title label on its own.
    EXPECT_EQ(PlatformViewsShowingText(window, "Send"), (std::vector<std::shared_ptr<UIView>>{button}));
    EXPECT_TRUE(PlatformViewsShowingText(window, "Nope").empty());
    EXPECT_FALSE(PlatformViewIsVisible(*std::make_shared<UILabel>()));  // in no window
}

TEST_F(ViewInspection, TreePathsLeadToViewsAndBack) {
    auto first = add<UIView>(window, CGRectMake(0, 0, 10, 10));
    auto second = add<UIView>(window, CGRectMake(0, 0, 10, 10));
    auto inner = add<UIScrollView>(second, CGRectMake(0, 0, 10, 10));
    auto leaf = add<UILabel>(inner, CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(PlatformViewAtTreePath(window, "1.0"), inner);
    EXPECT_EQ(PlatformViewAtTreePath(window, ""), window);
    EXPECT_EQ(PlatformTreePathOfView(window, leaf), "1.0.0");
    EXPECT_EQ(PlatformTreePathOfView(window, first), "0");
    EXPECT_EQ(PlatformTreePathOfView(first, leaf), std::nullopt);
    for (const char* bad : {"2", "1.5", "1..0", "a", "-1", "1.", "99999999999"})
        EXPECT_EQ(PlatformViewAtTreePath(window, bad), nullptr) << bad;
    EXPECT_EQ(PlatformEnclosingScrollView(leaf), inner);
    EXPECT_EQ(PlatformEnclosingScrollView(inner), inner);
    EXPECT_EQ(PlatformEnclosingScrollView(first), nullptr);

    // The description names each subview's path.
    const std::string tree = viewTreeDescription(*window, true);
    EXPECT_NE(tree.find("   |    |    | [1.0.0] <UILabel;"), std::string::npos) << tree;
    EXPECT_EQ(viewTreeDescription(*window).find("[1.0.0]"), std::string::npos);
}

TEST_F(ViewInspection, TheVisibleScreenFollowsTabsStacksAndPresentations) {
    EXPECT_EQ(PlatformVisibleViewController(window), nullptr);
    auto home = std::make_shared<InspectedScreen>();
    auto detail = std::make_shared<InspectedScreen>();
    auto other = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(home);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({navigation, other});
    window->setRootViewController(tabs);
    runUntilIdle();
    EXPECT_EQ(PlatformVisibleViewController(window), home);
    const auto visible = PlatformVisibleViewController(window);
    const UIViewController* visibleScreen = visible.get();
    EXPECT_EQ(PlatformClassName(typeid(*visibleScreen)), "(anonymous namespace)::InspectedScreen");
    navigation->pushViewController(detail, false);
    EXPECT_EQ(PlatformVisibleViewController(window), detail);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(PlatformVisibleViewController(window), other);
    auto modal = std::make_shared<UIViewController>();
    other->presentViewController(modal, false, nullptr);
    runUntilIdle();
    EXPECT_EQ(PlatformVisibleViewController(window), modal);
}

}  // namespace
