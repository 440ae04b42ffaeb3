// Where each screen's content begins under the navigation bar, as the app
// shows the screen: pushed on (or presented as the root of) the app's
// navigation controller, whose bar is translucent. No screen sets the bar's
// height by hand: the pages that reach under the bar get it from the
// navigation controller (the layout guide, the automatic insets of the list
// they hold first), the one that asks to stay below the bar starts there.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "App/ZUNAppComposition.h"
#include "FakeApplicationServer.h"
#include "General/Account/ZUNAccountDesign.h"
#include "General/Account/ZUNLoginFirstTimeSettingViewController.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAvatarImageView.h"
#include "General/Controls/ZUNCharacterLimitRichTextView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/DisplayWall/MyUploads/ZUNMyUploadsViewController.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupDetailViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillView.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupDetailViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTDetailViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"

namespace {

// A line-up record as the server sends it.
Json lineupObject(const std::string& id) {
    return Json{{"_id", id},
                {"like_count", 5},
                {"comment_count", 0},
                {"have_liked", false},
                {"have_bookmarked", false},
                {"title", "阵容" + id},
                {"desc", "前排坦克，后排输出。"},
                {"create_time", 1700000000},
                {"time", 1700000100},
                {"player", {{"_id", "u2"}, {"nickname", "玩家"}}},
                {"lineup", Json::array({{{"id", "h1"}, {"pos", 1}}, {{"id", "h2"}, {"pos", 5}}})}};
}

// A line-up page as a list opens it: its view framed to the screen (which
// loads it), then the record, which builds the page's head.
template <class Page, class Model>
std::shared_ptr<Page> lineupPage(std::shared_ptr<Page> page, std::shared_ptr<Model> model) {
    page->view()->setFrame(UIScreen::mainScreen()->bounds());
    page->setModel(model);
    return page;
}

// The window y of a point of a view (a scroll view's content point: where
// that content shows).
CGFloat windowY(const std::shared_ptr<UIView>& view, CGFloat y = 0) {
    return view->convertPoint(CGPointMake(0, y), nullptr).y;
}

class ScreenInsets : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNAppComposition::install();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        root = std::make_shared<UIViewController>();
        navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void TearDown() override {
        advance(2);
        runUntilIdle();
        window.reset();
        ApplicationServerTest::TearDown();
    }
    CGFloat barBottom(const std::shared_ptr<UINavigationController>& shownIn) const {
        auto bar = shownIn->navigationBar();
        return windowY(bar, bar->bounds().size.height);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<ZUNUINavigationController> navigation;
};

TEST_F(ScreenInsets, TheFirstContentStartsAtTheBarsBottom) {
    const auto& forumSheet = ZUNGameForumStyleSheet::currentStyleSheet();
    struct Screen {
        const char* name;
        std::function<std::shared_ptr<UIViewController>()> make;
        bool presented;  // as the root of a navigation controller of its own
        // The window y of the screen's first content, and how far below the
        // bar it is meant to start.
        std::function<CGFloat(UIViewController&)> firstContentTop;
        CGFloat gap;
    };
    const Screen screens[] = {
        {"KDLW line-up page",
         [] {
             return lineupPage(std::make_shared<ZUNKDLWLineupDetailViewController>(),
                               ZUNKDLWLineupModel::modelFromJSON(lineupObject("l1")));
         },
         false,
         [](UIViewController& c) { return windowY(static_cast<ZUNKDLWLineupDetailViewController&>(c).headerView()); },
         0},
        {"PRXE line-up page",
         [] {
             return lineupPage(ZUNPRXELineupDetailViewController::initWithScrollToComment(false),
                               ZUNPRXELineupModel::modelFromJSON(lineupObject("p1")));
         },
         false,
         [](UIViewController& c) { return windowY(static_cast<ZUNPRXELineupDetailViewController&>(c).headerView()); },
         0},
        {"VMRT build page",
         [] {
             Json build = lineupObject("v1");
             build["attributes"] = {{"school", {{"id", 1}, {"name", "青岚"}}}, {"level", 60}, {"scene", "野外"}};
             build["positive"] = Json::array({{{"id", "a1"}, {"name", "烈焰"}, {"lv", "2"}}});
             return lineupPage(std::make_shared<ZUNVMRTDetailViewController>(), ZUNVMRTListModel::modelFromJSON(build));
         },
         false, [](UIViewController& c) { return windowY(static_cast<ZUNVMRTDetailViewController&>(c).headerView()); },
         0},
        {"KDLW skill page",
         [] {
             auto skill = std::make_shared<ZUNKDLWSkillModel>();
             skill->name = "烈焰斩";
             skill->desc = {"对前方敌人造成伤害。"};
             auto page = std::make_shared<ZUNKDLWSkillViewController>();
             page->setSkillModel(skill);
             return page;
         },
         false, [](UIViewController& c) { return windowY(static_cast<ZUNKDLWSkillViewController&>(c).skillView()); },
         ZUNKDLWSkillViewController::kMargin},
        {"forum composer", [] { return ZUNGameForumPostViewController::initWithGameId("prxe"); }, true,
         [](UIViewController& c) { return windowY(static_cast<ZUNGameForumPostViewController&>(c).titleTextView()); },
         forumSheet->lengthOfVerticalGroupSpacing()},
        {"my uploads", [] { return std::make_shared<ZUNMyUploadsViewController>(); }, false,
         [](UIViewController& c) { return windowY(static_cast<ZUNMyUploadsViewController&>(c).tableView()); }, 0},
        {"first-time settings",
         [] {
             auto screen = std::make_shared<ZUNLoginFirstTimeSettingViewController>();
             screen->user = std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "me@lantingmail.com");
             screen->userInfo = ZUNUserInfoModel::modelFromJSON(Json{{"_id", "u1"}, {"nickname", "旧名字"}});
             return screen;
         },
         false,
         [](UIViewController& c) {
             return windowY(static_cast<ZUNLoginFirstTimeSettingViewController&>(c).avatarImageView());
         },
         ZUNAccountDesignLength(80)},
        {"article page",
         [] {
             auto page = ZUNWebViewController::init();
             page->loadComment(Json{{"id", "a1"}, {"type", "article"}});
             return page;
         },
         false, [](UIViewController& c) { return windowY(static_cast<ZUNWebViewController&>(c).webView()); }, 0},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        auto controller = screen.make();
        ASSERT_TRUE(controller);
        std::shared_ptr<UINavigationController> shownIn = navigation;
        if (screen.presented) {
            shownIn = ZUNUINavigationController::initWithRootViewController(controller);
            navigation->presentViewController(shownIn, true, nullptr);
        } else {
            navigation->pushViewController(controller, true);
        }
        // As the app leaves it once the transition is over: no extra layout
        // pass in the window (a layout done before the window held the
        // screen must already have had the bar's height).
        advance(1);
        runUntilIdle();
        EXPECT_EQ(barBottom(shownIn), 64);
        // Within the half point a layout rounds a design length to.
        EXPECT_NEAR(screen.firstContentTop(*controller), barBottom(shownIn) + screen.gap, 0.5);
        if (screen.presented) {
            navigation->dismissViewControllerAnimated(false, nullptr);
        } else {
            navigation->popToRootViewControllerAnimated(false);
        }
        runUntilIdle();
    }
}

}  // namespace
