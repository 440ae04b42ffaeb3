#include "Sections/Recruitment/ViewController/FeedbackMainVC.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/ViewController/FeedbackVC.h"
#include "Sections/Recruitment/ViewController/FeedbacksVC.h"

FeedbackMainVC::FeedbackMainVC(UIPageViewControllerTransitionStyle style,
                               UIPageViewControllerNavigationOrientation orientation, const Json& options)
    : UIPageViewController(style, orientation, options) {}

std::shared_ptr<UIViewController> FeedbackMainVC::makeInputPage() {
    return std::make_shared<FeedbackVC>();
}

UIStatusBarStyle FeedbackMainVC::preferredStatusBarStyle() const {
    if (PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 7) return UIStatusBarStyleDefault;
    return static_cast<UIStatusBarStyle>(HRResource::share()->preferredStatusBarStyle);
}

void FeedbackMainVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    UIPageViewController::viewDidLoad();
    const auto self = NSObject::self<FeedbackMainVC>();
    setDataSource(self);
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    const std::weak_ptr<FeedbackMainVC> weak = self;
    if (const auto navigation = navigationController(); navigation && navigation->navigationBar()) {
        seg_ = makeTitleSegments({"反馈意见", "我的反馈"}, navigation->navigationBar()->frame());
        seg_->addTarget(
            self,
            [weak](const auto&) {
                if (auto screen = weak.lock()) screen->showPage(screen->seg_->selectedSegmentIndex());
            },
            UIControlEventValueChanged);
        navigationItem()->setTitleView(seg_);
    }
    auto back = std::make_shared<UIButton>(UIButtonTypeCustom);
    back->setFrame(CGRectMake(0, 0, 30, 20));
    back->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    back->setImage(UIImage::imageNamed("back"), UIControlStateNormal);
    back->addTarget(self, bindWeak(weak, &FeedbackMainVC::onTouchBack), UIControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(back));

    inputVC_ = makeInputPage();
    listVC_ = std::make_shared<FeedbacksVC>();
    showPage(0);
}

void FeedbackMainVC::showPage(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& page = index == 1 ? listVC_ : inputVC_;
    if (page) setViewControllers({page}, UIPageViewControllerNavigationDirectionForward, false);
}

void FeedbackMainVC::onTouchBack() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (navigation && navigation->popViewControllerAnimated(true)) return;
    dismissViewControllerAnimated(true, nullptr);
}
