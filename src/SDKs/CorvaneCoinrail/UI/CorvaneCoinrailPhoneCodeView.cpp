#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"

#include <charconv>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

namespace {

// The whole text as a decimal integer (an optional sign, then digits).
std::optional<long> phoneCodeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    long value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::shared_ptr<CorvaneCoinrailPhoneCodeView> CorvaneCoinrailPhoneCodeView::phoneCodeView() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<CorvaneCoinrailPhoneCodeView>();
}

CorvaneCoinrailPhoneCodeView::CorvaneCoinrailPhoneCodeView() : UIView(CGRectMake(0, 0, 280, 44)) {
    imageView_ = std::make_shared<UIImageView>(CGRectMake(10, 11, 22, 22));
    addSubview(imageView_);
    phoneCodeTextField_ = std::make_shared<UITextField>(CGRectMake(40, 0, 140, 44));
    phoneCodeTextField_->setFont(UIFont::systemFontOfSize(15));
    addSubview(phoneCodeTextField_);
    sendAuthLabel_ = std::make_shared<UILabel>(CGRectMake(190, 0, 90, 44));
    sendAuthLabel_->setTextAlignment(NSTextAlignmentCenter);
    sendAuthLabel_->setFont(UIFont::systemFontOfSize(14));
    addSubview(sendAuthLabel_);
    counterLabel_ = std::make_shared<UILabel>(CGRectMake(190, 0, 90, 44));
    counterLabel_->setTextAlignment(NSTextAlignmentCenter);
    counterLabel_->setFont(UIFont::systemFontOfSize(14));
    addSubview(counterLabel_);
}

CorvaneCoinrailPhoneCodeView::~CorvaneCoinrailPhoneCodeView() {
    if (counterTimer_) counterTimer_->invalidate();
}

void CorvaneCoinrailPhoneCodeView::setupSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailTheme::renderTextFieldWrapperView(self<UIView>());
    sendAuthLabel_->setText(std::string("获取验证码"));
    sendAuthLabel_->setTextColor(UIColor::colorWithRed(0, 0.62, 0.357, 1));
    sendAuthLabel_->setBackgroundColor(UIColor::clearColor());
    sendAuthLabel_->layer()->setBorderWidth(0);
    sendAuthLabel_->setUserInteractionEnabled(true);
    sendAuthLabel_->setHidden(false);
    counterLabel_->setHidden(true);
    counterLabel_->setBackgroundColor(UIColor::clearColor());
    counterLabel_->layer()->setBorderWidth(0);
    imageView_->setImage(UIImage::imageNamed("CorvaneCoinrail.bundle/mobile-sms.png"));
    const CGRect send = sendAuthLabel_->frame();
    auto separator = std::make_shared<UIView>(
        CGRectMake(send.origin.x, send.origin.y + 2, CorvaneCoinrailTheme::hairline(), send.size.height - 4));
    separator->setBackgroundColor(UIColor::colorWithRed(0.756, 0.755, 0.76, 1));
    addSubview(separator);
}

void CorvaneCoinrailPhoneCodeView::startCounter() {
    ZUN_ASSERT_MAIN_THREAD();
    sendAuthLabel_->setHidden(true);
    counterLabel_->setHidden(false);
    counterLabel_->setText(std::string("60"));
    stopTimer();
    std::weak_ptr<CorvaneCoinrailPhoneCodeView> weak = self<CorvaneCoinrailPhoneCodeView>();
    counterTimer_ = NSTimer::scheduledTimerWithTimeInterval(
        1.0, true, bindWeak(weak, &CorvaneCoinrailPhoneCodeView::handleCounter));
}

void CorvaneCoinrailPhoneCodeView::handleCounter() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto n = phoneCodeNumber(counterLabel_->text());
    if (!n) {
        stopTimer();
        return;
    }
    if (*n > 1) {
        counterLabel_->setText(std::to_string(*n - 1));
        return;
    }
    stopTimer();
    counterLabel_->setHidden(true);
    sendAuthLabel_->setHidden(false);
    sendAuthLabel_->setText(std::string("重新获取"));
    counterLabel_->setText(std::to_string(*n - 1));
}

void CorvaneCoinrailPhoneCodeView::disableCounter() {
    ZUN_ASSERT_MAIN_THREAD();
    sendAuthLabel_->setHidden(false);
    counterLabel_->setHidden(true);
    stopTimer();
}

void CorvaneCoinrailPhoneCodeView::stopTimer() {
    if (counterTimer_) counterTimer_->invalidate();
    counterTimer_.reset();
}
