#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardViewController.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNVMRTCardViewController::ZUNVMRTCardViewController() = default;

void ZUNVMRTCardViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    titleAndContentView_ = ZUNVMRTCardView::initWithFrame(CGRectZero);
    auto root = view();
    root->addSubview(titleAndContentView_);
    ConstraintBuilder::make(titleAndContentView_, [&root](ConstraintMaker& make) { make.edges().equalTo(root); });
}

void ZUNVMRTCardViewController::setIsShowModifyButton(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    isShowModifyButton_ = show;
    if (titleAndContentView_) titleAndContentView_->setIsShowModifyButton(show);
}

void ZUNVMRTCardViewController::setTitleString(std::optional<std::string> title) {
    ZUN_ASSERT_MAIN_THREAD();
    titleString_ = std::move(title);
    if (titleAndContentView_) titleAndContentView_->titleLabel()->setText(titleString_);
}

void ZUNVMRTCardViewController::setModifyBlock(ModifyBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    modifyBlock_ = std::move(block);
    if (titleAndContentView_) titleAndContentView_->setModifyBlock(modifyBlock_);
}

std::shared_ptr<UIViewController> ZUNVMRTCardViewController::addContentViewController(
    const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller) return nullptr;
    auto self = this->self<ZUNVMRTCardViewController>();
    addChildViewController(controller);
    contentViewController_ = controller;
    controller->didMoveToParentViewController(self);
    // Before the view loads there is no card to show it in.
    if (titleAndContentView_) titleAndContentView_->addContentView(controller->view());
    return contentViewController_;
}
