#include "Sections/Shared/Comments/View/ZUNExpandableUserLabelView.h"

#include <limits>

#include "General/Controls/ZUNDropdownButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/RichText/RichTextLayout.h"

namespace {
constexpr CGFloat kButtonWidth = 60;
constexpr CGFloat kFadeWidth = 40;
constexpr CGFloat kFadeGap = 10;
constexpr CGFloat kMinimumHitSide = 44;
}  // namespace

CGSize ZUNExpandableUserLabelViewLabel::intrinsicContentSize() const {
    auto owner = owner_.lock();
    return owner ? owner->intrinsicContentSize() : RichTextLabel::intrinsicContentSize();
}

std::shared_ptr<ZUNExpandableUserLabelView> ZUNExpandableUserLabelView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNExpandableUserLabelView>(PassKey<ZUNExpandableUserLabelView>(), frame);
    view->createComponents();
    return view;
}

ZUNExpandableUserLabelView::ZUNExpandableUserLabelView(PassKey<ZUNExpandableUserLabelView>, CGRect frame)
    : UIView(frame) {}

void ZUNExpandableUserLabelView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& style = ZUNStyleSheet::currentStyleSheet();
    minimumLines_ = 11;
    collapsedLines_ = 8;

    label_ = std::make_shared<ZUNExpandableUserLabelViewLabel>();
    label_->setOwner(self<ZUNExpandableUserLabelView>());
    addSubview(label_);

    button_ = std::make_shared<ZUNDropdownButton>();
    button_->setDropdownImage(UIImage::imageNamed("expand"));
    button_->setDirection(2);
    button_->setInnerMargin(4);
    button_->setTitle("展开", UIControlStateNormal);
    button_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    std::weak_ptr<ZUNExpandableUserLabelView> weakSelf = self<ZUNExpandableUserLabelView>();
    button_->addTarget(nullptr, bindWeak(weakSelf, &ZUNExpandableUserLabelView::touchButton),
                       UIControlEventTouchUpInside, "touchButton");
    button_->setTitleColor(style->colorOfBlueTint(), UIControlStateNormal);
    button_->setTitleColor(style->colorOfBlueTint()->colorWithAlphaComponent(0.3), UIControlStateHighlighted);
    button_->setHidden(true);
    addSubview(button_);
}

ZUNUserTextLayout ZUNExpandableUserLabelView::layoutForText(const std::shared_ptr<const NSAttributedString>& text,
                                                            CGFloat width) {
    return RichTextLayout::layoutWithText(text, CGSizeMake(width, std::numeric_limits<CGFloat>::max()), 0);
}

ZUNUserTextLayout ZUNExpandableUserLabelView::layoutForHandedOverText(std::shared_ptr<const NSAttributedString> text,
                                                                      CGFloat width) {
    return RichTextLayout::layoutWithHandedOverText(std::move(text),
                                                    CGSizeMake(width, std::numeric_limits<CGFloat>::max()), 0);
}

ZUNUserTextLayout ZUNExpandableUserLabelView::collapsedLayoutForText(
    const std::shared_ptr<const NSAttributedString>& text, CGFloat width, const ZUNUserTextLayout& layout,
    std::int64_t minimumNumberOfLinesToBeExpandable, std::int64_t numberOfLinesWhenNotExpanded) {
    if (layout && static_cast<std::int64_t>(layout->rowCount()) < minimumNumberOfLinesToBeExpandable) return layout;
    const auto rows = static_cast<std::size_t>(std::max<std::int64_t>(numberOfLinesWhenNotExpanded, 0));
    // The full layout's own text: its rows are the collapsed layout's first ones.
    if (layout && text == layout->text()) return layout->layoutWithMaximumRows(rows);
    const CGSize size = layout ? layout->containerSize() : CGSizeMake(width, std::numeric_limits<CGFloat>::max());
    return RichTextLayout::layoutWithText(text, size, rows);
}

