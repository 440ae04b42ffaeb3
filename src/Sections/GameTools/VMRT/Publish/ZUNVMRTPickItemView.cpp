#include "Sections/GameTools/VMRT/Publish/ZUNVMRTPickItemView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTPickItemView> ZUNVMRTPickItemView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNVMRTPickItemView>(PassKey<ZUNVMRTPickItemView>(), frame);
    view->setupSubviews();
    return view;
}

ZUNVMRTPickItemView::ZUNVMRTPickItemView(PassKey<ZUNVMRTPickItemView>, CGRect frame) : UIButton(frame) {}

void ZUNVMRTPickItemView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const CGFloat h1 = css->lengthOfHorizontalSpacing1();
    setBackgroundImage(UIImage::imageNamed("bg_vmrt"), UIControlStateNormal);
    setBackgroundImage(UIImage::imageNamed("bg_vmrt_disabled"), UIControlStateDisabled);

    leftTitleLabel_ = std::make_shared<UILabel>(CGRectZero);
    leftTitleLabel_->setTextColor(css->colorOfDarkText());
    leftTitleLabel_->setFont(css->fontOfH4());
    leftTitleLabel_->setTextAlignment(NSTextAlignmentLeft);
    addSubview(leftTitleLabel_);
    ConstraintBuilder::make(leftTitleLabel_, [this, h1](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(this)).offset(h1);
        make.centerY().equalTo(ViewAttribute::centerY(this));
        make.width().lessThanOrEqualTo(ViewAttribute::width(this));
        make.height().equalTo(ViewAttribute::height(this)).multipliedBy(33.0 / 112.0);
    });

    detailTextLabel_ = std::make_shared<UILabel>(CGRectZero);
    detailTextLabel_->setTextColor(css->colorOfBlueTint());
    detailTextLabel_->setFont(css->fontOfH4());
    detailTextLabel_->setTextAlignment(NSTextAlignmentRight);
    addSubview(detailTextLabel_);
    ConstraintBuilder::make(detailTextLabel_, [this, h1](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(this)).offset(-h1);
        make.centerY().equalTo(ViewAttribute::centerY(this));
        make.width().lessThanOrEqualTo(ViewAttribute::width(this));
        make.height().equalTo(ViewAttribute::height(this)).multipliedBy(30.0 / 112.0);
    });
}

void ZUNVMRTPickItemView::setLeftTitle(const std::string& title, UIControlState state) {
    ZUN_ASSERT_MAIN_THREAD();
    leftTitleStateContainer_[state] = title;
    leftTitleLabel_->setText(title);
}

void ZUNVMRTPickItemView::setDetailText(const std::string& text, UIControlState state) {
    ZUN_ASSERT_MAIN_THREAD();
    detailTextStateContainer_[state] = text;
    detailTextLabel_->setText(text);
}

void ZUNVMRTPickItemView::showText(UILabel& label, const std::map<UIControlState, std::string>& texts, bool enabled) {
    if (!enabled) {
        if (const auto it = texts.find(UIControlStateDisabled); it != texts.end()) {
            label.setText(it->second);
            return;
        }
    }
    if (const auto it = texts.find(UIControlStateNormal); it != texts.end()) label.setText(it->second);
}

void ZUNVMRTPickItemView::setEnabled(bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    UIButton::setEnabled(enabled);
    if (!leftTitleLabel_) return;
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    leftTitleLabel_->setTextColor(enabled ? css->colorOfDarkText() : css->colorOfLessDarkText());
    detailTextLabel_->setTextColor(enabled ? css->colorOfBlueTint() : css->colorOfLessDarkText());
    showText(*leftTitleLabel_, leftTitleStateContainer_, enabled);
    showText(*detailTextLabel_, detailTextStateContainer_, enabled);
}
