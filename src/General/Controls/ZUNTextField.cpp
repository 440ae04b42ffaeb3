#include "General/Controls/ZUNTextField.h"

#include "General/Controls/ZUNUnderlineStroke.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace {

constexpr double kZUNTextFieldFloatingScale = 0.67;
constexpr double kZUNTextFieldPlaceholderAnimationDuration = 0.3;
constexpr CGFloat kZUNTextFieldClearButtonSide = 40;

}  // namespace

std::shared_ptr<ZUNTextField> ZUNTextField::init() {
    ZUN_ASSERT_MAIN_THREAD();
    return initWithFrame(CGRectZero);
}

std::shared_ptr<ZUNTextField> ZUNTextField::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto field = std::make_shared<ZUNTextField>(PassKey<ZUNTextField>(), frame);
    field->setup();
    return field;
}

ZUNTextField::ZUNTextField(CGRect frame) : UITextField(frame) {}

ZUNTextField::ZUNTextField(PassKey<ZUNTextField>, CGRect frame) : ZUNTextField(frame) {}

ZUNTextField::~ZUNTextField() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNTextField::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    auto style = ZUNStyleSheet::currentStyleSheet();
    placeholderLabel_ = std::make_shared<UILabel>();
    placeholderLabel_->setFont(style->fontOfH2());
    placeholderLabel_->setTextColor(style->colorOfDarkText());
    addSubview(placeholderLabel_);

    underlineInactiveColor_ = style->solidButtonDisabledBackgroundColor();
    underlineActiveColor_ = style->colorOfDarkText();
    underlineCurrentColor_ = underlineInactiveColor_;
    underlineCurrentHeight_ = 1.0;

    setTintColor(style->colorOfBlueTint());
    setFont(style->fontOfH2());
    setBorderStyle(UITextBorderStyle::None);
    setTextColor(style->colorOfDarkerText());
    setContentVerticalAlignment(UIControlContentVerticalAlignmentBottom);
    setClipsToBounds(false);

    clearButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    clearButton_->setFrame(CGRectMake(0, 0, kZUNTextFieldClearButtonSide, kZUNTextFieldClearButtonSide));
    clearButton_->setImage(UIImage::imageNamed("btn_reset"), UIControlStateNormal);
    clearButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentCenter);
    clearButton_->setContentVerticalAlignment(UIControlContentVerticalAlignmentBottom);
    std::weak_ptr<ZUNTextField> weakSelf = self<ZUNTextField>();
    clearButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNTextField::clearText), UIControlEventTouchUpInside,
                            "clearText");
    setRightView(clearButton_);
    setRightViewMode(UITextFieldViewMode::Never);

    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNTextField>();
    center->addObserver(me, &ZUNTextField::beginEditingForUnderline, UITextFieldTextDidBeginEditingNotification, me);
    center->addObserver(me, &ZUNTextField::endEditingForUnderline, UITextFieldTextDidEndEditingNotification, me);
    center->addObserver(me, &ZUNTextField::textChange, UITextFieldTextDidChangeNotification, me);
}

std::optional<std::string> ZUNTextField::placeholder() const {
    ZUN_ASSERT_MAIN_THREAD();
    return placeholderLabel_ ? placeholderLabel_->text() : std::nullopt;
}

void ZUNTextField::setPlaceholder(std::optional<std::string> placeholder) {
    ZUN_ASSERT_MAIN_THREAD();
    if (placeholderLabel_) placeholderLabel_->setText(std::move(placeholder));
    setNeedsLayout();
}

void ZUNTextField::setFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    UITextField::setFont(font);
    if (placeholderLabel_) placeholderLabel_->setFont(std::move(font));
    setNeedsLayout();
}

void ZUNTextField::setText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    if (text.value_or("") == this->text()) return;
    UITextField::setText(std::move(text));
    // A change from code clears a screen's error colour.
    if (underlineCurrentColor_ != underlineActiveColor_ && underlineCurrentColor_ != underlineInactiveColor_) {
        underlineCurrentColor_ = underlineInactiveColor_;
        setNeedsDisplay();
    }
    setRightViewMode(this->text().empty() ? UITextFieldViewMode::Never : UITextFieldViewMode::WhileEditing);
    updatePlaceholderLabel(false);
}

void ZUNTextField::clearText() {
    ZUN_ASSERT_MAIN_THREAD();
    auto keepAlive = self<ZUNTextField>();
    setText(std::string());
    if (canBecomeFirstResponder() && !isFirstResponder()) becomeFirstResponder();
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification, keepAlive);
}

void ZUNTextField::setUnderlineActiveColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    if (underlineCurrentColor_ == underlineActiveColor_) setUnderlineCurrentColor(color);
    underlineActiveColor_ = std::move(color);
}

