#pragma once
// Paragraph attributes of attributed text. NSParagraphStyle is read-only;
// NSMutableParagraphStyle adds the setters. Put a copy into attributes, not a
// style that is still being changed.

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

enum class NSTextAlignment : long { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };
inline constexpr NSTextAlignment NSTextAlignmentLeft = NSTextAlignment::Left;
inline constexpr NSTextAlignment NSTextAlignmentCenter = NSTextAlignment::Center;
inline constexpr NSTextAlignment NSTextAlignmentRight = NSTextAlignment::Right;
inline constexpr NSTextAlignment NSTextAlignmentJustified = NSTextAlignment::Justified;
inline constexpr NSTextAlignment NSTextAlignmentNatural = NSTextAlignment::Natural;

enum class NSLineBreakMode : long {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};
inline constexpr NSLineBreakMode NSLineBreakByWordWrapping = NSLineBreakMode::ByWordWrapping;
inline constexpr NSLineBreakMode NSLineBreakByCharWrapping = NSLineBreakMode::ByCharWrapping;
inline constexpr NSLineBreakMode NSLineBreakByClipping = NSLineBreakMode::ByClipping;
inline constexpr NSLineBreakMode NSLineBreakByTruncatingHead = NSLineBreakMode::ByTruncatingHead;
inline constexpr NSLineBreakMode NSLineBreakByTruncatingTail = NSLineBreakMode::ByTruncatingTail;
inline constexpr NSLineBreakMode NSLineBreakByTruncatingMiddle = NSLineBreakMode::ByTruncatingMiddle;

class NSMutableParagraphStyle;

class NSParagraphStyle : public NSObject {
public:
    NSParagraphStyle() = default;

    // The shared style of text that names none: natural alignment, word
    // wrapping, no spacing or indents.
    static std::shared_ptr<NSParagraphStyle> defaultParagraphStyle();

    std::shared_ptr<NSParagraphStyle> copy() const;
    std::shared_ptr<NSMutableParagraphStyle> mutableCopy() const;

    CGFloat lineSpacing() const { return values_.lineSpacing; }
    CGFloat paragraphSpacing() const { return values_.paragraphSpacing; }
    NSTextAlignment alignment() const { return values_.alignment; }
    NSLineBreakMode lineBreakMode() const { return values_.lineBreakMode; }
    CGFloat firstLineHeadIndent() const { return values_.firstLineHeadIndent; }
    CGFloat headIndent() const { return values_.headIndent; }
    // Positive: the right edge measured from the container's left edge;
    // zero or negative: measured from its right edge.
    CGFloat tailIndent() const { return values_.tailIndent; }
    CGFloat minimumLineHeight() const { return values_.minimumLineHeight; }
    CGFloat maximumLineHeight() const { return values_.maximumLineHeight; }    // 0: no limit
    CGFloat lineHeightMultiple() const { return values_.lineHeightMultiple; }  // 0: natural

    bool isEqual(const NSParagraphStyle& other) const { return values_ == other.values_; }
    friend bool operator==(const NSParagraphStyle& a, const NSParagraphStyle& b) { return a.isEqual(b); }

protected:
    struct Values {
        CGFloat lineSpacing = 0;
        CGFloat paragraphSpacing = 0;
        NSTextAlignment alignment = NSTextAlignment::Natural;
        NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
        CGFloat firstLineHeadIndent = 0;
        CGFloat headIndent = 0;
        CGFloat tailIndent = 0;
        CGFloat minimumLineHeight = 0;
        CGFloat maximumLineHeight = 0;
        CGFloat lineHeightMultiple = 0;
        friend bool operator==(const Values&, const Values&) = default;
    };
    static const Values& valuesOf(const NSParagraphStyle& style) { return style.values_; }
    Values values_;
};

class NSMutableParagraphStyle : public NSParagraphStyle {
public:
    NSMutableParagraphStyle() = default;

    // Negative spacings, indents and heights count as 0, as on the device.
    void setLineSpacing(CGFloat v);
    void setParagraphSpacing(CGFloat v);
    void setAlignment(NSTextAlignment v) { values_.alignment = v; }
    void setLineBreakMode(NSLineBreakMode v) { values_.lineBreakMode = v; }
    void setFirstLineHeadIndent(CGFloat v);
    void setHeadIndent(CGFloat v);
    void setTailIndent(CGFloat v);
    void setMinimumLineHeight(CGFloat v);
    void setMaximumLineHeight(CGFloat v);
    void setLineHeightMultiple(CGFloat v);

    void setParagraphStyle(const NSParagraphStyle& other) { values_ = valuesOf(other); }
};
