#include "Sections/Shared/Comments/ViewController/ZUNInputCommentFieldView.h"

#include <algorithm>

#include "General/Controls/UIView+ZUNSeperatorLine.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/Shared/Emoji/Parser/ZUNRevavEmojiTextParser.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNCommentListStyleSheet* fieldSheet() {
    return ZUNCommentListStyleSheet::currentStyleSheet();
}

}  // namespace

ZUNInputCommentFieldView::ZUNInputCommentFieldView(PassKey<ZUNInputCommentFieldView>, CGRect frame) : UIView(frame) {}

std::shared_ptr<ZUNInputCommentFieldView> ZUNInputCommentFieldView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto field = std::make_shared<ZUNInputCommentFieldView>(PassKey<ZUNInputCommentFieldView>(), frame);
    field->build();
    return field;
}

void ZUNInputCommentFieldView::build() {
    const auto& style = fieldSheet();
    const UIEdgeInsets insets = style->inputCommentTextFieldEdgeInsets();
    const auto container = self<ZUNInputCommentFieldView>();
    setClipsToBounds(true);
    zun_createSeperatorLineAtPosition(container, 0, style->colorOfSeperatorOnLightBackground());

    textView_ = ZUNWarningLengthFlowRichTextView::initWithFrame(CGRectZero);
    addSubview(textView_);
    const CGFloat minimumHeight = style->inputCommentTextFieldMinimumHeight();
    ConstraintBuilder::make(textView_,
                            [&](ConstraintMaker& make) { make.trailing().equalTo(container).offset(-insets.right); });
    leadingConstraint_ = ConstraintBuilder::make(textView_, [&](ConstraintMaker& make) {
                             make.leading().equalTo(container).offset(insets.left);
                         }).front();
    bottomConstraint_ = ConstraintBuilder::make(textView_, [&](ConstraintMaker& make) {
                            make.bottom().equalTo(container).offset(-(insets.bottom));
                        }).front();
    heightConstraint_ = ConstraintBuilder::make(textView_, [&](ConstraintMaker& make) {
                            make.height().equalTo(minimumHeight + insets.top + insets.bottom);
                        }).front();
    textView_->setTextColor(style->colorOfDarkerText());
    textView_->setFont(UIFont::systemFontOfSize(15));
    textView_->setReturnKeyType(UIReturnKeyType::Send);
    textView_->traits().enablesReturnKeyAutomatically = false;
    auto parser = std::make_shared<ZUNRevavEmojiTextParser>();
    parser->setInputting(true);
    textView_->setTextParser(parser);
    textView_->setScrollsToTop(false);
    textView_->setBackgroundColor(style->inputCommentTextFieldBackgroundColor());
    textView_->layer()->setCornerRadius(style->inputCommentTextFieldCornerRadius());
    textView_->layer()->setBorderWidth(style->lengthOf1px());
    textView_->layer()->setBorderColor(style->colorOfSeperatorOnLightBackground()->CGColor());
    textView_->setClipsToBounds(true);
    const CGFloat verticalInset = (minimumHeight - textView_->font()->pointSize()) / 2;
    textView_->setTextContainerInset(UIEdgeInsetsMake(verticalInset, 4, verticalInset, 4));
    if (auto validators = ZUNInputValidatorModel::currentModel(); validators && validators->comment) {
        if (validators->comment->maxLength > 0) {
            textView_->setLengthThreshold(validators->comment->maxLength);
            textView_->setWarningStateChangedBlock([](bool) {});
        }
    }

    placeholderLabel_ = std::make_shared<UILabel>();
    placeholderLabel_->setTextColor(style->colorOfLessDarkText());
    placeholderLabel_->setFont(UIFont::systemFontOfSize(12));
    addSubview(placeholderLabel_);
    ConstraintBuilder::make(placeholderLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(textView_)).offset(4);
        make.centerY().equalTo(textView_);
    });
}

void ZUNInputCommentFieldView::setLeftView(std::shared_ptr<UIView> leftView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(leftView);
    if (leftView_) {
        const UIEdgeInsets insets = fieldSheet()->inputCommentTextFieldEdgeInsets();
        const CGFloat width = leftView_->frame().size.width;
        const auto container = self<ZUNInputCommentFieldView>();
        addSubview(leftView_);
        ConstraintBuilder::remake(leftView_, [&](ConstraintMaker& make) {
            make.leading().equalTo(container);
            make.top().equalTo(ViewAttribute::top(textView_)).offset(-insets.top);
            make.bottom().equalTo(ViewAttribute::bottom(textView_)).offset(insets.bottom);
            make.width().equalTo(width);
        });
        sendSubviewToBack(leftView_);
    }
    leadingConstraint_->setConstant(leftView_ ? leftView_->frame().size.width
                                              : fieldSheet()->inputCommentTextFieldEdgeInsets().left);
}

CGFloat ZUNInputCommentFieldView::textHeight() const {
    const auto& style = fieldSheet();
    textView_->layoutIfNeeded();
    const CGFloat width = textView_->bounds().size.width;
    const CGFloat content = textView_->sizeThatFits(CGSizeMake(width, 0)).height;
    return std::max(std::min(content, style->inputCommentTextFieldMaximumHeight()),
                    style->inputCommentTextFieldMinimumHeight());
}

void ZUNInputCommentFieldView::setTextHeight(CGFloat height, CGFloat bottomInset) {
    heightConstraint_->setConstant(height);
    bottomConstraint_->setConstant(-bottomInset);
}

void ZUNInputCommentFieldView::setPlaceholder(const std::string& placeholder) {
    placeholderLabel_->setText(placeholder);
    placeholderLabel_->setHidden(!textView_->text().empty());
}
