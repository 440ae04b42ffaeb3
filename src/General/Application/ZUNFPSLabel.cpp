#include "General/Application/ZUNFPSLabel.h"

#include <cmath>
#include <cstdio>

#include "Platform/CoreText/CTStringAttributes.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"

namespace {
constexpr CGSize kFPSLabelSize{55, 20};
}

ZUNFPSLabel::ZUNFPSLabel(PassKey<ZUNFPSLabel>, CGRect frame)
    : UILabel(frame.size.width == 0 && frame.size.height == 0
                  ? CGRectMake(frame.origin.x, frame.origin.y, kFPSLabelSize.width, kFPSLabelSize.height)
                  : frame) {
    layer()->setCornerRadius(5);
    setClipsToBounds(true);
    setTextAlignment(NSTextAlignmentCenter);
    setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
    font = UIFont::fontWithName("Menlo", 14);
    if (font) {
        subFont = UIFont::fontWithName("Menlo", 4);
    } else {
        font = UIFont::fontWithName("Courier", 14);
        subFont = UIFont::fontWithName("Courier", 4);
    }
}

std::shared_ptr<ZUNFPSLabel> ZUNFPSLabel::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto label = std::make_shared<ZUNFPSLabel>(PassKey<ZUNFPSLabel>(), frame);
    std::weak_ptr<ZUNFPSLabel> weak = label;
    label->link = CADisplayLink::displayLinkWithTarget(nullptr, bindWeak(weak, &ZUNFPSLabel::tick));
    label->link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    return label;
}

ZUNFPSLabel::~ZUNFPSLabel() {
    if (link) link->invalidate();
}

CGSize ZUNFPSLabel::sizeThatFits(CGSize) const {
    return kFPSLabelSize;
}

void ZUNFPSLabel::tick(CADisplayLink& displayLink) {
    if (lastTime == 0) {
        lastTime = displayLink.timestamp();
        return;
    }
    ++count;
    const double delta = displayLink.timestamp() - lastTime;
    if (delta < 1) return;
    lastTime = displayLink.timestamp();
    const double rate = count / delta;
    count = 0;

    const double progress = rate / 60.0;
    auto color = UIColor::colorWithHue(0.27 * (progress - 0.2), 1, 0.9, 1);
    fps_ = std::lround(rate);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld FPS", fps_);
    auto text = std::make_shared<NSMutableAttributedString>(NSAttributedString(buffer));
    const NSUInteger length = text->length();
    setText(*text, color, NSRange{0, length - 3});
    setText(*text, UIColor::whiteColor(), NSRange{length - 3, 3});
    setText(*text, NSFontAttributeName, NSAttributeValue(font), NSRange{0, length});
    setText(*text, NSFontAttributeName, NSAttributeValue(subFont), NSRange{length - 4, 1});
    setAttributedText(text);
}

void ZUNFPSLabel::setText(NSMutableAttributedString& text, const std::shared_ptr<UIColor>& color, NSRange range) {
    setText(text, kCTForegroundColorAttributeName, NSAttributeValue(color), range);
    setText(text, NSForegroundColorAttributeName, NSAttributeValue(color), range);
}

void ZUNFPSLabel::setText(NSMutableAttributedString& text, const std::string& attribute, const NSAttributeValue& value,
                          NSRange range) {
    if (attribute.empty()) return;
    if (value.isNull())
        text.removeAttribute(attribute, range);
    else
        text.addAttribute(attribute, value, range);
}
