#include <gtest/gtest.h>

#include "../View/RecruitmentTestWindow.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/ViewController/PersonalMainVC.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreens.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"
#include "Sections/Recruitment/ViewController/ResumePreviewVC.h"
#include "Sections/Recruitment/ViewController/ZPAboutViewController.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostDetailsViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class RecruitmentRootScreenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        AppInfo::share()->setHost("http://127.0.0.1:9/appPortals");
    }
    std::shared_ptr<ZPMainViewController> openRoot() {
        RecruitmentScreens::registerScreens();
        auto screen =
            ZUNScreenRegistry::make("ZPMainViewController", Json{{"passport", "玩家甲"}, {"appName", "corvaneGame"}});
        auto root = std::dynamic_pointer_cast<ZPMainViewController>(screen);
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        app->mainWindow->setRootViewController(navigation);
        navigation->pushViewController(root, false);
        advance(1);
        return root;
    }
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(RecruitmentRootScreenTest, EntryFactoryStoresTheHostSettingsAndBuildsThreeTabs) {
    auto root = openRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->hidesBottomBarWhenPushed());
    EXPECT_EQ(AppInfo::share()->passport(), "玩家甲");
    EXPECT_EQ(AppInfo::share()->appName(), "corvaneGame");
    EXPECT_EQ(HRResource::share()->preferredStatusBarStyle, 1);
    const auto& tabs = root->viewControllers();
    ASSERT_EQ(tabs.size(), 3u);
    const char* titles[] = {"职位列表", "个人中心", "关于澜庭"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tabs[i]->tabBarItem()->title(), titles[i]);
    EXPECT_EQ(tabs[2], root->aboutVC());
    EXPECT_EQ(root->title(), "职位列表");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZPPostsListViewController>(tabs[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<PersonalMainVC>(tabs[1])) << "the personal centre";
    EXPECT_TRUE(ZUNScreenRegistry::isScreenOfClass(tabs[1], ZPMainViewController::kPersonalScreen));
}

TEST_F(RecruitmentRootScreenTest, RootTakesTheHostColoursAndRestylesTheHUD) {
    auto root = openRoot();
    const auto theme = HRResource::share();
    ASSERT_TRUE(theme->themeColor);
    EXPECT_TRUE(root->tabBar()->backgroundImage()) << "a 1 × 1 image of the tab background colour";
    ZUNProgressHUD::show();
    EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::Clear) << "touches blocked from now on";
    ZUNProgressHUD::dismiss();
    if (theme->tabThemeColor) {
        for (const auto& tab : root->viewControllers()) {
            ASSERT_TRUE(tab->tabBarItem()->selectedImage());
            EXPECT_EQ(tab->tabBarItem()->selectedImage()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
        }
    }
}

TEST_F(RecruitmentRootScreenTest, WithoutHostColoursTheThemeColourIsTheDefault) {
    AppInfo::share()->setAppName("corvaneGame");
    auto root = std::make_shared<ZPMainViewController>();
    root->view();
    EXPECT_EQ(*HRResource::share()->themeColor, *HRResource::red(39, 44, 47, 1));
    EXPECT_EQ(*HRResource::share()->tabBackgroundColor, *HRResource::share()->themeColor);
    EXPECT_EQ(root->viewControllers()[0]->tabBarItem()->image(), UIImage::imageNamed("tabbar_postion_selected"));
}

TEST_F(RecruitmentRootScreenTest, ChoosingAnotherTabRetitlesAndDropsThePositionsButtons) {
    auto root = openRoot();
    root->navigationItem()->setRightBarButtonItems(
        {UIBarButtonItem::initWithTitle("搜索", UIBarButtonItemStylePlain, {}, nullptr)});
    ASSERT_TRUE(root->simulateTapOnTab(2));
    EXPECT_EQ(root->title(), "关于澜庭");
    EXPECT_TRUE(root->navigationItem()->rightBarButtonItems().empty());
    ASSERT_TRUE(root->simulateTapOnTab(0));
    EXPECT_EQ(root->title(), "职位列表");
}

