#include "General/Controls/ZUNExpandableLabel.h"

#include <algorithm>
#include <limits>

#include "General/Controls/NSAttributedString+Height.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr CGFloat kZUNExpandableLabelFadeWidth = 40;
constexpr CGFloat kZUNExpandableLabelFadeGap = 10;
constexpr CGFloat kZUNExpandableLabelTouchSide = 44;

}  // namespace

std::shared_ptr<ZUNExpandableLabel> ZUNExpandableLabel::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNExpandableLabel>(PassKey<ZUNExpandableLabel>(), frame);
    view->createComponents();
    return view;
}

std::shared_ptr<ZUNExpandableLabel> ZUNExpandableLabel::initWithFrame(CGRect frame, CGFloat preferredWidth) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = initWithFrame(frame);
    view->setPreferredWidth(preferredWidth);
    return view;
}

ZUNExpandableLabel::ZUNExpandableLabel(PassKey<ZUNExpandableLabel>, CGRect frame) : UIView(frame) {}

void ZUNExpandableLabel::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    auto style = ZUNStyleSheet::currentStyleSheet();
    label_ = std::make_shared<UILabel>();
    addSubview(label_);
    ConstraintBuilder::make(label_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    expandButton_ = UIButton::buttonWithType(UIButtonType::System);
    expandButton_->setTitle("展开", UIControlStateNormal);
    expandButton_->setImage(UIImage::imageNamed("expand"), UIControlStateNormal);
    expandButton_->setTitleColor(style->colorOfBlueTint(), UIControlStateNormal);
    expandButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    expandButton_->setContentVerticalAlignment(UIControlContentVerticalAlignmentBottom);
    std::weak_ptr<ZUNExpandableLabel> weakSelf = self<ZUNExpandableLabel>();
    expandButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNExpandableLabel::expandButtonTouched),
                             UIControlEventTouchUpInside, "expandButtonTouched");
    addSubview(expandButton_);
    ConstraintBuilder::make(expandButton_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });
}

std::optional<std::string> ZUNExpandableLabel::text() const {
    ZUN_ASSERT_MAIN_THREAD();
    return label_->text();
}

void ZUNExpandableLabel::setText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setText(std::move(text));
    updateLayout();
}

std::shared_ptr<NSAttributedString> ZUNExpandableLabel::attributedText() const {
    ZUN_ASSERT_MAIN_THREAD();
    return label_->attributedText();
}

void ZUNExpandableLabel::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setAttributedText(text);
    if (text && text->length() > 0) {
        if (auto font = text->attribute(NSFontAttributeName, text->length() - 1).object<UIFont>()) {
            expandButton_->titleLabel()->setFont(font);
        }
    }
    updateLayout();
}

std::shared_ptr<UIFont> ZUNExpandableLabel::font() const {
    ZUN_ASSERT_MAIN_THREAD();
    return label_->font();
}

void ZUNExpandableLabel::setFont(std::shared_ptr<UIFont> font) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setFont(font);
    expandButton_->titleLabel()->setFont(std::move(font));
}

std::shared_ptr<UIColor> ZUNExpandableLabel::textColor() const {
    ZUN_ASSERT_MAIN_THREAD();
    return label_->textColor();
}

void ZUNExpandableLabel::setTextColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setTextColor(std::move(color));
}

CGFloat ZUNExpandableLabel::preferredWidth() const {
    ZUN_ASSERT_MAIN_THREAD();
    return label_->preferredMaxLayoutWidth();
}

void ZUNExpandableLabel::setPreferredWidth(CGFloat width) {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setPreferredMaxLayoutWidth(width);
}

void ZUNExpandableLabel::setExpanded(bool expanded) {
    ZUN_ASSERT_MAIN_THREAD();
    if (expanded == expanded_) return;
    expanded_ = expanded;
    updateLayout();
}

