#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListWrapperViewController.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTMineListTableViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTListWrapperViewController> ZUNVMRTListWrapperViewController::initWithType(std::uint64_t type) {
    return std::make_shared<ZUNVMRTListWrapperViewController>(type);
}

ZUNVMRTListWrapperViewController::ZUNVMRTListWrapperViewController(std::uint64_t type) : type_(type) {}
ZUNVMRTListWrapperViewController::~ZUNVMRTListWrapperViewController() = default;

std::shared_ptr<ZUNVMRTListTableViewController> ZUNVMRTListWrapperViewController::classOfSubVCWithType(
    std::uint64_t type) {
    if (type == ZUNVMRTListTypeMine) return ZUNVMRTMineListTableViewController::initWithType(type);
    return ZUNVMRTListTableViewController::initWithType(type);
}

void ZUNVMRTListWrapperViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    css_ = ZUNStyleSheet::currentStyleSheet();
    auto root = view();

    listTableViewController_ = classOfSubVCWithType(type_);
    std::weak_ptr<ZUNVMRTListWrapperViewController> weak = self<ZUNVMRTListWrapperViewController>();
    auto table = listTableViewController_->tableView();
    setZun_interactiveScrollSwitchOnBlock(
        *table, bindWeak(weak, &ZUNVMRTListWrapperViewController::showQuestioningAskingButton));
    setZun_interactiveScrollSwitchOffBlock(
        *table, bindWeak(weak, &ZUNVMRTListWrapperViewController::hideQuestioningAskingButton));
    addChildViewController(listTableViewController_);
    auto listView = listTableViewController_->view();
    root->addSubview(listView);
    ConstraintBuilder::make(listView, [&root](ConstraintMaker& make) { make.edges().equalTo(root); });
    listTableViewController_->didMoveToParentViewController(self<UIViewController>());
    table->setScrollsToTop(true);

    addLineupButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addLineupButton_->setBackgroundImage(UIImage::imageNamed("fab_jndp_normal"), UIControlStateNormal);
    addLineupButton_->setBackgroundImage(UIImage::imageNamed("fab_jndp_pressed"), UIControlStateHighlighted);
    addLineupButton_->addTarget(nullptr, bindWeak(weak, &ZUNVMRTListWrapperViewController::handleAddingLineupAction),
                                UIControlEventTouchUpInside, "handleAddingLineupAction");
    root->addSubview(addLineupButton_);
}

void ZUNVMRTListWrapperViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    if (!navigation) return;
    for (const auto& recognizer : navigation->view()->gestureRecognizers()) {
        if (std::dynamic_pointer_cast<UIScreenEdgePanGestureRecognizer>(recognizer)) recognizer->setEnabled(true);
    }
}

void ZUNVMRTListWrapperViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!addLineupButton_ || !css_) return;
    const CGSize size = view()->bounds().size;
    const CGFloat side = css_->addButtonWidthHeight();
    addLineupButton_->setFrame(
        CGRectMake((size.width - side) / 2, size.height - side - css_->addButtonBottomMargin(), side, side));
}

void ZUNVMRTListWrapperViewController::showQuestioningAskingButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!addLineupButton_ || !css_) return;
    addLineupButton_->setHidden(false);
    const CGSize size = view()->bounds().size;
    if (addLineupButton_->frame().origin.y < size.height - css_->lengthOfNavigationBarHeight()) return;
    const CGFloat side = css_->addButtonWidthHeight();
    auto button = addLineupButton_;
    const CGPoint centre = CGPointMake(size.width / 2, size.height - side / 2 - css_->addButtonBottomMargin());
    UIView::animateWithDuration(css_->addButtonShowDuration(), [button, centre] { button->setCenter(centre); });
}

void ZUNVMRTListWrapperViewController::hideQuestioningAskingButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!addLineupButton_ || !css_) return;
    const CGSize size = view()->bounds().size;
    if (addLineupButton_->frame().origin.y >= size.height) return;
    const CGFloat side = css_->addButtonWidthHeight();
    auto button = addLineupButton_;
    const CGPoint centre = CGPointMake(size.width / 2, size.height + side / 2);
    UIView::animateWithDuration(css_->addButtonDismissDuration(), [button, centre] { button->setCenter(centre); });
}

void ZUNVMRTListWrapperViewController::handleAddingLineupAction() {
    ZUN_ASSERT_MAIN_THREAD();
    auto login = ZUNLoginManager::manager();
    FlurryWrapper::logAddNewCollocationInVMRT(login->hasLogin());
    GaugewellWrapper::logAddNewCollocationInVMRT(login->hasLogin());
    std::weak_ptr<ZUNVMRTListWrapperViewController> weak = self<ZUNVMRTListWrapperViewController>();
    login->checkLoginBeforeExecuteBlock(
        [weak] {
            auto wrapper = weak.lock();
            if (!wrapper) return;
            auto page = ZUNScreenRegistry::make(kPublishScreen, Json::object());
            auto navigation = wrapper->navigationController();
            if (!page) {
                ZUNProgressHUD::showErrorWithStatus(std::string(kPublishNotAvailable));
                return;
            }
            if (!navigation) return;
            page->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(page, true);
        },
        self<UIViewController>());
}
