#include "Platform/UIKit/PlatformAlertBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
constexpr CGFloat kAlertWidth = 270;
constexpr CGFloat kAlertButtonHeight = 44;
constexpr CGFloat kSheetButtonHeight = 57;
constexpr CGFloat kSheetMargin = 10;
constexpr CGFloat kSheetCancelGap = 8;
constexpr CGFloat kTextInset = 16;
constexpr CGFloat kTextTopBottom = 20;
constexpr CGFloat kFieldHeight = 24;
constexpr CGFloat kFieldGapAbove = 12;
constexpr CGFloat kFieldGapBelow = 16;
constexpr CGFloat kCornerRadius = 13;
constexpr CGFloat kHairline = 0.5;

std::shared_ptr<UILabel> alertLabel(const std::string& text, std::shared_ptr<UIFont> font,
                                    std::shared_ptr<UIColor> color) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(color));
    label->setNumberOfLines(0);
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

CGFloat alertLabelHeight(const std::shared_ptr<UILabel>& label, CGFloat width) {
    if (!label) return 0;
    return std::ceil(label->sizeThatFits(CGSizeMake(width, std::numeric_limits<CGFloat>::max())).height);
}

std::shared_ptr<UIView> roundedBox(std::shared_ptr<UIColor> color) {
    auto box = std::make_shared<UIView>();
    box->setBackgroundColor(std::move(color));
    box->layer()->setCornerRadius(kCornerRadius);
    box->layer()->setMasksToBounds(true);
    return box;
}

struct AlertWindowState {
    std::shared_ptr<UIWindow> window;
    std::vector<std::shared_ptr<PlatformAlertBox>> boxes;
};

// Never destroyed: the window must not be torn down while the process's
// statics are.
AlertWindowState& alertWindowState() {
    static auto* s = new AlertWindowState;
    return *s;
}
}  // namespace

PlatformAlertBox::PlatformAlertBox(Kind kind, CGRect frame) : UIView(frame), kind_(kind) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    box_ = roundedBox(UIColor::colorWithWhite(0.97, 1));
    addSubview(box_);
    if (kind_ == Kind::sheet) {
        cancelBox_ = roundedBox(UIColor::colorWithWhite(1, 1));
        addSubview(cancelBox_);
    }
}

PlatformAlertBox::~PlatformAlertBox() {
    stopFollowingKeyboard();
}

void PlatformAlertBox::stopFollowingKeyboard() {
    if (keyboardObserver_) NSNotificationCenter::defaultCenter()->removeObserver(keyboardObserver_);
    keyboardObserver_.reset();
}

void PlatformAlertBox::didMoveToWindow() {
    UIView::didMoveToWindow();
    stopFollowingKeyboard();
    if (!window()) return;
    // The keyboard's frame decides where the box stands.
    std::weak_ptr<PlatformAlertBox> weak = self<PlatformAlertBox>();
    keyboardObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIKeyboardWillChangeFrameNotification, nullptr, nullptr, [weak](const NSNotification&) {
            if (auto box = weak.lock()) {
                box->setNeedsLayout();
                box->layoutIfNeeded();
            }
        });
    setNeedsLayout();
}

void PlatformAlertBox::clearContent() {
    for (const auto& holder : {box_, cancelBox_}) {
        if (!holder) continue;
        for (const auto& subview : std::vector<std::shared_ptr<UIView>>(holder->subviews()))
            subview->removeFromSuperview();
    }
    for (const auto& line : hairlines_) line->removeFromSuperlayer();
    hairlines_.clear();
    titleLabel_ = nullptr;
    messageLabel_ = nullptr;
    textFields_.clear();
    buttons_.clear();
}

