#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITabBarController.h"
#include "Support/HUD/ZUNProgressHUD.h"

class UIImage;
class ZPAboutViewController;

// The recruitment sub-app's root: a tab bar controller of three tabs, pushed
// on the app's navigation stack (the host sets AppInfo and the theme first).
// Tabs: positions ("职位列表"), personal centre ("个人中心"), about
// ("关于澜庭"). The positions list and the personal centre are made by name
// through the screen registry ("ZPPostsListViewController",
// "PersonalMainVC"); while a name has no screen the tab shows a visible
// "not available" screen. While the sub-app is open the app-wide progress
// HUD has the sub-app's look (clear background, the theme colour, touches
// blocked); the app's own look returns when the sub-app closes.
// Main thread only.
class ZPMainViewController : public UITabBarController, public UITabBarControllerDelegate {
public:
    static constexpr const char* kPositionsScreen = "ZPPostsListViewController";
    static constexpr const char* kPersonalScreen = "PersonalMainVC";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;

    // The root's title follows the chosen tab; away from the positions tab the
    // right bar buttons that tab put on the root go.
    void tabBarControllerDidSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                                 const std::shared_ptr<UIViewController>& controller) override;
    void onTouchBack();
    void customizeTabBarImage(const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIViewController>& tab);

    const std::shared_ptr<ZPAboutViewController>& aboutVC() const { return aboutVC_; }

private:
    void applyRecruitmentHUDLook();

    std::shared_ptr<ZPAboutViewController> aboutVC_;
    // The HUD look the app had when the sub-app's look replaced it.
    std::optional<ZUNProgressHUD::Look> hostHUDLook_;
};

// A recruitment screen standing for one that is not in this build: it says
// so ("暂不可用" and the screen's name) instead of showing an empty page.
std::shared_ptr<UIViewController> makeRecruitmentScreen(const std::string& className);
