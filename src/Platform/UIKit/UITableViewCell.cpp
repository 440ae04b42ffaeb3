#include "Platform/UIKit/UITableViewCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"

namespace {
constexpr CGFloat kAccessoryWidth = 40;
constexpr CGFloat kMargin = 15;
// The delete button's title and the room either side of it.
constexpr CGFloat kDeleteTitleSize = 15;
constexpr CGFloat kDeleteTitlePadding = 15;
}  // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    contentView_ = std::make_shared<UIView>(bounds());
    addSubview(contentView_);
}

UITableViewCell::~UITableViewCell() {
    // The content view may outlive the cell (someone may hold it).
    for (const auto& watch : contentWatch_)
        if (watch) contentView_->removeObserver(watch);
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<UILabel>(CGRectZero);
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
    if (style_ == UITableViewCellStyleDefault) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<UILabel>(CGRectZero);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<UIImageView> UITableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<UIImageView>(CGRectZero);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

std::shared_ptr<UIView> UITableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = std::make_shared<UIView>(bounds());
        selectedBackgroundView_->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
    }
    return selectedBackgroundView_;
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    const bool shown = selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this;
    if (shown) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (shown && selectedBackgroundView_) insertSubviewBelowSubview(selectedBackgroundView_, contentView_);
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool /*animated*/) {
    selected_ = selected;
    updateSelectionLook();
}

void UITableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
    highlighted_ = highlighted;
    updateSelectionLook();
}

void UITableViewCell::setEditing(bool editing, bool /*animated*/) {
    editing_ = editing;
    setNeedsLayout();
}

void UITableViewCell::prepareForReuse() {
    setHighlighted(false, false);
    setSelected(false, false);
    if (swiping_) platformEndSwipeToDelete(false);
    editing_ = false;
}

// MARK: Swipe to delete

bool UITableViewCell::showingDeleteConfirmation() const {
    return swiping_ && swipeOffset_ >= platformDeleteButtonWidth();
}

void UITableViewCell::platformBeginSwipeToDelete(const std::string& title, std::function<void()> onDelete) {
    if (deleteButton_) deleteButton_->removeFromSuperview();
    deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // The device's system red.
    deleteButton_->setBackgroundColor(UIColor::colorWithRed(1, 59.0 / 255, 48.0 / 255, 1));
    deleteButton_->setTitle(title, UIControlStateNormal);
    deleteButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    deleteButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kDeleteTitleSize));
    deleteButton_->addTarget(
        nullptr, [onDelete = std::move(onDelete)](const std::shared_ptr<UIControl>&) { onDelete(); },
        UIControlEventTouchUpInside);
    swiping_ = true;
    swipeOffset_ = 0;
    addSubview(deleteButton_);
    setEditing(true, true);
    layoutIfNeeded();
}

CGFloat UITableViewCell::platformDeleteButtonWidth() const {
    if (!deleteButton_) return 0;
    const auto title = deleteButton_->currentTitle().value_or(std::string());
    const CGSize size = sizeWithAttributes(
        title, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(kDeleteTitleSize)}});
    return std::ceil(size.width) + 2 * kDeleteTitlePadding;
}

void UITableViewCell::platformSetSwipeOffset(CGFloat offset) {
    if (!swiping_) return;
    swipeOffset_ = std::max<CGFloat>(0, offset);
    setNeedsLayout();
    layoutIfNeeded();
}

void UITableViewCell::platformEndSwipeToDelete(bool animated) {
    if (!swiping_) return;
    swiping_ = false;
    setEditing(false, animated);
    auto button = std::move(deleteButton_);
    deleteButton_.reset();
    const auto slideBack = [this] {
        swipeOffset_ = 0;
        setNeedsLayout();
        layoutIfNeeded();
    };
    std::weak_ptr<UIButton> weakButton = button;
    const auto removeButton = bindWeak(weakButton, &UIButton::removeFromSuperview);
    if (animated && swipeOffset_ > 0) {
        // The button stays, narrowing, until the content has covered it.
        const CGFloat width = bounds().size.width;
        UIView::animateWithDuration(
            0.25,
            [&] {
                slideBack();
                if (button) button->setFrame(CGRectMake(width, 0, 0, bounds().size.height));
            },
            removeButton);
    } else {
        slideBack();
        if (button) button->removeFromSuperview();
    }
}

void UITableViewCell::clearBackgrounds(UIView& view) {
    for (const auto& sub : view.subviews()) {
        if (sub->backgroundColor()) {
            savedBackgrounds_.push_back({sub, sub->backgroundColor()});
            sub->setBackgroundColor(UIColor::clearColor());
        }
        clearBackgrounds(*sub);
    }
}

void UITableViewCell::updateSelectionLook() {
    const bool show = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyleNone;
    for (auto* label : {textLabel_.get(), detailTextLabel_.get()})
        if (label) label->setHighlighted(show);
    if (show == showingSelection_) return;
    showingSelection_ = show;
    if (show) {
        auto background = selectedBackgroundView();
        background->setFrame(bounds());
        insertSubviewBelowSubview(background, contentView_);
        savedBackgrounds_.clear();
        clearBackgrounds(*contentView_);
        return;
    }
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    const auto clear = UIColor::clearColor();
    for (auto& saved : savedBackgrounds_) {
        auto view = saved.view.lock();
        // Only where nobody set another colour meanwhile.
        if (view && view->backgroundColor() && view->backgroundColor()->isEqual(*clear))
            view->setBackgroundColor(saved.color);
    }
    savedBackgrounds_.clear();
}