void PlatformAlertBox::setContent(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                  const std::vector<PlatformAlertButton>& buttons,
                                  const std::vector<std::shared_ptr<UITextField>>& textFields) {
    clearContent();
    entries_ = buttons;
    const bool sheet = kind_ == Kind::sheet;
    const auto textColor = sheet ? UIColor::colorWithWhite(0.56, 1) : UIColor::blackColor();
    if (title && !title->empty()) {
        titleLabel_ = alertLabel(*title, UIFont::boldSystemFontOfSize(sheet ? 13 : 17), textColor);
        box_->addSubview(titleLabel_);
    }
    if (message && !message->empty()) {
        messageLabel_ = alertLabel(*message, UIFont::systemFontOfSize(13), textColor);
        box_->addSubview(messageLabel_);
    }
    if (!sheet) {
        for (const auto& field : textFields) {
            if (!field) continue;
            field->removeFromSuperview();
            field->setBackgroundColor(UIColor::whiteColor());
            field->setFont(UIFont::systemFontOfSize(13));
            field->layer()->setBorderWidth(kHairline);
            field->layer()->setBorderColor(UIColor::colorWithWhite(0.6, 1)->CGColor());
            box_->addSubview(field);
            textFields_.push_back(field);
        }
    }
    std::weak_ptr<PlatformAlertBox> weak = self<PlatformAlertBox>();
    const CGFloat fontSize = sheet ? 20 : 17;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& entry = entries_[i];
        auto button = std::make_shared<UIButton>(UIButtonTypeCustom);
        button->setTitle(entry.title, UIControlStateNormal);
        const bool cancel = entry.style == PlatformAlertButtonStyle::cancel;
        button->titleLabel()->setFont(cancel || entry.preferred ? UIFont::boldSystemFontOfSize(fontSize)
                                                                : UIFont::systemFontOfSize(fontSize));
        button->setTitleColor(entry.style == PlatformAlertButtonStyle::destructive
                                  ? UIColor::colorWithRed(1, 0.23, 0.19, 1)
                                  : UIColor::colorWithRed(0, 0.48, 1, 1),
                              UIControlStateNormal);
        button->setTitleColor(UIColor::colorWithWhite(0.6, 1), UIControlStateDisabled);
        button->setEnabled(entry.enabled);
        const long index = static_cast<long>(i);
        button->addTarget(
            nullptr,
            [weak, index](const std::shared_ptr<UIControl>&) {
                auto box = weak.lock();
                if (box && box->buttonHandler_) box->buttonHandler_(index);
            },
            UIControlEventTouchUpInside, "alertButton");
        (cancel && cancelBox_ ? cancelBox_ : box_)->addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void PlatformAlertBox::setButtonEnabled(long index, bool enabled) {
    if (index < 0 || index >= static_cast<long>(buttons_.size())) return;
    entries_[static_cast<size_t>(index)].enabled = enabled;
    buttons_[static_cast<size_t>(index)]->setEnabled(enabled);
}

CGRect PlatformAlertBox::boxFrame() const {
    return box_->frame();
}

void PlatformAlertBox::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect bounds = this->bounds();
    // The part of the view the keyboard leaves free.
    CGFloat freeHeight = bounds.size.height;
    if (PlatformKeyboard::isVisible()) {
        CGRect keyboard = PlatformKeyboard::frame();
        if (auto shownIn = window()) {
            keyboard.origin.x -= shownIn->frame().origin.x;
            keyboard.origin.y -= shownIn->frame().origin.y;
            keyboard = convertRectFrom(keyboard, shownIn);
        }
        freeHeight = std::clamp<CGFloat>(CGRectGetMinY(keyboard), 0, bounds.size.height);
    }
    const bool sheet = kind_ == Kind::sheet;
    const CGFloat boxWidth = sheet ? std::max<CGFloat>(0, bounds.size.width - 2 * kSheetMargin) : kAlertWidth;
    const CGFloat textWidth = std::max<CGFloat>(0, boxWidth - 2 * kTextInset);
    CGFloat y = 0;
    if (titleLabel_ || messageLabel_) {
        y = kTextTopBottom;
        if (titleLabel_) {
            const CGFloat height = alertLabelHeight(titleLabel_, textWidth);
            titleLabel_->setFrame(CGRectMake(kTextInset, y, textWidth, height));
            y += height + (messageLabel_ ? 2 : 0);
        }
        if (messageLabel_) {
            const CGFloat height = alertLabelHeight(messageLabel_, textWidth);
            messageLabel_->setFrame(CGRectMake(kTextInset, y, textWidth, height));
            y += height;
        }
        y += textFields_.empty() ? kTextTopBottom : kFieldGapAbove;
    }
    if (!textFields_.empty()) {
        if (y == 0) y = kTextTopBottom;
        for (const auto& field : textFields_) {
            field->setFrame(CGRectMake(kTextInset, y, textWidth, kFieldHeight));
            y += kFieldHeight;
        }
        y += kFieldGapBelow;
    }
    // The buttons in the order the device shows them: an alert's two side by
    // side with the cancel button on the left; otherwise stacked, the cancel
    // button last (an action sheet's in its own box).
    std::vector<size_t> order;
    long cancelIndex = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].style == PlatformAlertButtonStyle::cancel && cancelIndex < 0)
            cancelIndex = static_cast<long>(i);
        else
            order.push_back(i);
    }
    const bool sideBySide = !sheet && entries_.size() == 2;
    if (cancelIndex >= 0 && !sheet) {
        if (sideBySide)
            order.insert(order.begin(), static_cast<size_t>(cancelIndex));
        else
            order.push_back(static_cast<size_t>(cancelIndex));
    }
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    for (const auto& line : hairlines_) line->removeFromSuperlayer();
    hairlines_.clear();
    auto hairline = [this](const std::shared_ptr<UIView>& holder, CGRect frame) {
        auto line = CALayer::layer();
        line->setBackgroundColor(UIColor::colorWithWhite(0, 0.2)->CGColor());
        line->setFrame(frame);
        holder->layer()->addSublayer(line);
        hairlines_.push_back(line);
    };
    const CGFloat rowHeight = sheet ? kSheetButtonHeight : kAlertButtonHeight;
    if (sideBySide) {
        hairline(box_, CGRectMake(0, y, boxWidth, kHairline));
        for (size_t k = 0; k < order.size(); ++k)
            buttons_[order[k]]->setFrame(CGRectMake(k * boxWidth / 2, y, boxWidth / 2, rowHeight));
        hairline(box_, CGRectMake(boxWidth / 2, y, kHairline, rowHeight));
        y += rowHeight;
    } else {
        for (const size_t i : order) {
            if (y > 0) hairline(box_, CGRectMake(0, y, boxWidth, kHairline));
            buttons_[i]->setFrame(CGRectMake(0, y, boxWidth, rowHeight));
            y += rowHeight;
        }
    }
    CATransaction::commit();
    const CGFloat boxHeight = y;
    if (!sheet) {
        box_->setFrame(CGRectMake(std::round((bounds.size.width - boxWidth) / 2),
                                  std::max<CGFloat>(0, std::round((freeHeight - boxHeight) / 2)), boxWidth, boxHeight));
        return;
    }
    CGFloat bottom = freeHeight - kSheetMargin;
    if (cancelIndex >= 0 && cancelBox_) {
        buttons_[static_cast<size_t>(cancelIndex)]->setFrame(CGRectMake(0, 0, boxWidth, rowHeight));
        cancelBox_->setFrame(CGRectMake(kSheetMargin, bottom - rowHeight, boxWidth, rowHeight));
        bottom -= rowHeight + kSheetCancelGap;
    }
    if (cancelBox_) cancelBox_->setHidden(cancelIndex < 0);
    box_->setHidden(boxHeight == 0);
    box_->setFrame(CGRectMake(kSheetMargin, bottom - boxHeight, boxWidth, boxHeight));
}