void ZUNTextField::setUnderlineInactiveColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    if (underlineCurrentColor_ == underlineInactiveColor_) setUnderlineCurrentColor(color);
    underlineInactiveColor_ = std::move(color);
}

void ZUNTextField::setUnderlineCurrentColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    underlineCurrentColor_ = std::move(color);
    setNeedsDisplay();
}

void ZUNTextField::setUnderlineCurrentHeight(CGFloat height) {
    ZUN_ASSERT_MAIN_THREAD();
    underlineCurrentHeight_ = height;
    setNeedsDisplay();
}

void ZUNTextField::updatePlaceholderLabel(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!placeholderLabel_) return;
    const bool floating = isEditing() || !text().empty();
    CGAffineTransform transform = CGAffineTransformIdentity;
    if (floating) {
        // Scaled about the label's centre with its left edge kept, then raised.
        const CGFloat halfWidth = placeholderLabel_->bounds().size.width / 2;
        const CGFloat rise = ZUNStyleSheet::scaledLength(60);
        transform = CGAffineTransformMake(kZUNTextFieldFloatingScale, 0, 0, kZUNTextFieldFloatingScale,
                                          -halfWidth + kZUNTextFieldFloatingScale * halfWidth, -rise);
    }
    auto label = placeholderLabel_;
    if (animated) {
        UIView::animateWithDuration(kZUNTextFieldPlaceholderAnimationDuration,
                                    [label, transform] { label->setTransform(transform); });
    } else {
        label->setTransform(transform);
    }
}

void ZUNTextField::beginEditingForUnderline(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    underlineCurrentColor_ = underlineActiveColor_;
    underlineCurrentHeight_ = 1.0;
    setNeedsDisplay();
    updatePlaceholderLabel(true);
}

void ZUNTextField::endEditingForUnderline(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    underlineCurrentColor_ = underlineInactiveColor_;
    underlineCurrentHeight_ = 1.0;
    setNeedsDisplay();
    updatePlaceholderLabel(true);
}

void ZUNTextField::textChange(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    setRightViewMode(text().empty() ? UITextFieldViewMode::Never : UITextFieldViewMode::WhileEditing);
    underlineCurrentColor_ = underlineActiveColor_;
    setNeedsDisplay();
}

CGRect ZUNTextField::textRectForBounds(CGRect bounds) const {
    CGRect rect = UITextField::textRectForBounds(bounds);
    rect.origin.y = CGRectGetMaxY(bounds) - ZUNStyleSheet::scaledLength(18) - rect.size.height;
    return rect;
}

CGRect ZUNTextField::editingRectForBounds(CGRect bounds) const {
    return textRectForBounds(bounds);
}

CGRect ZUNTextField::rightViewRectForBounds(CGRect bounds) const {
    const auto& view = rightView();
    if (!view) return UITextField::rightViewRectForBounds(bounds);
    const CGSize size = view->frame().size;
    const CGFloat intrinsicWidth = view->intrinsicContentSize().width;
    const CGFloat x = CGRectGetMaxX(bounds) - size.width / 2 - std::max<CGFloat>(0, intrinsicWidth) / 2 -
                      ZUNStyleSheet::scaledLength(5);
    const CGFloat y = CGRectGetMaxY(bounds) - size.height - ZUNStyleSheet::scaledLength(18);
    return CGRectMake(x, y, size.width, size.height);
}

std::shared_ptr<UIView> ZUNTextField::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    const auto& view = rightView();
    // A right view its mode hides now takes no touches.
    if (view && !view->isHidden() && platformShowsViewWithMode(rightViewMode()) && isUserInteractionEnabled() &&
        !isHidden()) {
        const CGRect area = view->convertRect(view->bounds(), self<UIView>());
        if (CGRectContainsPoint(area, point)) return view;
    }
    return UITextField::hitTest(point, event);
}

void ZUNTextField::layoutSubviews() {
    UITextField::layoutSubviews();
    if (placeholderLabel_ && CGAffineTransformIsIdentity(placeholderLabel_->transform())) {
        placeholderLabel_->sizeToFit();
        CGRect frame = placeholderLabel_->frame();
        frame.origin.y = bounds().size.height - ZUNStyleSheet::scaledLength(10) - frame.size.height;
        placeholderLabel_->setFrame(frame);
    }
    updatePlaceholderLabel(false);
}

void ZUNTextField::drawRect(CGRect rect) {
    UITextField::drawRect(rect);
    const CGFloat y = CGRectGetMaxY(rect) - underlineCurrentHeight_ / 2;
    ZUNStrokeUnderline(CGPointMake(CGRectGetMinX(rect), y), CGPointMake(CGRectGetMaxX(rect), y),
                       underlineCurrentHeight_, underlineCurrentColor_, false);
}
