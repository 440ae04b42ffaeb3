// What the standard views draw (their drawRect): text through the platform's
// text layout and PlatformTextDrawing, bars and their items, fields' borders.
// Kept apart from the views' behaviour; docs/platform-text.md ("Drawing").

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

// Text laid out already, drawn at rect's origin, vertically centred in rect
// when asked, into the current context.
void viewDrawingLaidOutText(const PlatformTextLayout& layout, const NSAttributedString& text, CGRect rect,
                            bool centreVertically) {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    CGFloat y = rect.origin.y;
    if (centreVertically)
        y += std::floor((rect.size.height - std::min(layout.usedSize().height, rect.size.height)) / 2);
    PlatformTextDrawing::drawLayout(context, layout, text, CGPointMake(rect.origin.x, y));
}

// Text laid out in rect's width (unlimited lines unless given), vertically
// centred in rect when asked, drawn into the current context.
void viewDrawingText(const NSAttributedString& text, CGRect rect, NSInteger lines, std::optional<NSLineBreakMode> mode,
                     bool centreVertically) {
    if (!PlatformGraphicsStack::current() || text.length() == 0 || rect.size.width <= 0) return;
    PlatformTextContainer container;
    container.size.width = rect.size.width;
    container.maximumNumberOfLines = lines;
    container.lineBreakMode = mode;
    viewDrawingLaidOutText(PlatformTextLayout(text, container), text, rect, centreVertically);
}

std::shared_ptr<NSAttributedString> viewDrawingString(const std::string& text, std::shared_ptr<UIFont> font,
                                                      std::shared_ptr<UIColor> color,
                                                      NSTextAlignment alignment = NSTextAlignmentNatural) {
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setAlignment(alignment);
    style->setLineBreakMode(NSLineBreakByTruncatingTail);
    return std::make_shared<NSAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, std::move(font)},
                                    {NSForegroundColorAttributeName, std::move(color)},
                                    {NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(style)}});
}

// Attributes filled in where the given ones name no font or colour.
NSAttributeDictionary viewDrawingAttributes(NSAttributeDictionary attributes, std::shared_ptr<UIFont> font,
                                            std::shared_ptr<UIColor> color) {
    if (NSAttributeValueForName(attributes, NSFontAttributeName).isNull())
        attributes[NSFontAttributeName] = std::move(font);
    if (NSAttributeValueForName(attributes, NSForegroundColorAttributeName).isNull())
        attributes[NSForegroundColorAttributeName] = std::move(color);
    return attributes;
}

void viewDrawingFill(CGColor color, CGRect rect) {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    CGContextSaveGState(context);
    CGContextSetFillColorWithColor(context, color);
    CGContextFillRect(context, rect);
    CGContextRestoreGState(context);
}

// An image at its size, centred on a point (tinted images are drawn as they are).
CGFloat viewDrawingImage(const std::shared_ptr<UIImage>& image, CGPoint centre, CGFloat maximumHeight) {
    if (!image) return 0;
    CGSize size = image->size();
    if (size.height > maximumHeight && size.height > 0) {
        size = CGSizeMake(size.width * maximumHeight / size.height, maximumHeight);
    }
    image->drawInRect(CGRectMake(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height));
    return size.width;
}

}  // namespace

// MARK: Labels

void UILabel::drawRect(CGRect) {
    drawTextInRect(bounds());
}

void UILabel::drawTextInRect(CGRect rect) {
    auto text = attributedText();
    if (!text || text->length() == 0 || rect.size.width <= 0 || !PlatformGraphicsStack::current()) return;
    // The highlighted colour changes what is drawn, not where.
    const PlatformTextLayout& layout = layoutFor(*text, rect.size.width, numberOfLines_);
    if (highlighted_ && highlightedTextColor_) {
        auto highlighted = std::make_shared<NSMutableAttributedString>(*text);
        highlighted->addAttribute(NSForegroundColorAttributeName, highlightedTextColor_,
                                  NSRange{0, highlighted->length()});
        text = highlighted;
    }
    viewDrawingLaidOutText(layout, *text, rect, true);
}

