#include "General/Controls/ZUNExpandableLabelView.h"

#include <algorithm>
#include <limits>

#include "General/Additions/NSString+Enhanced.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/UILabel+ZUNClipped.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr double kZUNExpandableLabelViewTransitionDuration = 0.5;
constexpr CGFloat kZUNExpandableLabelViewFadeWidth = 40;
constexpr CGFloat kZUNExpandableLabelViewFadeGap = 10;

// The text with every run of white space turned into one blank and the
// first character's attributes throughout.
std::shared_ptr<NSAttributedString> expandableLabelViewSqueezed(const NSAttributedString& text, bool keepEnds) {
    const std::string squeezed = stringByReplacingOccurrencesOfWhitespacesWithSingleWhitespace(text.string(), keepEnds);
    return std::make_shared<NSAttributedString>(
        squeezed, text.length() > 0 ? text.attributesAtIndex(0) : NSAttributeDictionary{});
}

CGFloat expandableLabelViewLineSpacing(const NSAttributedString& text) {
    if (text.length() == 0) return 0;
    auto style = text.attribute(NSParagraphStyleAttributeName, 0).object<NSParagraphStyle>();
    return style ? style->lineSpacing() : 0;
}

}  // namespace

void ZUNExpandableLabelViewLabel::setText(std::optional<std::string> text) {
    UILabel::setText(std::move(text));
    passTextToOwner();
}

void ZUNExpandableLabelViewLabel::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    UILabel::setAttributedText(std::move(text));
    passTextToOwner();
}

void ZUNExpandableLabelViewLabel::passTextToOwner() {
    if (suppressUpdateOwner_) return;
    if (auto owner = owner_.lock()) owner->setText(attributedText());
}

std::shared_ptr<ZUNExpandableLabelView> ZUNExpandableLabelView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNExpandableLabelView>(PassKey<ZUNExpandableLabelView>(), frame);
    view->createComponents();
    return view;
}

ZUNExpandableLabelView::ZUNExpandableLabelView(PassKey<ZUNExpandableLabelView>, CGRect frame) : UIView(frame) {}

void ZUNExpandableLabelView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    auto style = ZUNStyleSheet::currentStyleSheet();
    auto me = self<ZUNExpandableLabelView>();
    compressWhenCollapsed_ = true;

    label_ = std::make_shared<ZUNExpandableLabelViewLabel>();
    label_->setOwner(me);
    label_->setTextAlignment(NSTextAlignmentLeft);
    label_->setLineBreakMode(NSLineBreakByWordWrapping);
    label_->setTextColor(style->colorOfDarkText());
    addSubview(label_);
    ConstraintBuilder::make(label_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    button_ = std::make_shared<ZUNDropdownButton>();
    button_->setDropdownImage(UIImage::imageNamed("expand"));
    button_->setTitle("展开", UIControlStateNormal);
    button_->setContentVerticalAlignment(UIControlContentVerticalAlignmentBottom);
    button_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    button_->setDirection(2);
    button_->setTitleColor(style->colorOfBlueTint(), UIControlStateNormal);
    button_->setTitleColor(style->colorOfBlueTint()->colorWithAlphaComponent(0.3), UIControlStateHighlighted);
    std::weak_ptr<ZUNExpandableLabelView> weakSelf = me;
    button_->addTarget(nullptr, bindWeak(weakSelf, &ZUNExpandableLabelView::touchButton), UIControlEventTouchUpInside,
                       "touchButton");
    addSubview(button_);
    setExpandButtonMinimumSize(CGSizeZero);
    expanded_ = false;

    tapGesture_ =
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weakSelf, &ZUNExpandableLabelView::onTapGesture));
    tapGesture_->setEnabled(false);
    addGestureRecognizer(tapGesture_);
    minimumLines_ = 6;
    collapsedLines_ = 3;
}

