#include "Platform/UIKit/PlatformKeyboardView.h"

#include <cmath>
#include <string_view>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/CoreText/UIStringDrawing.h"
#include "Platform/UIKit/UIBezierPath.h"

namespace {
std::shared_ptr<UIColor> keyboardGrey(int red, int green, int blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}
// The light keyboard's colours.
std::shared_ptr<UIColor> panelColor() {
    return keyboardGrey(209, 213, 219);
}
std::shared_ptr<UIColor> specialKeyColor() {
    return keyboardGrey(172, 179, 188);
}
std::shared_ptr<UIColor> keyEdgeColor() {
    return keyboardGrey(137, 139, 143);
}
std::shared_ptr<UIColor> returnBlue() {
    return UIColor::colorWithRed(0, 0.48, 1, 1);
}

constexpr CGFloat kKeyCornerRadius = 5;

// A key's face with its darker edge a point below it.
void drawKey(CGRect key, const std::shared_ptr<UIColor>& face) {
    keyEdgeColor()->setFill();
    UIBezierPath::bezierPathWithRoundedRect(CGRectOffset(key, 0, 1), kKeyCornerRadius)->fill();
    face->setFill();
    UIBezierPath::bezierPathWithRoundedRect(key, kKeyCornerRadius)->fill();
}

// The text centred on a point.
void drawCentred(std::string_view text, CGPoint centre, CGFloat size, const std::shared_ptr<UIColor>& color) {
    const NSAttributeDictionary attributes{{NSFontAttributeName, UIFont::systemFontOfSize(size)},
                                           {NSForegroundColorAttributeName, color}};
    const CGSize extent = sizeWithAttributes(text, attributes);
    drawAtPoint(text, CGPointMake(centre.x - extent.width / 2, centre.y - extent.height / 2), attributes);
}

CGPoint centreOf(CGRect rect) {
    return CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect));
}

// The outlined arrow of the shift key.
void drawShift(CGRect key) {
    const CGPoint c = centreOf(key);
    const CGFloat s = std::min(key.size.width, key.size.height) * 0.2;
    auto arrow = UIBezierPath::bezierPath();
    arrow->moveToPoint(CGPointMake(c.x, c.y - s * 1.3));
    arrow->addLineToPoint(CGPointMake(c.x + s * 1.2, c.y));
    arrow->addLineToPoint(CGPointMake(c.x + s * 0.55, c.y));
    arrow->addLineToPoint(CGPointMake(c.x + s * 0.55, c.y + s * 1.1));
    arrow->addLineToPoint(CGPointMake(c.x - s * 0.55, c.y + s * 1.1));
    arrow->addLineToPoint(CGPointMake(c.x - s * 0.55, c.y));
    arrow->addLineToPoint(CGPointMake(c.x - s * 1.2, c.y));
    arrow->closePath();
    arrow->lineWidth = 1.5;
    UIColor::blackColor()->setStroke();
    arrow->stroke();
}

// The delete key's left-pointing tag with a cross in it.
void drawDelete(CGRect key) {
    const CGPoint c = centreOf(key);
    const CGFloat h = std::min(key.size.width, key.size.height) * 0.2;
    const CGFloat w = h * 1.5;
    auto tag = UIBezierPath::bezierPath();
    tag->moveToPoint(CGPointMake(c.x - w, c.y));
    tag->addLineToPoint(CGPointMake(c.x - w + h, c.y - h));
    tag->addLineToPoint(CGPointMake(c.x + w, c.y - h));
    tag->addLineToPoint(CGPointMake(c.x + w, c.y + h));
    tag->addLineToPoint(CGPointMake(c.x - w + h, c.y + h));
    tag->closePath();
    tag->lineWidth = 1.5;
    UIColor::blackColor()->setStroke();
    tag->stroke();
    const CGFloat x = c.x + h * 0.3;
    const CGFloat d = h * 0.45;
    auto cross = UIBezierPath::bezierPath();
    cross->moveToPoint(CGPointMake(x - d, c.y - d));
    cross->addLineToPoint(CGPointMake(x + d, c.y + d));
    cross->moveToPoint(CGPointMake(x + d, c.y - d));
    cross->addLineToPoint(CGPointMake(x - d, c.y + d));
    cross->lineWidth = 1.5;
    cross->stroke();
}

