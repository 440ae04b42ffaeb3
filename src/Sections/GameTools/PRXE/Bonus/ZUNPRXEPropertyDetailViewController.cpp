#include "Sections/GameTools/PRXE/Bonus/ZUNPRXEPropertyDetailViewController.h"

#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeModel.h"
#include "Sections/GameTools/PRXE/Bonus/ZUNDetailOfAttributeView.h"

ZUNPRXEPropertyDetailViewController::ZUNPRXEPropertyDetailViewController(PassKey<ZUNPRXEPropertyDetailViewController>) {
}

ZUNPRXEPropertyDetailViewController::~ZUNPRXEPropertyDetailViewController() = default;

std::shared_ptr<ZUNPRXEPropertyDetailViewController> ZUNPRXEPropertyDetailViewController::initWithModel(
    std::shared_ptr<ZUNDetailOfAttributeModel> model) {
    auto page = std::make_shared<ZUNPRXEPropertyDetailViewController>(PassKey<ZUNPRXEPropertyDetailViewController>());
    page->model_ = std::move(model);
    return page;
}

void ZUNPRXEPropertyDetailViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    baseView_ = std::make_shared<UIView>(CGRectZero);
    baseView_->setBackgroundColor(css->colorOfListOrCardBackground());
    baseView_->layer()->setCornerRadius(css->cornerOfView());
    view()->addSubview(baseView_);

    titlelabel_ = std::make_shared<UILabel>(CGRectZero);
    titlelabel_->setText("属性加成详情");
    titlelabel_->setTextColor(css->titleColor());
    titlelabel_->setFont(css->fontOfH3());
    baseView_->addSubview(titlelabel_);

    seperatorLineView_ = std::make_shared<UIView>(CGRectZero);
    seperatorLineView_->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    baseView_->addSubview(seperatorLineView_);

    attributeView_ = ZUNDetailOfAttributeView::initWithFrame(CGRectZero);
    baseView_->addSubview(attributeView_);

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setImage(UIImage::imageNamed("fab_close_normal"), UIControlStateNormal);
    closeButton_->setImage(UIImage::imageNamed("fab_close_pressed"), UIControlStateHighlighted);
    const std::weak_ptr<ZUNPRXEPropertyDetailViewController> weakSelf =
        std::dynamic_pointer_cast<ZUNPRXEPropertyDetailViewController>(shared_from_this());
    closeButton_->addTarget(shared_from_this(), bindWeak(weakSelf, &ZUNPRXEPropertyDetailViewController::close),
                            UIControlEventTouchUpInside);
    view()->addSubview(closeButton_);
    setModel(model_);
}

void ZUNPRXEPropertyDetailViewController::setModel(std::shared_ptr<ZUNDetailOfAttributeModel> model) {
    ZUN_ASSERT_MAIN_THREAD();
    model_ = std::move(model);
    if (!isViewLoaded()) return;
    attributeView_->setModel(model_);
    layoutCard();
}

void ZUNPRXEPropertyDetailViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    layoutCard();
}

void ZUNPRXEPropertyDetailViewController::layoutCard() {
    if (!baseView_) return;
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const CGRect page = view()->bounds();
    const CGFloat cardWidth = std::max<CGFloat>(0, page.size.width - 2 * css->lengthOfHorizontalSpacing0());
    const CGFloat spacing = css->lengthOfVerticalSpacing1();

    const CGSize titleSize = titlelabel_->intrinsicContentSize();
    titlelabel_->setFrame(CGRectMake((cardWidth - titleSize.width) / 2, spacing, titleSize.width, titleSize.height));
    const CGFloat separatorTop = CGRectGetMaxY(titlelabel_->frame()) + spacing;
    seperatorLineView_->setFrame(CGRectMake(0, separatorTop, cardWidth, css->lengthOf1px()));
    const CGFloat attributeTop = CGRectGetMaxY(seperatorLineView_->frame());
    attributeView_->setFrame(CGRectMake(0, attributeTop, cardWidth, 0));
    attributeView_->layoutIfNeeded();
    const CGFloat attributeHeight = CGRectGetMaxY(attributeView_->hiddenLineView()->frame());
    attributeView_->setFrame(CGRectMake(0, attributeTop, cardWidth, attributeHeight));
    const CGFloat cardHeight = attributeTop + attributeHeight + css->closeButtonToTop();
    baseView_->setFrame(
        CGRectMake(css->lengthOfHorizontalSpacing0(), (page.size.height - cardHeight) / 2, cardWidth, cardHeight));

    const CGSize buttonSize = closeButton_->intrinsicContentSize();
    closeButton_->setFrame(CGRectMake((page.size.width - buttonSize.width) / 2,
                                      CGRectGetMaxY(baseView_->frame()) + css->closeButtonToTop(), buttonSize.width,
                                      buttonSize.height));
}

void ZUNPRXEPropertyDetailViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    goBack();
}