// Screens built in one part and opened from another are all linked once the
// screens are registered: no "not available" is left among them.
TEST_F(RecruitmentRootScreenTest, RegistrationLinksEveryScreenThePartsOpenFromEachOther) {
    RecruitmentScreens::registerScreens();
    const auto position = PositionObj::positionFromDictionary(Json{{"Id", 7}, {"name", "原画设计师"}});
    ASSERT_TRUE(position);
    for (const std::optional<bool> apply : {std::optional<bool>(), std::optional<bool>(true)}) {
        auto details = std::dynamic_pointer_cast<ZPPostDetailsViewController>(
            RecruitmentScreenLinks::positionDetails(position, apply));
        ASSERT_TRUE(details);
        EXPECT_EQ(details->pObj, position);
        EXPECT_EQ(details->showApplyToolbarItem, apply.value_or(false));
    }
    const auto resume = ResumeInfoObj::resumeInfoFromDictionary(Json{{"Id", 3}});
    auto preview = std::dynamic_pointer_cast<ResumePreviewVC>(RecruitmentScreenLinks::resumePreview(resume));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->info, resume);
    struct Case {
        std::int64_t recruitType, type;
        bool form;
    };
    for (const Case c : {Case{1, 1, true}, Case{1, 2, true}, Case{0, 1, true}, Case{0, 2, true}, Case{2, 1, false}}) {
        auto form = std::dynamic_pointer_cast<ResumeEditVC>(
            RecruitmentScreenLinks::resumeForm(c.recruitType, c.type, true, Json{{"name", "新简历"}}));
        ASSERT_EQ(form != nullptr, c.form) << c.recruitType << "/" << c.type;
        if (!form) continue;
        EXPECT_TRUE(form->isCreation);
        EXPECT_EQ(form->recruiteType, c.recruitType);
        EXPECT_EQ(form->type, c.type);
        EXPECT_EQ(form->bean["name"], "新简历");
    }
    EXPECT_TRUE(ZPPostDetailsViewController::applyDestinations().showResumesSheet);
    EXPECT_TRUE(ZPPostDetailsViewController::applyDestinations().showResultTips);
}

TEST_F(RecruitmentRootScreenTest, BackLeavesTheSubApp) {
    auto root = openRoot();
    root->onTouchBack();
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The sub-app's HUD look lasts while it is open (also under a screen of its
// own pushed over the root); closing it, popped or dismissed, puts the app's
// own look back.
TEST_F(RecruitmentRootScreenTest, TheAppsHUDLookReturnsWhenTheSubAppCloses) {
    const auto appBox = UIColor::colorWithWhite(0, 0.8);
    for (const bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "presented" : "pushed");
        ZUNProgressHUD::setHUDBackgroundColor(appBox);
        ZUNProgressHUD::setHUDForegroundColor(UIColor::whiteColor());
        ZUNProgressHUD::setDefaultMaskType(ZUNProgressHUDMaskType::None);
        std::shared_ptr<ZPMainViewController> root;
        std::shared_ptr<UINavigationController> sheet;
        if (presented) {
            navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
            app->mainWindow->setRootViewController(navigation);
            advance(1);
            RecruitmentScreens::registerScreens();
            root = std::dynamic_pointer_cast<ZPMainViewController>(
                ZUNScreenRegistry::make("ZPMainViewController", Json{{"appName", "corvaneGame"}}));
            sheet = UINavigationController::initWithRootViewController(root);
            navigation->presentViewController(sheet, false, nullptr);
            advance(1);
        } else {
            root = openRoot();
        }
        ASSERT_TRUE(root);
        EXPECT_EQ(*ZUNProgressHUD::look().background, *UIColor::clearColor());
        EXPECT_EQ(ZUNProgressHUD::look().defaultMaskType, ZUNProgressHUDMaskType::Clear);
        const auto stack = root->navigationController();
        ASSERT_TRUE(stack);
        stack->pushViewController(std::make_shared<UIViewController>(), false);
        advance(1);
        EXPECT_EQ(*ZUNProgressHUD::look().background, *UIColor::clearColor()) << "a sub-app screen over the root";
        stack->popViewControllerAnimated(false);
        advance(1);

        root->onTouchBack();
        advance(1);
        ASSERT_FALSE(navigation->presentedViewController());
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_EQ(*ZUNProgressHUD::look().background, *appBox);
        EXPECT_EQ(*ZUNProgressHUD::look().foreground, *UIColor::whiteColor());
        EXPECT_EQ(ZUNProgressHUD::look().defaultMaskType, ZUNProgressHUDMaskType::None);
        ZUNProgressHUD::show();
        EXPECT_EQ(*ZUNProgressHUD::sharedView()->hudView()->backgroundColor(), *appBox) << "a HUD elsewhere has a box";
        EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::None);
        ZUNProgressHUD::dismiss();
        advance(1);
    }
}

}  // namespace
