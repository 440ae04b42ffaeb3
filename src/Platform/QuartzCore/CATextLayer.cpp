#include "Platform/QuartzCore/CATextLayer.h"

#include <cmath>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

std::shared_ptr<CATextLayer> CATextLayer::layer() {
    return std::make_shared<CATextLayer>();
}

void CATextLayer::setString(const std::string& string) {
    string_ = string;
    attributedString_.reset();
    setNeedsDisplay();
}

void CATextLayer::setAttributedString(std::shared_ptr<NSAttributedString> string) {
    string_ = string ? string->string() : std::string();
    attributedString_ = std::move(string);
    setNeedsDisplay();
}

namespace {

NSTextAlignment textLayerAlignment(const std::string& mode) {
    if (mode == kCAAlignmentLeft) return NSTextAlignmentLeft;
    if (mode == kCAAlignmentRight) return NSTextAlignmentRight;
    if (mode == kCAAlignmentCenter) return NSTextAlignmentCenter;
    if (mode == kCAAlignmentJustified) return NSTextAlignmentJustified;
    return NSTextAlignmentNatural;
}

// How a line too long for the width ends: clipped, or truncated.
NSLineBreakMode textLayerTruncation(const std::string& mode) {
    if (mode == kCATruncationStart) return NSLineBreakByTruncatingHead;
    if (mode == kCATruncationMiddle) return NSLineBreakByTruncatingMiddle;
    if (mode == kCATruncationEnd) return NSLineBreakByTruncatingTail;
    return NSLineBreakByClipping;
}

}  // namespace

void CATextLayer::drawInContext(const CGContextRef& context) const {
    const CGRect b = bounds();
    if (!context || string_.empty() || b.size.width <= 0 || b.size.height <= 0) return;
    // The layer's looks under what an attributed string says itself.
    std::shared_ptr<UIFont> font =
        fontName_.empty() ? UIFont::fontWithName("Helvetica", fontSize_) : UIFont::fontWithName(fontName_, fontSize_);
    if (!font) font = UIFont::systemFontOfSize(fontSize_);
    const CGColor c = foregroundColor_.value_or(CGColorClear);
    const auto color = UIColor::colorWithRed(c.red, c.green, c.blue, c.alpha);
    NSMutableAttributedString text(attributedString_ ? *attributedString_ : NSAttributedString(string_));
    const NSRange all{0, text.length()};
    std::shared_ptr<NSParagraphStyle> given;
    if (attributedString_) {
        for (NSUInteger at = 0; at < text.length();) {
            NSRange run{};
            const NSAttributeDictionary attributes = text.attributesAtIndex(at, &run);
            NSAttributeDictionary filled;
            if (NSAttributeValueForName(attributes, NSFontAttributeName).isNull()) filled[NSFontAttributeName] = font;
            if (NSAttributeValueForName(attributes, NSForegroundColorAttributeName).isNull())
                filled[NSForegroundColorAttributeName] = color;
            if (!filled.empty()) text.addAttributes(filled, run);
            at = run.location + std::max<NSUInteger>(run.length, 1);
        }
        given = NSAttributeValueForName(text.attributesAtIndex(0), NSParagraphStyleAttributeName)
                    .object<NSParagraphStyle>();
    } else {
        text.addAttributes({{NSFontAttributeName, font}, {NSForegroundColorAttributeName, color}}, all);
    }
    auto style = given ? given->mutableCopy() : std::make_shared<NSMutableParagraphStyle>();
    if (!given) style->setAlignment(textLayerAlignment(alignmentMode_));
    PlatformTextContainer container;
    container.size = b.size;
    if (wrapped_) {
        style->setLineBreakMode(NSLineBreakByWordWrapping);
        if (truncationMode_ != kCATruncationNone) container.lineBreakMode = textLayerTruncation(truncationMode_);
    } else {
        style->setLineBreakMode(textLayerTruncation(truncationMode_));
    }
    text.addAttribute(NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(style), all);
    PlatformTextLayout layout(text, container);

    // Drawn at the layer's own scale, then put into the bounds.
    const CGFloat scale = contentsScale() > 0 ? contentsScale() : 1;
    auto bitmap = CGContext::createImageContext(b.size, scale, false);
    if (!bitmap) return;
    PlatformTextDrawing::drawLayout(bitmap, layout, text, CGPointZero);
    auto image = bitmap->makeImage();
    if (!image) return;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, b.origin.x, b.origin.y + b.size.height);
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, b.size.width, b.size.height), image);
    CGContextRestoreGState(context);
}

void CATextLayer::setFontSize(CGFloat size) {
    setAnimatable("fontSize", fontSize_, size);
}

void CATextLayer::setForegroundColor(std::optional<CGColor> color) {
    setAnimatable("foregroundColor", foregroundColor_, color);
}

std::shared_ptr<CALayer> CATextLayer::makeLayerOfSameKind() const {
    return std::make_shared<CATextLayer>();
}

void CATextLayer::copyModelState(const CALayer& model) {
    CALayer::copyModelState(model);
    if (const auto* m = dynamic_cast<const CATextLayer*>(&model)) {
        string_ = m->string_;
        attributedString_ = m->attributedString_;
        fontName_ = m->fontName_;
        fontSize_ = m->fontSize_;
        foregroundColor_ = m->foregroundColor_;
        alignmentMode_ = m->alignmentMode_;
        wrapped_ = m->wrapped_;
        truncationMode_ = m->truncationMode_;
    }
}

PlatformAnimationValue CATextLayer::valueForKey(const std::string& key) const {
    if (key == "string") return string_;
    if (key == "fontSize") return fontSize_;
    if (key == "foregroundColor") {
        return foregroundColor_ ? PlatformAnimationValue(*foregroundColor_) : PlatformAnimationValue();
    }
    return CALayer::valueForKey(key);
}

bool CATextLayer::setValueForKey(const std::string& key, const PlatformAnimationValue& v) {
    if (key == "string" && v.holds<std::string>()) return setString(*v.get<std::string>()), true;
    if (key == "fontSize" && (v.holds<double>() || v.holds<bool>())) return setFontSize(v.doubleValue()), true;
    if (key == "foregroundColor") {
        if (v.isNull()) return setForegroundColor(std::nullopt), true;
        if (const CGColor* c = v.get<CGColor>()) return setForegroundColor(*c), true;
        return false;
    }
    return CALayer::setValueForKey(key, v);
}
