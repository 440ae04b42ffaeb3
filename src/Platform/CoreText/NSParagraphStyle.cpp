#include "Platform/CoreText/NSParagraphStyle.h"

#include <cmath>

namespace {
CGFloat nonNegative(CGFloat v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}
}  // namespace

std::shared_ptr<NSParagraphStyle> NSParagraphStyle::defaultParagraphStyle() {
    static const std::shared_ptr<NSParagraphStyle> style = std::make_shared<NSParagraphStyle>();
    return style;
}

std::shared_ptr<NSParagraphStyle> NSParagraphStyle::copy() const {
    auto style = std::make_shared<NSParagraphStyle>();
    style->values_ = values_;
    return style;
}

std::shared_ptr<NSMutableParagraphStyle> NSParagraphStyle::mutableCopy() const {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->values_ = values_;
    return style;
}

void NSMutableParagraphStyle::setLineSpacing(CGFloat v) {
    values_.lineSpacing = nonNegative(v);
}
void NSMutableParagraphStyle::setParagraphSpacing(CGFloat v) {
    values_.paragraphSpacing = nonNegative(v);
}
void NSMutableParagraphStyle::setFirstLineHeadIndent(CGFloat v) {
    values_.firstLineHeadIndent = nonNegative(v);
}
void NSMutableParagraphStyle::setHeadIndent(CGFloat v) {
    values_.headIndent = nonNegative(v);
}
void NSMutableParagraphStyle::setTailIndent(CGFloat v) {
    values_.tailIndent = std::isfinite(v) ? v : 0;
}
void NSMutableParagraphStyle::setMinimumLineHeight(CGFloat v) {
    values_.minimumLineHeight = nonNegative(v);
}
void NSMutableParagraphStyle::setMaximumLineHeight(CGFloat v) {
    values_.maximumLineHeight = nonNegative(v);
}
void NSMutableParagraphStyle::setLineHeightMultiple(CGFloat v) {
    values_.lineHeightMultiple = nonNegative(v);
}