void ZUNExpandableLabelView::setText(const std::shared_ptr<NSAttributedString>& text) {
    ZUN_ASSERT_MAIN_THREAD();
    text_ = text ? text->copy() : nullptr;
    if (!text_ || text_->length() == 0) {
        collapsedText_ = nullptr;
    } else if (compressWhenCollapsed_) {
        collapsedText_ = expandableLabelViewSqueezed(*text_, keepWhitespaceAtEnds_);
    } else {
        collapsedText_ = text_;
    }
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void ZUNExpandableLabelView::setExpandButtonMinimumSize(CGSize size) {
    ZUN_ASSERT_MAIN_THREAD();
    expandButtonMinimumSize_ = size;
    auto label = label_;
    ConstraintBuilder::remake(button_, [label, size](ConstraintMaker& make) {
        if (size.width == 0 && size.height == 0) {
            make.edges().equalTo(label);
        } else {
            make.width().greaterThanOrEqualTo(size.width);
            make.height().greaterThanOrEqualTo(size.height);
            make.trailing().equalTo(label);
            make.bottom().equalTo(label);
        }
    });
}

void ZUNExpandableLabelView::setMustShowButtonWhenNotExpanded(bool must) {
    ZUN_ASSERT_MAIN_THREAD();
    mustShowButtonWhenNotExpanded_ = must;
    updateUI();
}

void ZUNExpandableLabelView::setExpanded(bool expanded) {
    ZUN_ASSERT_MAIN_THREAD();
    expanded_ = expanded;
    updateUI();
}

void ZUNExpandableLabelView::setExpanded(bool expanded, bool animate) {
    ZUN_ASSERT_MAIN_THREAD();
    auto container = superview();
    if (!animate || !container) {
        setExpanded(expanded);
        return;
    }
    auto me = self<ZUNExpandableLabelView>();
    UIView::transitionWithView(
        container, kZUNExpandableLabelViewTransitionDuration, UIViewAnimationOptionTransitionCrossDissolve,
        [me, expanded] {
            me->setExpanded(expanded);
            me->layoutIfNeeded();
        },
        nullptr);
}

void ZUNExpandableLabelView::setMinimumNumberOfLinesToBeExpandable(std::int64_t lines) {
    ZUN_ASSERT_MAIN_THREAD();
    minimumLines_ = lines;
    updateUI();
}

void ZUNExpandableLabelView::setNumberOfLinesWhenNotExpanded(std::int64_t lines) {
    ZUN_ASSERT_MAIN_THREAD();
    collapsedLines_ = lines;
    updateUI();
}

void ZUNExpandableLabelView::setTapToContract(bool tapToContract) {
    ZUN_ASSERT_MAIN_THREAD();
    tapToContract_ = tapToContract;
    tapGesture_->setEnabled(tapToContract);
}

void ZUNExpandableLabelView::touchButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (expanded_) return;
    auto keepAlive = self<ZUNExpandableLabelView>();
    setExpanded(true, true);
    if (expandedChangedBlock_) {
        auto block = expandedChangedBlock_;
        block();
    }
}

void ZUNExpandableLabelView::onTapGesture() {
    ZUN_ASSERT_MAIN_THREAD();
    setExpanded(!expanded_, true);
}

void ZUNExpandableLabelView::updateUI() {
    ZUN_ASSERT_MAIN_THREAD();
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void ZUNExpandableLabelView::updateLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    label_->setSuppressUpdateOwner(true);
    label_->setAttributedText(text_);
    auto shown = label_->attributedText();
    const std::int64_t lines = shown ? zun_numberOfLines(*shown, bounds().size.width) : 0;
    if (lines < minimumLines_ || expanded_) {
        label_->setNumberOfLines(0);
        collapsed_ = false;
    } else {
        label_->setNumberOfLines(collapsedLines_);
        label_->setAttributedText(collapsedText_);
        collapsed_ = true;
    }
    label_->setSuppressUpdateOwner(false);
    label_->layoutIfNeeded();
    updateButtonTitle();

    const bool showButton = collapsed_ || (mustShowButtonWhenNotExpanded_ && !expanded_);
    button_->setHidden(!showButton);
    if (!showButton) {
        label_->layer()->setMask(nullptr);
        return;
    }
    button_->layoutIfNeeded();
    const CGRect title = button_->titleLabel()->convertRect(button_->titleLabel()->bounds(), label_);
    setMaskLayerWithGradientFrame(CGRectMake(
        CGRectGetMinX(title) - kZUNExpandableLabelViewFadeWidth - kZUNExpandableLabelViewFadeGap, CGRectGetMinY(title),
        kZUNExpandableLabelViewFadeWidth, label_->bounds().size.height - CGRectGetMinY(title)));
    label_->layer()->setMask(fadeMask_.maskLayer());
}