void ZUNExpandableUserLabelView::setExpanded(bool expanded) {
    ZUN_ASSERT_MAIN_THREAD();
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    // The intrinsic size follows the shown layout.
    invalidateIntrinsicContentSize();
    label_->invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void ZUNExpandableUserLabelView::setPreferredTextFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    preferredTextFont_ = std::move(font);
    button_->titleLabel()->setFont(preferredTextFont_);
}

void ZUNExpandableUserLabelView::setLayout(ZUNUserTextLayout layout) {
    ZUN_ASSERT_MAIN_THREAD();
    if (layout == layout_) return;
    layout_ = std::move(layout);
    invalidateIntrinsicContentSize();
    label_->invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

void ZUNExpandableUserLabelView::setCollapsedLayout(ZUNUserTextLayout layout) {
    ZUN_ASSERT_MAIN_THREAD();
    if (layout == collapsedLayout_) return;
    collapsedLayout_ = std::move(layout);
    invalidateIntrinsicContentSize();
    label_->invalidateIntrinsicContentSize();
    setNeedsLayout();
    setNeedsDisplay();
}

ZUNUserTextLayout ZUNExpandableUserLabelView::targetTextLayout() const {
    if (expanded_) return layout_;
    if (!layout_ || static_cast<std::int64_t>(layout_->rowCount()) >= minimumLines_) return collapsedLayout_;
    return layout_;
}

CGSize ZUNExpandableUserLabelView::intrinsicContentSize() const {
    const auto& shown = expanded_ ? layout_ : collapsedLayout_;
    return shown ? shown->textBoundingSize() : CGSizeZero;
}

void ZUNExpandableUserLabelView::layoutSubviews() {
    UIView::layoutSubviews();
    updateLayout();
    layoutIfNeeded();
}

bool ZUNExpandableUserLabelView::buttonShouldShow() const {
    return targetTextLayout() != layout_ && collapsedLayout_ && collapsedLayout_->rowCount() >= 1;
}

void ZUNExpandableUserLabelView::updateLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize size = label_->intrinsicContentSize();
    label_->setFrame(CGRectMake(0, 0, size.width, size.height));
    const bool showButton = buttonShouldShow();
    auto target = targetTextLayout();
    if (label_->textLayout() != target) label_->setTextLayout(target);
    button_->setHidden(!showButton);
    if (showButton) updateButton();
    updateMaskLayer();
}

void ZUNExpandableUserLabelView::updateButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!collapsedLayout_ || collapsedLayout_->rowCount() == 0) return;
    const CGRect row = collapsedLayout_->rowRect(collapsedLayout_->rowCount() - 1);
    button_->setFrame(
        CGRectMake(bounds().size.width - kButtonWidth, CGRectGetMinY(row), kButtonWidth, CGRectGetHeight(row)));
}

void ZUNExpandableUserLabelView::updateMaskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (button_->isHidden()) {
        label_->layer()->setMask(nullptr);
        return;
    }
    const CGRect b = button_->convertRect(button_->bounds(), label_);
    const CGRect fade = CGRectMake(CGRectGetMinX(b) - kFadeWidth - kFadeGap, CGRectGetMinY(b), kFadeWidth,
                                   label_->bounds().size.height - CGRectGetMinY(b));
    fadeMask_.setGradientFrame(label_->layer()->bounds(), fade, false);
    label_->layer()->setMask(fadeMask_.maskLayer());
}

void ZUNExpandableUserLabelView::touchButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (expanded_) return;
    setExpanded(true);
    if (expandedChangedBlock_) expandedChangedBlock_();
}

std::shared_ptr<UIView> ZUNExpandableUserLabelView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    auto hit = UIView::hitTest(point, event);
    if (hit != button_ && !button_->isHidden()) {
        const CGRect frame = button_->frame();
        const CGRect square = CGRectMake(CGRectGetMidX(frame) - kMinimumHitSide / 2,
                                         CGRectGetMidY(frame) - kMinimumHitSide / 2, kMinimumHitSide, kMinimumHitSide);
        if (CGRectContainsPoint(CGRectUnion(frame, square), point)) return button_;
    }
    return hit;
}
