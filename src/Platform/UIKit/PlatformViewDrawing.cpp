// What the standard views draw (their drawRect): text through the platform's
// text layout and PlatformTextDrawing, bars and their items, buttons'
// backgrounds, segmented controls, fields' borders.
// Kept apart from the views' behaviour; docs/platform-text.md ("Drawing").

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/CoreGraphics/CGPath.h"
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
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewIndex.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

// Text laid out in rect's width (unlimited lines unless given), vertically
// centred in rect when asked, drawn into the current context.
void viewDrawingText(const NSAttributedString& text, CGRect rect, NSInteger lines, std::optional<NSLineBreakMode> mode,
                     bool centreVertically) {
    auto context = PlatformGraphicsStack::current();
    if (!context || text.length() == 0 || rect.size.width <= 0) return;
    PlatformTextContainer container;
    container.size.width = rect.size.width;
    container.maximumNumberOfLines = lines;
    container.lineBreakMode = mode;
    PlatformTextLayout layout(text, container);
    CGFloat y = rect.origin.y;
    if (centreVertically)
        y += std::floor((rect.size.height - std::min(layout.usedSize().height, rect.size.height)) / 2);
    PlatformTextDrawing::drawLayout(context, layout, text, CGPointMake(rect.origin.x, y));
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

// An image at its size (no higher than maximumHeight), centred on a point;
// a template in the tint colour (PlatformDrawImageInRect).
CGFloat viewDrawingImage(const std::shared_ptr<UIImage>& image, CGPoint centre, CGFloat maximumHeight,
                         const std::shared_ptr<UIColor>& tint, bool automaticIsTemplate) {
    if (!image) return 0;
    CGSize size = image->size();
    if (size.height > maximumHeight && size.height > 0) {
        size = CGSizeMake(size.width * maximumHeight / size.height, maximumHeight);
    }
    PlatformDrawImageInRect(*image,
                            CGRectMake(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height),
                            tint, automaticIsTemplate);
    return size.width;
}

// The back button's chevron, pointing left, filling the slot's width and
// centred in its height.
void viewDrawingChevron(CGColor color, CGRect slot) {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    const CGFloat half = std::min<CGFloat>(slot.size.width * 0.75, slot.size.height / 2 - 2);
    const CGFloat middle = CGRectGetMidY(slot), tip = slot.origin.x + 2, tail = CGRectGetMaxX(slot) - 1.5;
    CGContextSaveGState(context);
    CGContextSetStrokeColorWithColor(context, color);
    CGContextSetLineWidth(context, 2.5);
    CGContextSetLineCap(context, kCGLineCapRound);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, tail, middle - half);
    CGContextAddLineToPoint(context, tip, middle);
    CGContextAddLineToPoint(context, tail, middle + half);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

}  // namespace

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

void PlatformSearchField::drawRect(CGRect rect) {
    if (auto context = PlatformGraphicsStack::current()) {
        const CGRect b = bounds();
        CGContextSaveGState(context);
        CGPath field;
        field.addRoundedRect(b, 5, 5);
        CGContextSetFillColorWithColor(context, CGColorWhite);
        CGContextAddPath(context, field);
        CGContextFillPath(context);
        // The glass: a ring and its handle towards the lower right.
        const CGRect glass = glassRectForBounds(b);
        const CGFloat ring = glass.size.width * 0.7;
        CGContextSetStrokeColorWithColor(context, CGColorMake(0.56, 0.56, 0.58, 1));
        CGContextSetLineWidth(context, 1.5);
        CGContextSetLineCap(context, kCGLineCapRound);
        CGContextAddEllipseInRect(context, CGRectMake(glass.origin.x + 0.75, glass.origin.y + 0.75, ring, ring));
        CGContextStrokePath(context);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, glass.origin.x + 0.75 + ring * 0.85, glass.origin.y + 0.75 + ring * 0.85);
        CGContextAddLineToPoint(context, CGRectGetMaxX(glass) - 0.75, CGRectGetMaxY(glass) - 0.75);
        CGContextStrokePath(context);
        CGContextRestoreGState(context);
    }
    UITextField::drawRect(rect);
}

