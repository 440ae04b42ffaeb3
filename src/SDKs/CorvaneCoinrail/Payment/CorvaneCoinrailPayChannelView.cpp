#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayChannelView.h"

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

std::shared_ptr<CorvaneCoinrailPayChannelView> CorvaneCoinrailPayChannelView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<CorvaneCoinrailPayChannelView>(PassKey<CorvaneCoinrailPayChannelView>(), frame);
    view->build();
    return view;
}

void CorvaneCoinrailPayChannelView::build() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize size = bounds().size;
    const CGFloat sx = size.width / 568, sy = size.height / 320;
    std::weak_ptr<CorvaneCoinrailPayChannelView> weak = self<CorvaneCoinrailPayChannelView>();
    backgroundView_ = std::make_shared<UIControl>(bounds());
    backgroundView_->addTarget(self<NSObject>(), bindWeak(weak, &CorvaneCoinrailPayChannelView::dissmiss),
                               UIControlEventTouchDown, "dissmiss");
    addSubview(backgroundView_);
    payChannelViewWrapper_ = std::make_shared<UIView>(CGRectMake(84 * sx, 40 * sy, 400 * sx, 240 * sy));
    payChannelViewWrapper_->setBackgroundColor(UIColor::whiteColor());
    payChannelViewWrapper_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weak, &CorvaneCoinrailPayChannelView::tapGesture)));
    addSubview(payChannelViewWrapper_);
    const CGFloat panelWidth = 400 * sx, titleHeight = 40 * sy;
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, panelWidth, titleHeight));
    titleLabel_->setText(std::string("选择支付方式"));
    titleLabel_->setTextColor(UIColor::blackColor());
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setFont(UIFont::systemFontOfSize(UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad ? 30 : 15));
    payChannelViewWrapper_->addSubview(titleLabel_);
    payChannelContainer_ = std::make_shared<UIView>(CGRectMake(0, titleHeight, panelWidth, 240 * sy - titleHeight));
    payChannelViewWrapper_->addSubview(payChannelContainer_);
}

void CorvaneCoinrailPayChannelView::dissmiss() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailPayChannelView> weak = self<CorvaneCoinrailPayChannelView>();
    UIView::animateWithDuration(
        0.2,
        [this] {
            payChannelViewWrapper_->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
            backgroundView_->setBackgroundColor(UIColor::clearColor());
        },
        bindWeak(weak, &CorvaneCoinrailPayChannelView::setHidden, true));
}
