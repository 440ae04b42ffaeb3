/*
 * Puts bar button items on a toolbar, lays it out, then checks the views made for them by frame,
 * title, picture and response to taps. Item actions append a name to a log in the fixture, so one
 * comparison shows both which action ran and in what order. Item views are looked up after
 * layoutIfNeeded(). The toolbar is used standing alone and also owned by a navigation controller,
 * where its items follow the top controller and its visibility changes the bottom layout guide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class Toolbars : public PlatformTest {
protected:
    // The action logs the title captured here, not the item's current one, so a later setTitle()
    // does not change what a tap records. It also captures the fixture, which has to outlive the
    // taps.
    std::shared_ptr<UIBarButtonItem> titled(const std::string& title) {
        return UIBarButtonItem::initWithTitle(title, UIBarButtonItemStylePlain, {},
                                              [this, title](const auto&) { taps.push_back(title); });
    }
    // The width matters for a fixed space, which takes 10 points in the layout test; a flexible
    // one passes 0 and gets the room that is left.
    static std::shared_ptr<UIBarButtonItem> space(UIBarButtonSystemItem kind, double width = 0) {
        auto item = UIBarButtonItem::initWithBarButtonSystemItem(kind, {}, nullptr);
        item->setWidth(width);
        return item;
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::vector<std::string> taps;
};

TEST_F(Toolbars, ItemsAreLaidOutAcrossTheBarAndAFingerOnOneRunsItsAction) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 623, 375, 44));
    window->addSubview(toolbar);
    window->makeKeyAndVisible();
    auto cancel = titled("取消"), done = titled("完成");
    // The fixed space comes last so that it sits between "完成" and the right margin. That is the 10
    // in the expected right edge, and no further gap is allowed for.
    toolbar->setItems(
        {cancel, space(UIBarButtonSystemItemFlexibleSpace), done, space(UIBarButtonSystemItemFixedSpace, 10)});
    toolbar->layoutIfNeeded();

    auto cancelView = toolbar->platformViewForItem(cancel);
    auto doneView = toolbar->platformViewForItem(done);
    ASSERT_TRUE(cancelView && doneView);
    EXPECT_EQ(cancelView->frame().origin.x, UIToolbar::kEdgeMargin);
    // The flexible space pushes "完成" to the right, 10 points plus the margin from the edge.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(doneView->frame()), 375 - UIToolbar::kEdgeMargin - 10);
    EXPECT_EQ(doneView->frame().size.height, 44);

    PlatformTouchSimulator::tap(doneView);
    PlatformTouchSimulator::tap(cancelView);
    EXPECT_EQ(taps, (std::vector<std::string>{"完成", "取消"}));

    // A disabled item's button takes no taps; a new title shows at once.
    done->setEnabled(false);
    done->setTitle("完成 3");
    // The view looked up before the change is read again: the item updates its existing button,
    // with no new layout or lookup in between.
    EXPECT_EQ(std::dynamic_pointer_cast<UIButton>(doneView)->currentTitle(), "完成 3");
    PlatformTouchSimulator::tap(doneView);
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(Toolbars, SystemItemsShowTheirTitlesAndCustomViewsKeepTheirSize) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, 375, 44));
    auto doneItem = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemDone, {}, nullptr);
    auto custom = std::make_shared<UIView>(CGRectMake(0, 0, 100, 30));
    toolbar->setItems({space(UIBarButtonSystemItemFlexibleSpace), UIBarButtonItem::initWithCustomView(custom),
                       space(UIBarButtonSystemItemFlexibleSpace), doneItem});
    toolbar->layoutIfNeeded();
    EXPECT_EQ(custom->superview(), toolbar);
    EXPECT_EQ(custom->frame().size, CGSizeMake(100, 30));
    // The 30-point-high view is centred in the 44-point bar: (44 - 30) / 2 = 7.
    EXPECT_EQ(custom->frame().origin.y, 7);
    auto button = std::dynamic_pointer_cast<UIButton>(toolbar->platformViewForItem(doneItem));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "完成");  // the device's language is Chinese
    // A space takes up room without having a view, so callers of platformViewForItem() have to
    // expect null.
    EXPECT_EQ(toolbar->platformViewForItem(toolbar->items().front()), nullptr);

    toolbar->setItems({});
    EXPECT_TRUE(toolbar->subviews().empty());
    doneItem->setTitle("x");  // no longer on the bar: nothing to update
}

TEST_F(Toolbars, ANavigationControllersToolbarShowsTheTopControllersItems) {
    auto log = std::make_shared<Log>();
    auto a = std::make_shared<LoggingController>("A", log);
    auto b = std::make_shared<LoggingController>("B", log);
    auto preview = titled("预览");
    a->setToolbarItems({preview, space(UIBarButtonSystemItemFlexibleSpace), titled("完成")});
    auto navigation = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    EXPECT_TRUE(navigation->isToolbarHidden());
    EXPECT_EQ(a->bottomLayoutGuide()->length(), 0);

    navigation->setToolbarHidden(false, false);
    auto toolbar = navigation->toolbar();
    EXPECT_EQ(toolbar->superview(), navigation->view());
    // The 44-point bar ends at the window's bottom edge, 623 + 44 = 667, and the controller's
    // guide grows by the same 44.
    EXPECT_EQ(toolbar->frame(), CGRectMake(0, 623, 375, 44));
    EXPECT_EQ(toolbar->items().size(), 3u);
    EXPECT_EQ(a->bottomLayoutGuide()->length(), 44);

    // b has no items when pushed, so the bar must drop a's three at once. Items given to b while
    // it is on top reach the bar without another push.
    navigation->pushViewController(b, false);
    EXPECT_TRUE(toolbar->items().empty());
    b->setToolbarItems({titled("删除")});
    ASSERT_EQ(toolbar->items().size(), 1u);
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(toolbar->items().front(), preview);

    toolbar->layoutIfNeeded();
    // A second match could be a button left over from earlier items, and front() might then tap
    // the wrong one.
    ASSERT_EQ(PlatformViewsShowingText(window, "预览").size(), 1u);
    PlatformTouchSimulator::tap(PlatformViewsShowingText(window, "预览").front());
    EXPECT_EQ(taps, std::vector<std::string>{"预览"});

    navigation->setToolbarHidden(true, false);
    EXPECT_TRUE(toolbar->isHidden());
    EXPECT_EQ(a->bottomLayoutGuide()->length(), 0);
}

// A system item shows the system's picture of an icon item (or the title of
// a text item), named for VoiceOver by the device's language.
TEST_F(Toolbars, SystemItemsShowTheirPictureOrTitleNamedForVoiceOver) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 623, 375, 44));
    window->addSubview(toolbar);
    window->makeKeyAndVisible();
    const auto systemItem = [this](UIBarButtonSystemItem kind, const std::string& name) {
        return UIBarButtonItem::initWithBarButtonSystemItem(kind, {},
                                                            [this, name](const auto&) { taps.push_back(name); });
    };
    auto search = systemItem(UIBarButtonSystemItemSearch, "search");
    auto add = systemItem(UIBarButtonSystemItemAdd, "add");
    auto done = systemItem(UIBarButtonSystemItemDone, "done");
    toolbar->setItems({search, add, done});
    toolbar->layoutIfNeeded();
    struct Shown {
        std::shared_ptr<UIBarButtonItem> item;
        const char* label;
        bool picture;
    };
    std::vector<std::optional<NSData>> pictures;
    for (const auto& [item, label, picture] :
         {Shown{search, "搜索", true}, Shown{add, "添加", true}, Shown{done, "完成", false}}) {
        auto button = std::dynamic_pointer_cast<UIButton>(toolbar->platformViewForItem(item));
        ASSERT_TRUE(button) << label;
        EXPECT_EQ(button->accessibilityLabel(), label);
        const auto image = button->currentImage();
        EXPECT_EQ(image != nullptr, picture) << label;
        if (image) {
            EXPECT_EQ(image->size(), CGSizeMake(22, 22)) << label;
            EXPECT_EQ(image->renderingMode(), UIImageRenderingModeAlwaysTemplate) << label;
            // Encoded bytes are kept because two image objects differ as pointers even when they
            // hold the same picture.
            pictures.push_back(UIImagePNGRepresentation(image));
        } else {
            EXPECT_EQ(button->currentTitle(), label);
        }
        ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    }
    // Stops the test if an image was missing, before both entries are indexed.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NE(pictures[0], pictures[1]) << "each icon has its own picture";
    EXPECT_EQ(taps, (std::vector<std::string>{"search", "add", "done"}));

    // The label follows the language set at the time of the call, so the switch shows without
    // making new items. Spaces have neither a label nor a button.
    PlatformDevice::setPreferredLanguages({"en-US"});
    EXPECT_EQ(PlatformBarButtonSystemItemLabel(UIBarButtonSystemItemSearch), "Search");
    EXPECT_EQ(PlatformBarButtonSystemItemLabel(UIBarButtonSystemItemFixedSpace), std::nullopt);
    EXPECT_EQ(UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, {}, nullptr)
                  ->platformSystemItemButton(),
              nullptr);
}

}  // namespace
