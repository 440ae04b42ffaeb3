#include "Sections/Recruitment/ViewController/ZPMainViewController.h"

#include <algorithm>

#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIRectEdge.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/ZPAboutViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kPositionsTitle = "职位列表";

class UnavailableRecruitmentVC : public BaseVC {
public:
    explicit UnavailableRecruitmentVC(std::string name) : name_(std::move(name)) {}
    void viewDidLoad() override {
        BaseVC::viewDidLoad();
        label_ = std::make_shared<UILabel>();
        label_->setText("暂不可用：" + name_);
        label_->setTextAlignment(NSTextAlignmentCenter);
        label_->setNumberOfLines(0);
        label_->setFont(UIFont::systemFontOfSize(14));
        label_->setTextColor(HRResource::share()->grayTextColor);
        view()->addSubview(label_);
    }
    void viewDidLayoutSubviews() override {
        BaseVC::viewDidLayoutSubviews();
        if (label_) label_->setFrame(view()->bounds());
    }

private:
    std::string name_;
    std::shared_ptr<UILabel> label_;
};

}  // namespace

std::shared_ptr<UIViewController> makeRecruitmentScreen(const std::string& className) {
    if (auto screen = ZUNScreenRegistry::make(className, Json::object())) return screen;
    return std::make_shared<UnavailableRecruitmentVC>(className);
}

void ZPMainViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    UITabBarController::viewDidLoad();
    const auto theme = HRResource::share();
    if (AppInfo::share()->appName() == AppInfo::kAppNameCorvaneGame) {
        if (!theme->themeColor) theme->themeColor = HRResource::red(39, 44, 47, 1);
        if (!theme->tabBackgroundColor) theme->tabBackgroundColor = theme->themeColor;
    }
    applyRecruitmentHUDLook();
    view()->setBackgroundColor(theme->viewBackgroundColor());

    const auto self = NSObject::self<ZPMainViewController>();
    const std::weak_ptr<ZPMainViewController> weak = self;
    auto back = std::make_shared<UIButton>(UIButtonTypeCustom);
    back->setFrame(CGRectMake(0, 0, 11, 20));
    back->setImage(UIImage::imageNamed("back"), UIControlStateNormal);
    back->addTarget(self, bindWeak(weak, &ZPMainViewController::onTouchBack), UIControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(back));

    // The titles from the bundle's "Recruitment" strings table; a key the
    // table lacks shows itself.
    const auto bundle = NSBundle::mainBundle();
    const auto tabTitle = [&bundle](const char* key) { return bundle->localizedStringForKey(key, "", "Recruitment"); };
    auto positions = makeRecruitmentScreen(kPositionsScreen);
    positions->tabBarItem()->setTitle(tabTitle(kPositionsTitle));
    auto personal = makeRecruitmentScreen(kPersonalScreen);
    personal->tabBarItem()->setTitle(tabTitle("个人中心"));
    aboutVC_ = std::make_shared<ZPAboutViewController>();
    aboutVC_->tabBarItem()->setTitle(tabTitle("关于澜庭"));
    setViewControllers({positions, personal, aboutVC_});
    setDelegate(self);

    setTitle(kPositionsTitle);
    setEdgesForExtendedLayout(UIRectEdgeNone);

    const auto bar = tabBar();
    if (theme->tabSelectionIndicatorImageForiOS6) {
        bar->setSelectionIndicatorImage(theme->tabSelectionIndicatorImageForiOS6);
        bar->setShadowImage(UIImage::imageWithRGBAData(1, 1, std::vector<uint8_t>(4, 0)));
    }
    if (theme->tabBackgroundImageForiOS6) bar->setBackgroundImage(theme->tabBackgroundImageForiOS6);
    if (!bar->backgroundImage() && theme->tabBackgroundColor) {
        bar->setBackgroundImage(HRResource::createImageWithColor(theme->tabBackgroundColor));
    }
    const std::pair<const char*, std::shared_ptr<UIViewController>> tabs[] = {{"tabbar_postion_selected", positions},
                                                                              {"tabbar_my_selected", personal},
                                                                              {"tabbar_corvane_selected", aboutVC_}};
    for (const auto& [imageName, tab] : tabs) {
        const auto image = UIImage::imageNamed(imageName);
        if (theme->tabThemeColor) {
            customizeTabBarImage(image, tab);
        } else {
            tab->tabBarItem()->setImage(image);
        }
    }
    if (theme->tabThemeColor) bar->setTintColor(theme->tabThemeColor);
}

void ZPMainViewController::customizeTabBarImage(const std::shared_ptr<UIImage>& image,
                                                const std::shared_ptr<UIViewController>& tab) {
    const auto theme = HRResource::share();
    const auto selected = HRResource::imageWithTintColor(theme->tabThemeColor, image);
    const auto normal = HRResource::imageWithTintColor(UIColor::lightGrayColor(), selected);
    const auto item = tab->tabBarItem();
    item->setImage(normal ? normal->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr);
    item->setSelectedImage(selected ? selected->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr);
    if (theme->tabThemeColor) {
        auto attributes = item->titleTextAttributesForState(UIControlStateSelected);
        attributes[NSForegroundColorAttributeName] = NSAttributeValue(theme->tabThemeColor);
        item->setTitleTextAttributes(std::move(attributes), UIControlStateSelected);
    }
}

void ZPMainViewController::viewWillAppear(bool animated) {
    UITabBarController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    // Back after a close that did not finish (a back swipe let go of).
    if (!hostHUDLook_) applyRecruitmentHUDLook();
}

void ZPMainViewController::viewDidDisappear(bool animated) {
    UITabBarController::viewDidDisappear(animated);
    // Gone from the app's navigation stack, or its presented stack gone from
    // the screen: the sub-app closed, and the app's own HUD look returns. A
    // sub-app screen pushed over the root keeps the sub-app's look.
    const auto navigation = navigationController();
    const auto self = NSObject::self<UIViewController>();
    const bool closed = !navigation || !navigation->view()->window() ||
                        std::find(navigation->viewControllers().begin(), navigation->viewControllers().end(), self) ==
                            navigation->viewControllers().end();
    if (closed && hostHUDLook_) {
        ZUNProgressHUD::setLook(*hostHUDLook_);
        hostHUDLook_.reset();
    }
}

void ZPMainViewController::applyRecruitmentHUDLook() {
    if (!hostHUDLook_) hostHUDLook_ = ZUNProgressHUD::look();
    if (AppInfo::share()->appName() == AppInfo::kAppNameCorvaneGame) {
        const auto theme = HRResource::share();
        ZUNProgressHUD::setHUDBackgroundColor(UIColor::clearColor());
        ZUNProgressHUD::setHUDForegroundColor(theme->themeColor ? theme->themeColor : UIColor::blackColor());
    }
    ZUNProgressHUD::setDefaultMaskType(ZUNProgressHUDMaskType::Clear);
}

UIStatusBarStyle ZPMainViewController::preferredStatusBarStyle() const {
    return PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 7 ? UIStatusBarStyleDefault
                                                                                : UIStatusBarStyleLightContent;
}

void ZPMainViewController::tabBarControllerDidSelectViewController(
    const std::shared_ptr<UITabBarController>&, const std::shared_ptr<UIViewController>& controller) {
    const auto title = controller ? controller->tabBarItem()->title() : std::nullopt;
    setTitle(title);
    if (title != kPositionsTitle) navigationItem()->setRightBarButtonItems({});
}

void ZPMainViewController::onTouchBack() {
    const auto navigation = navigationController();
    if (navigation && navigation->popViewControllerAnimated(true)) return;
    dismissViewControllerAnimated(true, nullptr);
}