std::shared_ptr<PlatformAlertBox> PlatformAlertWindow::show(
    PlatformAlertBox::Kind kind, const std::optional<std::string>& title, const std::optional<std::string>& message,
    const std::vector<std::string>& titles, long cancelIndex, long destructiveIndex,
    const std::vector<std::shared_ptr<UITextField>>& textFields, std::function<void(long)> tapped) {
    auto box = std::make_shared<PlatformAlertBox>(kind, UIScreen::mainScreen()->bounds());
    std::vector<PlatformAlertButton> buttons;
    for (size_t i = 0; i < titles.size(); ++i) {
        PlatformAlertButton button;
        button.title = titles[i];
        const long index = static_cast<long>(i);
        if (index == cancelIndex)
            button.style = PlatformAlertButtonStyle::cancel;
        else if (index == destructiveIndex)
            button.style = PlatformAlertButtonStyle::destructive;
        buttons.push_back(std::move(button));
    }
    box->setContent(title, message, buttons, textFields);
    box->setButtonHandler(std::move(tapped));
    auto& s = alertWindowState();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    if (!s.window) {
        s.window = std::make_shared<UIWindow>(screen);
        s.window->setWindowLevel(UIWindowLevelAlert);
    }
    s.window->setFrame(screen);
    box->setFrame(s.window->bounds());
    s.window->addSubview(box);
    s.boxes.push_back(box);
    s.window->setHidden(false);
    s.window->layoutIfNeeded();
    return box;
}

void PlatformAlertWindow::remove(const std::shared_ptr<PlatformAlertBox>& box) {
    auto& s = alertWindowState();
    auto found = std::find(s.boxes.begin(), s.boxes.end(), box);
    if (found == s.boxes.end()) return;
    s.boxes.erase(found);
    if (box->superview() == s.window) box->removeFromSuperview();
    if (s.boxes.empty() && s.window) s.window->setHidden(true);
}

std::shared_ptr<UIWindow> PlatformAlertWindow::window() {
    auto& s = alertWindowState();
    return s.window && !s.window->isHidden() ? s.window : nullptr;
}
