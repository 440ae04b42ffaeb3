#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class NSLayoutConstraint;
class UILabel;
class ZUNWarningLengthFlowRichTextView;

// The comment bar's field: a clipping container (the bar's bounds, a
// separator line along its top) holding the text view inside the style
// sheet's insets, the placeholder over the text view's start, and an
// optional left view at the container's leading end (the text view then
// starts after its width). The bar puts its toolbar in the container too,
// and sets the text view's delegate.
//
// The text view: 15-point text with a Send return key, an emoji parser for
// typing, a rounded border, and the comment validator's length threshold
// when one is configured.
//
// Main thread only.
class ZUNInputCommentFieldView : public UIView {
public:
    ZUNInputCommentFieldView(PassKey<ZUNInputCommentFieldView>, CGRect frame);
    static std::shared_ptr<ZUNInputCommentFieldView> initWithFrame(CGRect frame);

    const std::shared_ptr<ZUNWarningLengthFlowRichTextView>& textView() const { return textView_; }
    const std::shared_ptr<UILabel>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    // Replaces the left view (null: none).
    void setLeftView(std::shared_ptr<UIView> view);

    // The text view's height for its text: between the style sheet's minimum
    // and maximum.
    CGFloat textHeight() const;
    // The text view's height, and its distance from the container's bottom.
    void setTextHeight(CGFloat height, CGFloat bottomInset);
    // Shown only while the text view is empty.
    void setPlaceholder(const std::string& placeholder);

private:
    void build();

    std::shared_ptr<ZUNWarningLengthFlowRichTextView> textView_;
    std::shared_ptr<UILabel> placeholderLabel_;
    std::shared_ptr<UIView> leftView_;
    std::shared_ptr<NSLayoutConstraint> leadingConstraint_;
    std::shared_ptr<NSLayoutConstraint> bottomConstraint_;
    std::shared_ptr<NSLayoutConstraint> heightConstraint_;
};