// MARK: Text input

void UITextField::drawRect(CGRect) {
    const CGRect b = bounds();
    if (borderStyle() == UITextBorderStyle::Line || borderStyle() == UITextBorderStyle::Bezel ||
        borderStyle() == UITextBorderStyle::RoundedRect) {
        auto context = PlatformGraphicsStack::current();
        if (context) {
            CGContextSaveGState(context);
            CGContextSetStrokeColorWithColor(
                context, borderStyle() == UITextBorderStyle::Line ? CGColorBlack : CGColorMake(0.8, 0.8, 0.8, 1));
            CGContextSetLineWidth(context, borderStyle() == UITextBorderStyle::RoundedRect ? 0.5 : 1);
            CGContextStrokeRect(context, CGRectInset(b, 0.5, 0.5));
            CGContextRestoreGState(context);
        }
    }
    if (!text().empty()) {
        std::string shown = text();
        if (isSecureTextEntry()) {
            shown.clear();
            for (size_t i = 0, n = utf16Length(text()); i < n; ++i) shown += "\u2022";
        }
        viewDrawingText(*viewDrawingString(shown, font(), textColor(), textAlignment()), textRectForBounds(b), 1,
                        NSLineBreakByClipping, true);
    } else if (attributedPlaceholder()) {
        auto filled = std::make_shared<NSAttributedString>(
            attributedPlaceholder()->string(),
            viewDrawingAttributes(attributedPlaceholder()->length() > 0 ? attributedPlaceholder()->attributesAtIndex(0)
                                                                        : NSAttributeDictionary{},
                                  font(), UIColor::colorWithWhite(0.7, 1)));
        viewDrawingText(*filled, placeholderRectForBounds(b), 1, NSLineBreakByTruncatingTail, true);
    } else if (placeholder()) {
        viewDrawingText(*viewDrawingString(*placeholder(), font(), UIColor::colorWithWhite(0.7, 1), textAlignment()),
                        placeholderRectForBounds(b), 1, NSLineBreakByTruncatingTail, true);
    }
}

void UITextView::drawRect(CGRect) {
    auto text = attributedText();
    if (!text || text->length() == 0) return;
    const UIEdgeInsets inset = textContainerInset();
    const CGRect frameInContent =
        CGRectMake(0, 0, bounds().size.width, std::max(bounds().size.height, contentSize().height));
    const CGRect area = CGRectMake(inset.left + lineFragmentPadding(), inset.top,
                                   frameInContent.size.width - inset.left - inset.right - 2 * lineFragmentPadding(),
                                   frameInContent.size.height - inset.top - inset.bottom);
    viewDrawingText(*text, area, 0, std::nullopt, false);
}

// MARK: Bars

void UIVisualEffectView::drawRect(CGRect) {
    const UIBlurEffectStyle style = effect_ ? effect_->style() : UIBlurEffectStyle::Light;
    const CGColor tint = style == UIBlurEffectStyle::ExtraLight ? CGColorMake(1, 1, 1, 0.97)
                         : style == UIBlurEffectStyle::Dark     ? CGColorMake(0.11, 0.11, 0.11, 0.9)
                                                                : CGColorMake(1, 1, 1, 0.9);
    viewDrawingFill(tint, bounds());
}

