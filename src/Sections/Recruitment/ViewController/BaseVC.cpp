#include "Sections/Recruitment/ViewController/BaseVC.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIRectEdge.h"
#include "Sections/Recruitment/Foundation/HRResource.h"

BaseVC::BaseVC() = default;

void BaseVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    UIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    auto back = std::make_shared<UIButton>(UIButtonTypeCustom);
    back->setFrame(CGRectMake(0, 0, 30, 20));
    back->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    back->setImage(UIImage::imageNamed("back"), UIControlStateNormal);
    const std::weak_ptr<BaseVC> weak = NSObject::self<BaseVC>();
    back->addTarget(NSObject::self<BaseVC>(), bindWeak(weak, &BaseVC::onTouchBack), UIControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(back));
}

UIStatusBarStyle BaseVC::preferredStatusBarStyle() const {
    if (PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 7) return UIStatusBarStyleDefault;
    return static_cast<UIStatusBarStyle>(HRResource::share()->preferredStatusBarStyle);
}

void BaseVC::setTitle(std::optional<std::string> title) {
    if (title && !title->empty()) lastTitle_ = *title;
    UIViewController::setTitle(std::move(title));
}

void BaseVC::onTouchBack() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (navigation && navigation->popViewControllerAnimated(true)) return;
    dismissViewControllerAnimated(true, nullptr);
}
