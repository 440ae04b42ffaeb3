#include "Platform/UIKit/UISearchBar.h"

#include <algorithm>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"

namespace {

// Passes the field's delegate questions to the search bar's delegate.
class SearchFieldDelegate : public UITextFieldDelegate {
public:
    explicit SearchFieldDelegate(std::weak_ptr<UISearchBar> bar) : bar_(std::move(bar)) {}
    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override {
        auto bar = bar_.lock();
        auto d = bar ? bar->delegate() : nullptr;
        return !d || d->searchBarShouldBeginEditing(bar);
    }
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) override {
        auto bar = bar_.lock();
        if (!bar) return;
        if (auto controller = bar->platformSearchController()) controller->searchBarDidBeginEditing(bar);
        if (bar->delegate()) bar->delegate()->searchBarTextDidBeginEditing(bar);
    }
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) override {
        if (auto bar = bar_.lock(); bar && bar->delegate()) bar->delegate()->searchBarTextDidEndEditing(bar);
    }
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) override {
        if (auto bar = bar_.lock(); bar && bar->delegate()) bar->delegate()->searchBarSearchButtonClicked(bar);
        return true;
    }

private:
    std::weak_ptr<UISearchBar> bar_;
};

const char kFieldDelegateKey = 0;

}  // namespace

// The glass sits 8 points in, 13 points square; the text starts 6 points
// after it and ends 6 points before the field's end.
CGRect PlatformSearchField::glassRectForBounds(CGRect bounds) {
    constexpr CGFloat side = 13;
    return CGRectMake(bounds.origin.x + 8, bounds.origin.y + (bounds.size.height - side) / 2, side, side);
}

CGRect PlatformSearchField::textRectForBounds(CGRect bounds) const {
    CGRect rect = UITextField::textRectForBounds(bounds);
    const CGFloat left = std::max(rect.origin.x, CGRectGetMaxX(glassRectForBounds(bounds)) + 6);
    const CGFloat right = std::min(CGRectGetMaxX(rect), CGRectGetMaxX(bounds) - 6);
    return CGRectMake(left, rect.origin.y, std::max<CGFloat>(0, right - left), rect.size.height);
}

UISearchBar::UISearchBar() : UISearchBar(CGRectZero) {}

UISearchBar::UISearchBar(CGRect frame)
    : UIView(frame),
      field_(std::make_shared<PlatformSearchField>()),
      cancelButton_(UIButton::buttonWithType(UIButtonTypeSystem)) {
    addSubview(field_);
    cancelButton_->setTitle(PlatformBarButtonSystemItemTitle(UIBarButtonSystemItemCancel), UIControlStateNormal);
    cancelButton_->setHidden(true);
    addSubview(cancelButton_);
}

void UISearchBar::setShowsCancelButton(bool shows, bool) {
    if (shows) wireField();
    showsCancelButton_ = shows;
    cancelButton_->setHidden(!shows);
    setNeedsLayout();
}

void UISearchBar::wireField() {
    // Needs a shared pointer to this bar, so it happens on first use.
    if (wired_) return;
    wired_ = true;
    std::weak_ptr<UISearchBar> weak = self<UISearchBar>();
    auto delegate = std::make_shared<SearchFieldDelegate>(weak);
    setAssociatedObject(&kFieldDelegateKey, std::shared_ptr<UITextFieldDelegate>(delegate));
    field_->setDelegate(delegate);
    cancelButton_->addTarget(nullptr, bindWeak(weak, &UISearchBar::clickCancelButton), UIControlEventTouchUpInside);
    field_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto bar = weak.lock();
            if (!bar) return;
            if (bar->delegate()) bar->delegate()->searchBarTextDidChange(bar, bar->text());
            if (auto controller = bar->platformSearchController()) controller->searchBarTextDidChange(bar);
        },
        UIControlEventEditingChanged);
}

void UISearchBar::setDelegate(const std::shared_ptr<UISearchBarDelegate>& delegate) {
    delegate_ = delegate;
    wireField();
}

void UISearchBar::platformSetSearchController(const std::shared_ptr<PlatformSearchBarController>& controller) {
    controller_ = controller;
    wireField();
}

std::string UISearchBar::text() const {
    return field_->text();
}

void UISearchBar::setText(std::optional<std::string> text) {
    field_->setText(std::move(text));
}

void UISearchBar::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = placeholder;
    field_->setPlaceholder(std::move(placeholder));
}

bool UISearchBar::clickCancelButton() {
    if (!showsCancelButton_) return false;
    auto keepAlive = self<UISearchBar>();
    if (auto d = delegate()) d->searchBarCancelButtonClicked(keepAlive);
    if (auto controller = platformSearchController()) controller->searchBarCancelButtonClicked(keepAlive);
    return true;
}

bool UISearchBar::becomeFirstResponder() {
    wireField();
    return field_->becomeFirstResponder();
}

bool UISearchBar::resignFirstResponder() {
    return field_->resignFirstResponder();
}

bool UISearchBar::isFirstResponderOrEditing() const {
    return field_->isFirstResponder();
}

void UISearchBar::layoutSubviews() {
    wireField();
    UIView::layoutSubviews();
    CGRect b = bounds();
    CGFloat cancelWidth = showsCancelButton_ ? 60 : 0;
    field_->setFrame(
        CGRectMake(8, (b.size.height - 28) / 2, std::max<CGFloat>(0, b.size.width - 16 - cancelWidth), 28));
    cancelButton_->setFrame(CGRectMake(b.size.width - cancelWidth, 0, cancelWidth, b.size.height));
}