void UINavigationBar::drawRect(CGRect) {
    const CGRect b = bounds();
    if (auto background = backgroundImageForBarMetrics(UIBarMetricsDefault)) {
        background->drawInRect(b);
    } else if (barTintColor()) {
        viewDrawingFill(barTintColor()->CGColor(), b);
    }
    auto item = topItem();
    if (!item) return;
    auto tint = tintColor();
    auto itemFont = UIFont::systemFontOfSize(17);
    constexpr CGFloat kMargin = 8, kItemGap = 8;
    const CGFloat middle = b.size.height / 2;

    // Bar button items: left from the left edge, right from the right edge.
    auto drawItem = [&](const std::shared_ptr<UIBarButtonItem>& barItem, CGFloat x, bool fromRight) -> CGFloat {
        if (!barItem) return 0;
        if (barItem->title()) {
            auto text =
                viewDrawingString(*barItem->title(), itemFont, barItem->isEnabled() ? tint : UIColor::lightGrayColor());
            const CGFloat width =
                std::ceil(text->boundingRectWithSize(CGSizeZero, NSStringDrawingUsesLineFragmentOrigin).size.width);
            viewDrawingText(*text, CGRectMake(fromRight ? x - width : x, 0, width, b.size.height), 1, std::nullopt,
                            true);
            return width;
        }
        if (barItem->image()) {
            const CGFloat width = std::min<CGFloat>(barItem->image()->size().width, b.size.height);
            viewDrawingImage(barItem->image(), CGPointMake(fromRight ? x - width / 2 : x + width / 2, middle),
                             b.size.height);
            return width;
        }
        return barItem->width();
    };
    CGFloat left = kMargin;
    if (!item->leftBarButtonItems().empty()) {
        for (const auto& barItem : item->leftBarButtonItems()) left += drawItem(barItem, left, false) + kItemGap;
    } else if (auto below = backItem()) {
        std::string title = "\u2039";
        if (below->backBarButtonItem() && below->backBarButtonItem()->title())
            title += *below->backBarButtonItem()->title();
        else if (below->title())
            title += *below->title();
        auto text = viewDrawingString(title, itemFont, tint);
        const CGFloat width =
            std::ceil(text->boundingRectWithSize(CGSizeZero, NSStringDrawingUsesLineFragmentOrigin).size.width);
        viewDrawingText(*text, CGRectMake(left, 0, width, b.size.height), 1, std::nullopt, true);
        left += width + kItemGap;
    }
    CGFloat right = b.size.width - kMargin;
    for (const auto& barItem : item->rightBarButtonItems()) right -= drawItem(barItem, right, true) + kItemGap;

    if (item->titleView() || !item->title()) return;
    auto attributes =
        viewDrawingAttributes(titleTextAttributes(), UIFont::boldSystemFontOfSize(17), UIColor::blackColor());
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setAlignment(NSTextAlignmentCenter);
    style->setLineBreakMode(NSLineBreakByTruncatingTail);
    attributes[NSParagraphStyleAttributeName] = std::shared_ptr<NSParagraphStyle>(style);
    // Centred on the bar while the items leave room, else between them.
    const CGFloat room = std::max<CGFloat>(0, std::min(b.size.width / 2 - left, right - b.size.width / 2));
    CGRect titleRect = CGRectMake(b.size.width / 2 - room, 0, 2 * room, b.size.height);
    if (room < 40) titleRect = CGRectMake(left, 0, std::max<CGFloat>(0, right - left), b.size.height);
    viewDrawingText(NSAttributedString(*item->title(), attributes), titleRect, 1, NSLineBreakByTruncatingTail, true);
}

void PlatformTabBarButton::drawRect(CGRect) {
    auto barItem = item();
    if (!barItem) return;
    const CGRect b = bounds();
    auto color = isSelected() ? tintColor() : UIColor::colorWithWhite(0.57, 1);
    auto image = isSelected() && barItem->selectedImage() ? barItem->selectedImage() : barItem->image();
    if (image) viewDrawingImage(image, CGPointMake(b.size.width / 2, 18), 30);
    if (barItem->title()) {
        auto text = viewDrawingString(*barItem->title(), UIFont::systemFontOfSize(10), color, NSTextAlignmentCenter);
        viewDrawingText(*text, CGRectMake(0, image ? 35 : 0, b.size.width, image ? 12 : b.size.height), 1, std::nullopt,
                        !image);
    }
}