void ZUNExpandableLabelView::updateButtonTitle() {
    ZUN_ASSERT_MAIN_THREAD();
    auto text = label_->attributedText();
    std::shared_ptr<UIFont> font;
    if (text && text->length() > 0) font = text->attribute(NSFontAttributeName, text->length() - 1).object<UIFont>();
    if (!font) font = label_->font();
    button_->titleLabel()->setFont(font);
    updateButtonEdgeInsets();
}

void ZUNExpandableLabelView::updateButtonEdgeInsets() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat p = button_->titleLabel()->font()->pointSize();
    const auto& image = button_->dropdownImage();
    const CGFloat h = image ? image->size().height : 0;
    button_->setAddictionalImageEdgeInsets(UIEdgeInsetsMake(-(p - h) / 2, 0, (p - h) / 2, 0));
    UIEdgeInsets content = UIEdgeInsetsZero;
    auto text = label_->attributedText();
    if (text && text->length() > 0) {
        const CGFloat spacing = expandableLabelViewLineSpacing(*text);
        if (spacing > 0 && zun_numberOfLines(*text, label_->bounds().size.width) > 1) {
            content = UIEdgeInsetsMake(0, 0, spacing, 0);
        }
    }
    button_->setAddictionalContentEdgeInsets(content);
}

void ZUNExpandableLabelView::setMaskLayerWithGradientFrame(CGRect gradientFrame) {
    ZUN_ASSERT_MAIN_THREAD();
    fadeMask_.setGradientFrame(label_->layer()->bounds(), gradientFrame, true);
}

CGSize ZUNExpandableLabelView::sizeThatFits(CGSize size) const {
    if (!text_ || text_->length() == 0) return CGSizeMake(size.width, 0);
    return CGSizeMake(
        size.width, estimatedHeightForAttributedString(*text_, size.width, minimumLines_, collapsedLines_, expanded_));
}

CGSize ZUNExpandableLabelView::intrinsicContentSize() const {
    const CGFloat preferred = label_->preferredMaxLayoutWidth();
    const CGFloat width = preferred > 0 ? preferred : bounds().size.width;
    return CGSizeMake(UIViewNoIntrinsicMetric, sizeThatFits(CGSizeMake(width, 0)).height);
}

CGFloat ZUNExpandableLabelView::estimateHeightWithWidth(CGFloat width) const {
    ZUN_ASSERT_MAIN_THREAD();
    return zun_estimatedHeightWithWidth(*label_, width);
}

CGRect ZUNExpandableLabelView::labelContentFrame() const {
    ZUN_ASSERT_MAIN_THREAD();
    CGRect frame = bounds();
    if (auto text = label_->attributedText()) {
        const CGFloat needed =
            text->boundingRectWithSize(CGSizeMake(frame.size.width, std::numeric_limits<CGFloat>::max()),
                                       NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
                .size.width;
        frame.size.width = std::min(frame.size.width, needed);
    }
    return frame;
}

void ZUNExpandableLabelView::layoutSubviews() {
    updateLayout();
    UIView::layoutSubviews();
}

// The two estimate class functions are pure text measurement (see
// NSAttributedString+Height.h): tables call them off the main thread.
CGFloat ZUNExpandableLabelView::estimatedHeightForAttributedString(const NSAttributedString& text, CGFloat width,
                                                                   std::int64_t minimumNumberOfLinesToBeExpandable,
                                                                   std::int64_t numberOfLinesWhenNotExpanded,
                                                                   bool expanded) {
    if (expanded || zun_numberOfLines(text, width) < minimumNumberOfLinesToBeExpandable) {
        return zun_estimatedHeight(text, width, 0);
    }
    auto squeezed = expandableLabelViewSqueezed(text, false);
    return zun_estimatedHeight(*squeezed, width,
                               static_cast<std::uint64_t>(std::max<std::int64_t>(0, numberOfLinesWhenNotExpanded)));
}

CGFloat ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(const NSAttributedString& text,
                                                                                     CGFloat width, bool expanded) {
    return estimatedHeightForAttributedString(text, width, 6, 3, expanded);
}