void ZUNExpandableLabel::expandButtonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    auto keepAlive = self<ZUNExpandableLabel>();
    setExpanded(true);
    if (expandedChangedBlock_) {
        auto block = expandedChangedBlock_;
        block();
    }
}

void ZUNExpandableLabel::updateLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    auto text = label_->attributedText();
    if (expanded_) {
        label_->setNumberOfLines(0);
    } else {
        const std::int64_t lines = text ? zun_numberOfLines(*text, preferredWidth()) : 0;
        label_->setNumberOfLines(lines < minimumLines_ ? 0 : collapsedLines_);
    }
    UIEdgeInsets shift = UIEdgeInsetsZero;
    if (label_->numberOfLines() >= 2 && text && text->length() > 0) {
        auto style = text->attribute(NSParagraphStyleAttributeName, 0).object<NSParagraphStyle>();
        const CGFloat spacing = style ? style->lineSpacing() : 0;
        shift = UIEdgeInsetsMake(-spacing, 0, spacing, 0);
    }
    // The title left of the image, the image right of the title and centred
    // on the title's height.
    const CGSize title = expandButton_->titleLabel()->intrinsicContentSize();
    auto image = expandButton_->currentImage();
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    const CGFloat d = (title.height - imageSize.height) / 2;
    expandButton_->setTitleEdgeInsets(UIEdgeInsetsMake(shift.top, -imageSize.width, shift.bottom, imageSize.width));
    expandButton_->setImageEdgeInsets(UIEdgeInsetsMake(shift.top - d, title.width, shift.bottom + d, -title.width));
    setNeedsLayout();
}

void ZUNExpandableLabel::updateButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool hidden = label_->numberOfLines() == 0;
    expandButton_->setHidden(hidden);
    if (hidden) {
        label_->layer()->setMask(nullptr);
        return;
    }
    expandButton_->layoutIfNeeded();
    auto titleLabel = expandButton_->titleLabel();
    const CGRect r = titleLabel->convertRect(titleLabel->bounds(), self<UIView>());
    setMaskLayerWithGradientFrame(
        CGRectMake(CGRectGetMinX(r) - kZUNExpandableLabelFadeWidth - kZUNExpandableLabelFadeGap, CGRectGetMinY(r),
                   kZUNExpandableLabelFadeWidth, bounds().size.height - CGRectGetMinY(r)));
}

void ZUNExpandableLabel::setMaskLayerWithGradientFrame(CGRect gradientFrame) {
    ZUN_ASSERT_MAIN_THREAD();
    fadeMask_.setGradientFrame(layer()->bounds(), gradientFrame, false);
    label_->layer()->setMask(fadeMask_.maskLayer());
}

CGSize ZUNExpandableLabel::intrinsicContentSize() const {
    return label_->intrinsicContentSize();
}

CGSize ZUNExpandableLabel::sizeThatFits(CGSize size) const {
    return CGSizeMake(size.width,
                      label_->sizeThatFits(CGSizeMake(size.width, std::numeric_limits<CGFloat>::max())).height);
}

void ZUNExpandableLabel::layoutSubviews() {
    UIView::layoutSubviews();
    updateButton();
}

std::shared_ptr<UIView> ZUNExpandableLabel::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    auto hit = UIView::hitTest(point, event);
    if (hit != expandButton_ || expandButtonFillLabel_) return hit;
    auto titleLabel = expandButton_->titleLabel();
    const CGRect title = titleLabel->convertRect(titleLabel->bounds(), self<UIView>());
    const CGRect square = CGRectMake(CGRectGetMidX(title) - kZUNExpandableLabelTouchSide / 2,
                                     CGRectGetMidY(title) - kZUNExpandableLabelTouchSide / 2,
                                     kZUNExpandableLabelTouchSide, kZUNExpandableLabelTouchSide);
    if (CGRectContainsPoint(CGRectUnion(title, square), point)) return hit;
    return self<UIView>();
}
