#pragma once
// The rich-text attributes that belong to one character each: an inline
// attachment (a view or an image shown in place of U+FFFC), the run delegate
// that gives that character its metrics, and the backing text that stands for
// it when the text is copied or read as plain text.

#include <memory>
#include <string>
#include <string_view>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSTextAttachment.h"
#include "Platform/UIKit/UIView.h"

class UIImage;

// Run delegate: the metrics of one attachment character.
inline constexpr const char* TextRunDelegateAttributeName = "ZUNTextRunDelegate";
// Backing text (TextBackedString) of a stretch of characters.
inline constexpr const char* TextBackedStringAttributeName = "ZUNTextBackedString";
// The attachment itself lives under the platform's NSAttachmentAttributeName
// (a TextAttachment), so text layout sizes it like any attachment.

class TextRunDelegate : public NSObject {
public:
    TextRunDelegate(CGFloat ascent, CGFloat descent, CGFloat width) : ascent(ascent), descent(descent), width(width) {}
    CGFloat ascent = 0;
    CGFloat descent = 0;
    CGFloat width = 0;
};

class TextBackedString : public NSObject {
public:
    explicit TextBackedString(std::string string) : string(std::move(string)) {}
    std::string string;
};

// What an attachment shows: a view (placed in the text's view at the
// character) or an image, fitted by the content mode inside its box less the
// content insets.
class TextAttachment : public NSTextAttachment {
public:
    std::shared_ptr<UIView> contentView;
    std::shared_ptr<UIImage> contentImage;
    UIViewContentMode contentMode = UIViewContentModeScaleToFill;
    UIEdgeInsets contentInsets = UIEdgeInsetsZero;

    // bounds from the run delegate: the advance is its width; the box runs
    // from descent below the baseline to ascent above it.
    void setBoundsFromRunDelegate(const TextRunDelegate& delegate);
};

// Whether the attribute belongs to one stretch of characters only
// (attachment, run delegate, backing text) and must not spread to others.
bool TextAttributeIsOfOneRunOnly(std::string_view name);

// The plain text of a range: characters, with every stretch carrying backing
// text replaced by that text (what copying gives).
std::string TextPlainTextInRange(const NSAttributedString& text, NSRange range);