void UITableViewCell::placeContentView(CGRect frame) {
    placingContentView_ = true;
    contentView_->setFrame(frame);
    placingContentView_ = false;
    keepContentViewPlace();
}

void UITableViewCell::keepContentViewPlace() {
    contentFrame_ = contentView_->frame();
    // Only a constrained content view has frames from the engine, whose
    // passes need not lay the cell out.
    if (contentWatch_[0] || contentView_->translatesAutoresizingMaskIntoConstraints()) return;
    int i = 0;
    for (const char* key : {"center", "bounds"})
        contentWatch_[i++] =
            contentView_->addObserver(key, {}, [this](const PlatformObservedChange&) { contentViewMoved(); });
}

void UITableViewCell::contentViewMoved() {
    if (layingOut_ || placingContentView_ || !contentFrame_ ||
        contentView_->translatesAutoresizingMaskIntoConstraints() || contentView_->frame() == *contentFrame_)
        return;
    placeContentView(*contentFrame_);
}

void UITableViewCell::layoutSublayersOfLayer(CALayer& layer) {
    if (&layer != this->layer().get() || layingOut_) {
        UIView::layoutSublayersOfLayer(layer);
        return;
    }
    layingOut_ = true;
    try {
        UIView::layoutSublayersOfLayer(layer);
    } catch (...) {
        layingOut_ = false;
        throw;
    }
    layingOut_ = false;
    keepContentViewPlace();
}

void UITableViewCell::layoutSubviews() {
    const CGRect b = bounds();
    const bool hasAccessory = accessoryView_ || accessoryType_ != UITableViewCellAccessoryNone;
    CGRect content = b;
    if (accessoryView_) {
        CGRect a = accessoryView_->frame();
        a.origin = CGPointMake(b.size.width - kMargin - a.size.width, (b.size.height - a.size.height) / 2);
        accessoryView_->setFrame(a);
        content.size.width = std::max<CGFloat>(0, a.origin.x - 5);
    } else if (hasAccessory) {
        content.size.width = std::max<CGFloat>(0, b.size.width - kAccessoryWidth);
    }
    if (editing_ && !swiping_) {
        content.origin.x += 38;
        content.size.width = std::max<CGFloat>(0, content.size.width - 38);
    }
    // A swipe to delete slides what the cell shows to the left, the delete
    // button in the room it leaves.
    const CGFloat slid = swiping_ ? swipeOffset_ : 0;
    if (accessoryView_) accessoryView_->setFrame(CGRectOffset(accessoryView_->frame(), -slid, 0));
    placeContentView(CGRectOffset(content, -slid, 0));
    if (backgroundView_) backgroundView_->setFrame(CGRectOffset(b, -slid, 0));
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(CGRectOffset(b, -slid, 0));
    if (deleteButton_) {
        deleteButton_->setFrame(CGRectMake(b.size.width - slid, 0, slid, b.size.height));
        if (subviews().back() != deleteButton_) bringSubviewToFront(deleteButton_);
    }

    const CGFloat w = content.size.width, h = content.size.height;
    CGFloat x = kMargin + indentationLevel_ * 10;
    if (imageView_ && imageView_->image()) {
        imageView_->setFrame(CGRectMake(x, (h - 29) / 2, 29, 29));
        x += 29 + kMargin;
    }
    const CGFloat textWidth = std::max<CGFloat>(0, w - x - kMargin);
    switch (style_) {
        case UITableViewCellStyleDefault:
            if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, textWidth, h));
            break;
        case UITableViewCellStyleValue1: {
            // As the device lays out a right-detail row: each label as wide as
            // its text, the title at the left, the detail against the right;
            // a title that would run into the detail is cut before it.
            constexpr CGFloat gap = 6;
            const auto fittedWidth = [&](const std::shared_ptr<UILabel>& label) -> CGFloat {
                if (!label || !label->text() || label->text()->empty()) return 0;
                return std::min(textWidth, std::ceil(label->sizeThatFits(CGSizeMake(textWidth, h)).width));
            };
            const CGFloat detailWidth = fittedWidth(detailTextLabel_);
            if (detailTextLabel_)
                detailTextLabel_->setFrame(CGRectMake(x + textWidth - detailWidth, 0, detailWidth, h));
            if (textLabel_) {
                const CGFloat room = std::max<CGFloat>(0, textWidth - (detailWidth > 0 ? detailWidth + gap : 0));
                textLabel_->setFrame(CGRectMake(x, 0, std::min(fittedWidth(textLabel_), room), h));
            }
            break;
        }
        case UITableViewCellStyleValue2:
            if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, 91, h));
            if (detailTextLabel_)
                detailTextLabel_->setFrame(CGRectMake(x + 97, 0, std::max<CGFloat>(0, textWidth - 97), h));
            break;
        case UITableViewCellStyleSubtitle:
            if (textLabel_) textLabel_->setFrame(CGRectMake(x, 0, textWidth, h * 0.55));
            if (detailTextLabel_) detailTextLabel_->setFrame(CGRectMake(x, h * 0.55, textWidth, h * 0.45));
            break;
    }
}
