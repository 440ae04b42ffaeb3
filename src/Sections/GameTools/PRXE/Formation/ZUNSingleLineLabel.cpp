#include "Sections/GameTools/PRXE/Formation/ZUNSingleLineLabel.h"

#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

ZUNSingleLineLabel::ZUNSingleLineLabel(PassKey<ZUNSingleLineLabel>, CGRect frame) : UIView(frame) {}

ZUNSingleLineLabel::~ZUNSingleLineLabel() = default;

std::shared_ptr<ZUNSingleLineLabel> ZUNSingleLineLabel::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNSingleLineLabel>(PassKey<ZUNSingleLineLabel>(), frame);
    view->build();
    return view;
}

void ZUNSingleLineLabel::build() {
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    // Design lengths of a 720-wide screen, not rounded.
    const CGFloat s = UIScreen::mainScreen()->bounds().size.width / 720;

    label_ = std::make_shared<UILabel>(CGRectZero);
    label_->setFont(css->fontOfH4());
    label_->setTextColor(css->colorOfDarkText());
    label_->setNumberOfLines(0);
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setClipsToBounds(true);
    addSubview(label_);

    outsideView_ = std::make_shared<UIView>(CGRectZero);
    outsideView_->layer()->setCornerRadius(4 * s);
    outsideView_->layer()->setBorderWidth(2 * s);
    outsideView_->layer()->setBorderColor(css->outsideBorderColor()->CGColor());
    outsideView_->setClipsToBounds(true);
    addSubview(outsideView_);

    insideView_ = std::make_shared<UIView>(CGRectZero);
    insideView_->layer()->setBorderWidth(2 * s);
    insideView_->layer()->setBorderColor(css->insideBorderColor()->CGColor());
    insideView_->setClipsToBounds(true);
    addSubview(insideView_);
    setNeedsLayout();
}

void ZUNSingleLineLabel::setText(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    text_ = text;
    if (text_.empty()) {
        label_->setText(std::nullopt);
    } else {
        label_->setText(text_);
    }
}

void ZUNSingleLineLabel::setBackgroundColor(std::shared_ptr<UIColor> color) {
    UIView::setBackgroundColor(color);
    if (label_) label_->setBackgroundColor(std::move(color));
}

void ZUNSingleLineLabel::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect bounds = this->bounds();
    const CGFloat inset = 4 * UIScreen::mainScreen()->bounds().size.width / 720;
    if (label_) label_->setFrame(bounds);
    if (outsideView_) outsideView_->setFrame(bounds);
    if (insideView_) insideView_->setFrame(CGRectInset(bounds, inset, inset));
}