// The globe of the key that changes keyboards.
void drawGlobe(CGRect key) {
    const CGPoint c = centreOf(key);
    const CGFloat r = std::min(key.size.width, key.size.height) * 0.25;
    UIColor::blackColor()->setStroke();
    auto outline = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(c.x - r, c.y - r, 2 * r, 2 * r));
    outline->lineWidth = 1.2;
    outline->stroke();
    auto meridian = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(c.x - r * 0.45, c.y - r, r * 0.9, 2 * r));
    meridian->lineWidth = 1.2;
    meridian->stroke();
    auto lines = UIBezierPath::bezierPath();
    lines->moveToPoint(CGPointMake(c.x - r, c.y));
    lines->addLineToPoint(CGPointMake(c.x + r, c.y));
    lines->moveToPoint(CGPointMake(c.x, c.y - r));
    lines->addLineToPoint(CGPointMake(c.x, c.y + r));
    lines->lineWidth = 1.2;
    lines->stroke();
}
}  // namespace

PlatformKeyboardView::PlatformKeyboardView(CGRect frame) : UIView(frame) {
    setBackgroundColor(panelColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
}

void PlatformKeyboardView::setTraits(const UITextInputTraits& traits) {
    traits_ = traits;
    setNeedsDisplay();
}

bool PlatformKeyboardView::isNumberPad(UIKeyboardType type) {
    return type == UIKeyboardType::NumberPad || type == UIKeyboardType::PhonePad || type == UIKeyboardType::DecimalPad;
}

std::string PlatformKeyboardView::returnKeyTitle(UIReturnKeyType type) {
    switch (type) {
        case UIReturnKeyType::Default:
            return "换行";
        case UIReturnKeyType::Go:
            return "前往";
        case UIReturnKeyType::Google:
        case UIReturnKeyType::Search:
        case UIReturnKeyType::Yahoo:
            return "搜索";
        case UIReturnKeyType::Join:
            return "加入";
        case UIReturnKeyType::Next:
            return "下一项";
        case UIReturnKeyType::Route:
            return "路线";
        case UIReturnKeyType::Send:
            return "发送";
        case UIReturnKeyType::Done:
            return "完成";
        case UIReturnKeyType::EmergencyCall:
            return "紧急呼叫";
    }
    return "换行";
}

void PlatformKeyboardView::drawRect(CGRect) {
    const CGRect bounds = this->bounds();
    if (bounds.size.width <= 0 || bounds.size.height <= 0) return;
    if (isNumberPad(traits_.keyboardType))
        drawNumberPad(bounds);
    else
        drawLetters(bounds);
}

void PlatformKeyboardView::drawLetters(CGRect bounds) const {
    // Four rows; a key is 42 points of a 54-point row on the 216-point
    // keyboard, 6 points narrower than its column of a tenth of the width.
    const CGFloat row = bounds.size.height / 4;
    const CGFloat keyHeight = std::round(row * 42 / 54);
    const CGFloat top = (row - keyHeight) / 2;
    const CGFloat column = bounds.size.width / 10;
    const CGFloat gap = 6;
    const CGFloat letterSize = std::round(keyHeight * 0.54);
    const CGFloat labelSize = std::round(keyHeight * 0.38);
    auto keyAt = [&](int line, CGFloat x, CGFloat width) { return CGRectMake(x, top + line * row, width, keyHeight); };
    const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const CGFloat starts[] = {0, column / 2, column * 1.5};
    for (int line = 0; line < 3; ++line) {
        const std::string_view letters = rows[line];
        for (size_t i = 0; i < letters.size(); ++i) {
            const CGRect key = keyAt(line, starts[line] + i * column + gap / 2, column - gap);
            drawKey(key, UIColor::whiteColor());
            drawCentred(letters.substr(i, 1), CGPointMake(CGRectGetMidX(key), CGRectGetMidY(key) - 1), letterSize,
                        UIColor::blackColor());
        }
    }
    const CGFloat sideWidth = std::round(column * 1.12);
    const CGRect shift = keyAt(2, gap / 2, sideWidth);
    drawKey(shift, specialKeyColor());
    drawShift(shift);
    const CGRect backspace = keyAt(2, bounds.size.width - gap / 2 - sideWidth, sideWidth);
    drawKey(backspace, specialKeyColor());
    drawDelete(backspace);

    const CGRect numbers = keyAt(3, gap / 2, sideWidth);
    drawKey(numbers, specialKeyColor());
    drawCentred("123", centreOf(numbers), labelSize, UIColor::blackColor());
    const CGRect globe = keyAt(3, CGRectGetMaxX(numbers) + gap, sideWidth);
    drawKey(globe, specialKeyColor());
    drawGlobe(globe);
    const CGFloat returnWidth = std::round(column * 2.45);
    const CGRect enter = keyAt(3, bounds.size.width - gap / 2 - returnWidth, returnWidth);
    const bool blue = traits_.returnKeyType != UIReturnKeyType::Default;
    drawKey(enter, blue ? returnBlue() : specialKeyColor());
    drawCentred(returnKeyTitle(traits_.returnKeyType), centreOf(enter), labelSize,
                blue ? UIColor::whiteColor() : UIColor::blackColor());
    const CGFloat spaceX = CGRectGetMaxX(globe) + gap;
    const CGRect space = keyAt(3, spaceX, CGRectGetMinX(enter) - gap - spaceX);
    drawKey(space, UIColor::whiteColor());
    drawCentred("空格", centreOf(space), labelSize, UIColor::blackColor());
}

void PlatformKeyboardView::drawNumberPad(CGRect bounds) const {
    // Three columns of four rows of keys with hairlines between them; the
    // last row's side keys on the panel without a face.
    const CGFloat hairline = 0.5;
    const CGFloat width = (bounds.size.width - 2 * hairline) / 3;
    const CGFloat height = (bounds.size.height - 4 * hairline) / 4;
    const char* const letters[] = {"", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
    const CGFloat digitSize = std::round(height * 0.47);
    const CGFloat letterSize = std::round(height * 0.19);
    auto keyAt = [&](int line, int col) {
        return CGRectMake(col * (width + hairline), hairline + line * (height + hairline), width, height);
    };
    for (int digit = 1; digit <= 10; ++digit) {
        const int index = digit == 10 ? 10 : digit - 1;
        const CGRect key = keyAt(index / 3, index % 3);
        UIColor::whiteColor()->setFill();
        UIBezierPath::bezierPathWithRect(key)->fill();
        const std::string label = std::to_string(digit % 10);
        // The digits of the first three rows stand above their letters (1
        // above none); 0 alone in the middle of its key.
        const bool lettered = digit >= 2 && digit <= 9;
        const CGPoint centre = centreOf(key);
        drawCentred(label, CGPointMake(centre.x, centre.y - (digit <= 9 ? letterSize * 0.55 : 0)), digitSize,
                    UIColor::blackColor());
        if (lettered)
            drawCentred(letters[digit - 1], CGPointMake(centre.x, centre.y + digitSize * 0.55), letterSize,
                        UIColor::blackColor());
    }
    const CGRect left = keyAt(3, 0);
    if (traits_.keyboardType == UIKeyboardType::DecimalPad)
        drawCentred(".", centreOf(left), digitSize, UIColor::blackColor());
    else if (traits_.keyboardType == UIKeyboardType::PhonePad)
        drawCentred("+*#", centreOf(left), std::round(digitSize * 0.7), UIColor::blackColor());
    drawDelete(keyAt(3, 2));
}
