#include "General/Account/ZUNLoginTypeView.h"

#include <cmath>

#include "General/Account/ZUNAccountDesign.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNLoginTypeView::ZUNLoginTypeView(PassKey<ZUNLoginTypeView>, CGRect frame) : UIView(frame) {}

std::shared_ptr<ZUNLoginTypeView> ZUNLoginTypeView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNLoginTypeView>(PassKey<ZUNLoginTypeView>(), frame);
    view->setupDefault();
    view->setupView();
    return view;
}

void ZUNLoginTypeView::setupDefault() {
    imageWidth_ = ZUNAccountDesignLength(50);
    imageHeight_ = ZUNAccountDesignLength(50);
    imageLeading_ = ZUNAccountDesignLength(46);
    textLeading_ = ZUNAccountDesignLength(200);
    fontSize_ = ZUNAccountDesignLength(36);
}

void ZUNLoginTypeView::setupView() {
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(2);
    setClipsToBounds(true);

    const CGFloat side = frame().size.height - 20;
    imageView_ = std::make_shared<UIImageView>(CGRectMake(20, 10, side, side));
    imageView_->setBackgroundColor(UIColor::clearColor());
    imageView_->setImage(image_);
    addSubview(imageView_);
    const double imageWidth = imageWidth_, imageHeight = imageHeight_, imageLeading = imageLeading_;
    ConstraintBuilder::make(imageView_, [&](ConstraintMaker& make) {
        make.width().equalTo(imageWidth);
        make.height().equalTo(imageHeight);
        make.centerY().equalTo(this);
        make.leading().equalTo(this).offset(imageLeading);
    });

    label_ = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 20));
    label_->setTextAlignment(NSTextAlignmentLeft);
    label_->setTextColor(UIColor::whiteColor());
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setFont(UIFont::systemFontOfSize(fontSize_));
    label_->setText(text_);
    addSubview(label_);
    const double labelHeight = std::ceil(fontSize_), textLeading = textLeading_;
    ConstraintBuilder::make(label_, [&](ConstraintMaker& make) {
        make.height().equalTo(labelHeight);
        make.centerY().equalTo(this);
        make.leading().equalTo(this).offset(textLeading);
    });

    maskView_ = std::make_shared<UIView>(frame());
    maskView_->setBackgroundColor(colorWithHex(0x000000, 0.5));
    addSubview(maskView_);
    bringSubviewToFront(maskView_);
    maskView_->setHidden(true);
    ConstraintBuilder::make(maskView_,
                            [&](ConstraintMaker& make) { make.top().bottom().leading().trailing().equalTo(this); });

    const auto self = NSObject::self<ZUNLoginTypeView>();
    const std::weak_ptr<ZUNLoginTypeView> weakSelf = self;
    auto tap = std::make_shared<UITapGestureRecognizer>(self, bindWeak(weakSelf, &ZUNLoginTypeView::viewClickAction));
    tap->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(self));
    addGestureRecognizer(tap);
}

void ZUNLoginTypeView::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = std::move(image);
    if (imageView_) imageView_->setImage(image_);
}

void ZUNLoginTypeView::setText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    text_ = std::move(text);
    if (label_) label_->setText(text_);
}

void ZUNLoginTypeView::viewClickAction(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (clickAction_) clickAction_(recognizer ? recognizer->view() : nullptr);
}

void ZUNLoginTypeView::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    maskView_->setHidden(false);
    UIView::touchesBegan(touches, event);
}

void ZUNLoginTypeView::touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    maskView_->setHidden(true);
    UIView::touchesEnded(touches, event);
}

void ZUNLoginTypeView::touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    maskView_->setHidden(true);
    UIView::touchesCancelled(touches, event);
}