void UISearchBar::drawRect(CGRect) {
    if (backgroundImage()) {
        backgroundImage()->drawInRect(bounds());
    } else {
        viewDrawingFill(
            barTintColor() ? barTintColor()->CGColor() : CGColorMake(201 / 255.0, 201 / 255.0, 206 / 255.0, 1),
            bounds());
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

void PlatformNavigationBarContentView::drawRect(CGRect) {
    if (auto bar = std::dynamic_pointer_cast<UINavigationBar>(superview())) bar->drawContent();
}

void UINavigationBar::drawContent() const {
    const CGRect b = bounds();
    if (auto background = backgroundImageForBarMetrics(UIBarMetricsDefault)) {
        background->drawInRect(b);
    } else if (barTintColor()) {
        viewDrawingFill(barTintColor()->CGColor(), b);
    }
    auto top = topItem();
    if (!top) return;
    const TopItemPlacement placement = placeTopItem();
    auto tint = tintColor();
    auto itemFont = UIFont::systemFontOfSize(17);
    const CGFloat middle = b.size.height / 2;

    if (placement.back) {
        const CGRect slot = placement.backIndicator;
        if (backIndicatorImage_) {
            viewDrawingImage(backIndicatorImage_, CGPointMake(CGRectGetMidX(slot), middle), b.size.height, tint, true);
        } else {
            viewDrawingChevron(tint->CGColor(), slot);
        }
        const auto& backButton = backItem()->backBarButtonItem();
        auto attributes = viewDrawingAttributes(
            backButton ? backButton->titleTextAttributesForState(UIControlStateNormal) : NSAttributeDictionary{},
            itemFont, tint);
        viewDrawingText(NSAttributedString(placement.backTitle, attributes), placement.backTitleFrame, 1,
                        NSLineBreakByClipping, true);
    }
    for (const auto& placed : placement.items) {
        const auto& item = *placed.item;
        if (placed.view) continue;
        if (const auto& image = item.image()) {
            viewDrawingImage(image, CGPointMake(CGRectGetMidX(placed.frame), middle), b.size.height,
                             item.isEnabled() ? tint : UIColor::lightGrayColor(), true);
        } else if (item.title()) {
            // A disabled item without attributes of its own for that state
            // keeps its normal ones but for their colour.
            NSAttributeDictionary own = item.titleTextAttributesForState(UIControlStateDisabled);
            if (item.isEnabled() || own.empty()) {
                own = item.titleTextAttributesForState(UIControlStateNormal);
                if (!item.isEnabled()) own.erase(NSForegroundColorAttributeName);
            }
            auto attributes = viewDrawingAttributes(
                own, item.style() == UIBarButtonItemStyleDone ? UIFont::boldSystemFontOfSize(17) : itemFont,
                item.isEnabled() ? tint : UIColor::lightGrayColor());
            viewDrawingText(NSAttributedString(*item.title(), attributes), placed.frame, 1, NSLineBreakByClipping,
                            true);
        }
    }

    if (top->titleView() || !top->title()) return;
    auto attributes =
        viewDrawingAttributes(titleTextAttributes(), UIFont::boldSystemFontOfSize(17), UIColor::blackColor());
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setAlignment(NSTextAlignmentCenter);
    style->setLineBreakMode(NSLineBreakByTruncatingTail);
    attributes[NSParagraphStyleAttributeName] = std::shared_ptr<NSParagraphStyle>(style);
    viewDrawingText(NSAttributedString(*top->title(), attributes), placement.titleFrame, 1, NSLineBreakByTruncatingTail,
                    true);
}

void PlatformTabBarButton::drawRect(CGRect) {
    auto barItem = item();
    if (!barItem) return;
    const CGRect b = bounds();
    auto color = isSelected() ? tintColor() : UIColor::colorWithWhite(0.57, 1);
    auto image = isSelected() && barItem->selectedImage() ? barItem->selectedImage() : barItem->image();
    if (image) viewDrawingImage(image, CGPointMake(b.size.width / 2, 18), 30, color, true);
    if (barItem->title()) {
        // The selected state's attributes over the normal ones.
        NSAttributeDictionary attributes = barItem->titleTextAttributesForState(UIControlStateNormal);
        if (isSelected()) {
            for (const auto& [name, value] : barItem->titleTextAttributesForState(UIControlStateSelected))
                attributes[name] = value;
        }
        attributes = viewDrawingAttributes(std::move(attributes), UIFont::systemFontOfSize(10), color);
        auto style = std::make_shared<NSMutableParagraphStyle>();
        style->setAlignment(NSTextAlignmentCenter);
        style->setLineBreakMode(NSLineBreakByTruncatingTail);
        attributes[NSParagraphStyleAttributeName] = std::shared_ptr<NSParagraphStyle>(style);
        viewDrawingText(NSAttributedString(*barItem->title(), attributes),
                        CGRectMake(0, image ? 35 : 0, b.size.width, image ? 12 : b.size.height), 1, std::nullopt,
                        !image);
    }
}

void UITabBar::drawRect(CGRect) {
    if (backgroundImage_) {
        backgroundImage_->drawInRect(bounds());
    } else if (barTintColor_) {
        viewDrawingFill(barTintColor_->CGColor(), bounds());
    }
}

// MARK: Buttons

void UIButton::drawRect(CGRect) {
    if (auto background = currentBackgroundImage()) background->drawInRect(backgroundRectForBounds(bounds()));
}

// MARK: Section index

void UITableViewIndex::drawRect(CGRect) {
    const auto table = platformTable();
    if (!table || titles().empty()) return;
    const auto& background =
        isTracking() ? table->sectionIndexTrackingBackgroundColor() : table->sectionIndexBackgroundColor();
    if (background) viewDrawingFill(background->CGColor(), bounds());
    const auto color = table->sectionIndexColor() ? table->sectionIndexColor() : tintColor();
    const auto font = UIFont::boldSystemFontOfSize(11);
    for (size_t i = 0; i < titles().size(); ++i) {
        const auto text = viewDrawingString(titles()[i], font, color, NSTextAlignmentCenter);
        viewDrawingText(*text, platformEntryRect(i), 1, NSLineBreakByClipping, true);
    }
}

// MARK: Switches

void UISwitch::drawRect(CGRect) {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    const CGRect b = CGRectMake(0, 0, 51, 31);
    const CGFloat radius = b.size.height / 2;
    CGContextSaveGState(context);
    CGPath track;
    track.addRoundedRect(CGRectInset(b, 0.75, 0.75), radius - 0.75, radius - 0.75);
    CGContextAddPath(context, track);
    if (isOn()) {
        CGContextSetFillColorWithColor(
            context, onTintColor() ? onTintColor()->CGColor() : CGColorMake(76 / 255.0, 217 / 255.0, 100 / 255.0, 1));
        CGContextFillPath(context);
    } else {
        CGContextSetFillColorWithColor(context, CGColorWhite);
        CGContextFillPath(context);
        CGContextAddPath(context, track);
        CGContextSetStrokeColorWithColor(context, CGColorMake(0.9, 0.9, 0.9, 1));
        CGContextSetLineWidth(context, 1.5);
        CGContextStrokePath(context);
    }
    // The knob, 27 points across, 2 points in from the side of the state.
    constexpr CGFloat knob = 27;
    const CGRect knobRect = CGRectMake(isOn() ? b.size.width - 2 - knob : 2, (b.size.height - knob) / 2, knob, knob);
    CGContextSetFillColorWithColor(context, CGColorWhite);
    CGContextAddEllipseInRect(context, knobRect);
    CGContextFillPath(context);
    CGContextSetStrokeColorWithColor(context, CGColorMake(0.8, 0.8, 0.8, 1));
    CGContextSetLineWidth(context, 0.5);
    CGContextAddEllipseInRect(context, CGRectInset(knobRect, 0.25, 0.25));
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

// MARK: Segmented controls

void UISegmentedControl::drawRect(CGRect) {
    auto context = PlatformGraphicsStack::current();
    const auto frames = platformSegmentFrames();
    if (!context || frames.empty()) return;
    const CGRect b = bounds();
    const auto tint = tintColor();
    const auto stateOf = [&](size_t i) {
        if (!isEnabled() || !segments_[i].enabled) return UIControlStateDisabled;
        return static_cast<long>(i) == selected_ ? UIControlStateSelected : UIControlStateNormal;
    };
    const bool images = static_cast<bool>(backgroundImageForState(UIControlStateNormal));
    constexpr CGFloat kCornerRadius = 4;
    CGPath outline;
    outline.addRoundedRect(CGRectInset(b, 0.5, 0.5), kCornerRadius, kCornerRadius);
    // A segment's content: its image as a template, or its title in the
    // state's attributes over the normal ones, in the colour given. The
    // selected state takes no colour from the normal one: its title keeps the
    // selected look (cut out of the fill) unless its own attributes name one.
    const auto drawContent = [&](size_t i, UIControlState state, const std::shared_ptr<UIColor>& color) {
        const CGRect content = CGRectInset(frames[i], 5, 0);
        if (const auto& image = segments_[i].image) {
            viewDrawingImage(image, CGPointMake(CGRectGetMidX(content), CGRectGetMidY(content)), content.size.height,
                             color, true);
        } else if (const auto& title = segments_[i].title) {
            NSAttributeDictionary attributes = titleTextAttributesForState(UIControlStateNormal);
            if (state == UIControlStateSelected) attributes.erase(NSForegroundColorAttributeName);
            if (state != UIControlStateNormal) {
                for (const auto& [name, value] : titleTextAttributesForState(state)) attributes[name] = value;
            }
            attributes = viewDrawingAttributes(std::move(attributes), UIFont::systemFontOfSize(13), color);
            auto style = std::make_shared<NSMutableParagraphStyle>();
            style->setAlignment(NSTextAlignmentCenter);
            style->setLineBreakMode(NSLineBreakByTruncatingTail);
            attributes[NSParagraphStyleAttributeName] = std::shared_ptr<NSParagraphStyle>(style);
            viewDrawingText(NSAttributedString(*title, attributes), content, 1, NSLineBreakByTruncatingTail, true);
        }
    };
    const auto namesColour = [&](UIControlState state) {
        return !NSAttributeValueForName(titleTextAttributesForState(state), NSForegroundColorAttributeName).isNull();
    };

    for (size_t i = 0; i < frames.size(); ++i) {
        const UIControlState state = stateOf(i);
        if (images) {
            auto image = backgroundImageForState(state);
            if (!image) image = backgroundImageForState(UIControlStateNormal);
            image->drawInRect(frames[i]);
        } else if (state == UIControlStateSelected) {
            // The fill, with the content cut out of it (what lies behind the
            // control shows through), unless the selected state's attributes
            // name a colour.
            const bool cutOut = !namesColour(UIControlStateSelected);
            CGContextSaveGState(context);
            CGContextBeginPath(context);
            CGContextAddPath(context, outline);
            CGContextClip(context);
            CGContextClipToRect(context, frames[i]);
            CGContextBeginTransparencyLayer(context);
            viewDrawingFill(tint->CGColor(), frames[i]);
            if (cutOut) {
                CGContextSetBlendMode(context, kCGBlendModeDestinationOut);
                CGContextBeginTransparencyLayer(context);
                drawContent(i, state, UIColor::blackColor());
                CGContextEndTransparencyLayer(context);
            } else {
                drawContent(i, state, tint);
            }
            CGContextEndTransparencyLayer(context);
            CGContextRestoreGState(context);
        }
    }
    for (size_t i = 1; i < frames.size(); ++i) {
        const CGFloat x = frames[i].origin.x;
        if (images) {
            if (auto divider = dividerImageForLeftSegmentState(stateOf(i - 1), stateOf(i))) {
                const CGFloat width = divider->size().width;
                divider->drawInRect(CGRectMake(x - width / 2, b.origin.y, width, b.size.height));
                continue;
            }
        }
        viewDrawingFill(tint->CGColor(), CGRectMake(x - 0.5, b.origin.y, 1, b.size.height));
    }
    if (!images) {
        CGContextSaveGState(context);
        CGContextSetStrokeColorWithColor(context, tint->CGColor());
        CGContextSetLineWidth(context, 1);
        CGContextBeginPath(context);
        CGContextAddPath(context, outline);
        CGContextStrokePath(context);
        CGContextRestoreGState(context);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const UIControlState state = stateOf(i);
        if (state == UIControlStateSelected && !images) continue;  // drawn with its fill
        auto color = state == UIControlStateDisabled ? tint->colorWithAlphaComponent(0.5) : tint;
        drawContent(i, state, color);
    }
}
