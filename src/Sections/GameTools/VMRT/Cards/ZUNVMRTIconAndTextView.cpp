#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTIconAndTextView> ZUNVMRTIconAndTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNVMRTIconAndTextView>(PassKey<ZUNVMRTIconAndTextView>(), frame);
    view->setupSubviews();
    return view;
}

ZUNVMRTIconAndTextView::ZUNVMRTIconAndTextView(PassKey<ZUNVMRTIconAndTextView>, CGRect frame) : UIView(frame) {}

void ZUNVMRTIconAndTextView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const CGFloat radius = css->cornerRadiusOfIconAndTextView();
    const CGFloat v3 = css->lengthOfVerticalSpacing3();
    const CGFloat v4 = css->lengthOfVerticalSpacing4();

    iconButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    zun_addTransitionToNormalStateBehavior(iconButton_);
    setCorerRadiusType(0);
    iconButton_->setClipsToBounds(true);
    iconButton_->layer()->setShouldRasterize(true);
    iconButton_->layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    addSubview(iconButton_);
    ConstraintBuilder::make(iconButton_, [this, &css](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::top(this));
        make.centerX().equalTo(ViewAttribute::centerX(this));
        make.width().lessThanOrEqualTo(ViewAttribute::width(this));
        make.size().equalTo(css->sizeOfIconForIconAndTextView());
    });

    // The badge lies radius beyond the icon's right and bottom edges; the
    // icon clips it, so only its top-left corner shows rounded.
    auto badge = std::make_shared<UILabel>(CGRectZero);
    countContainerView_ = badge;
    countContainerView_->layer()->setCornerRadius(radius);
    countContainerView_->layer()->setBackgroundColor(css->iconCountLabelBackgroundColor()->CGColor());
    countContainerView_->setClipsToBounds(true);
    countContainerView_->setHidden(true);
    iconButton_->addSubview(countContainerView_);
    ConstraintBuilder::make(countContainerView_, [this, radius](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(iconButton_)).offset(radius);
        make.bottom().equalTo(ViewAttribute::bottom(iconButton_)).offset(radius);
    });

    imageCountLabel_ = std::make_shared<UILabel>(CGRectZero);
    imageCountLabel_->setTextColor(css->colorOfLighterText());
    imageCountLabel_->setFont(css->fontOfH6());
    imageCountLabel_->setTextAlignment(NSTextAlignmentCenter);
    countContainerView_->addSubview(imageCountLabel_);
    ConstraintBuilder::make(imageCountLabel_, [this, radius, v3, v4](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(countContainerView_)).offset(v3);
        make.trailing().equalTo(ViewAttribute::trailing(countContainerView_)).offset(-(v3 + radius));
        make.top().equalTo(ViewAttribute::top(countContainerView_)).offset(v4 / 2);
        make.bottom().equalTo(ViewAttribute::bottom(countContainerView_)).offset(-(v4 / 2 + radius));
    });

    nameLabel_ = std::make_shared<UILabel>(CGRectZero);
    nameLabel_->setFont(css->fontOfH6());
    nameLabel_->setTextColor(css->colorOfDarkText());
    nameLabel_->setTextAlignment(NSTextAlignmentCenter);
    nameLabel_->setAdjustsFontSizeToFitWidth(true);
    addSubview(nameLabel_);
    ConstraintBuilder::make(nameLabel_, [this, v4](ConstraintMaker& make) {
        make.top().equalTo(ViewAttribute::bottom(iconButton_)).offset(v4);
        make.centerX().equalTo(ViewAttribute::centerX(this));
        make.width().lessThanOrEqualTo(ViewAttribute::width(iconButton_));
        make.bottom().lessThanOrEqualTo(ViewAttribute::bottom(this));
    });
}

void ZUNVMRTIconAndTextView::setIsShowCountLabel(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    isShowCountLabel_ = show;
    countContainerView_->setHidden(!show);
}

void ZUNVMRTIconAndTextView::setCountString(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    countString_ = std::move(text);
    imageCountLabel_->setText(countString_);
}

void ZUNVMRTIconAndTextView::setCorerRadiusType(std::int64_t type) {
    ZUN_ASSERT_MAIN_THREAD();
    corerRadiusType_ = type;
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    const auto& layer = iconButton_->layer();
    const CGFloat radius = css->cornerRadiusOfIconAndTextView();
    switch (type) {
        case 1:
            layer->setCornerRadius(radius);
            layer->setBorderColor(css->colorOfLessLightText()->CGColor());
            layer->setBorderWidth(css->borderWidthOfIconAndTextView());
            break;
        case 2:
            layer->setCornerRadius(0);
            layer->setBorderColor(std::nullopt);
            layer->setBorderWidth(0);
            break;
        case 3:
            layer->setCornerRadius(radius);
            layer->setBorderColor(std::nullopt);
            layer->setBorderWidth(0);
            break;
        default:
            layer->setCornerRadius(radius);
            layer->setBorderColor(css->colorOfIconAndTextView()->CGColor());
            layer->setBorderWidth(css->borderWidthOfIconAndTextView());
            break;
    }
}
