#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNFloatingPlaceholder.h"
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"

// The rich-text twin of ZUNPlaceholderTextView: the same floating placeholder
// over a length-warning rich-text view, following the rich-text view's own
// editing notifications. Make it with initWithFrame. Main thread only.
class ZUNPlaceholderRichTextView : public ZUNWarningLengthFlowRichTextView {
public:
    static std::shared_ptr<ZUNPlaceholderRichTextView> initWithFrame(CGRect frame);
    explicit ZUNPlaceholderRichTextView(CGRect frame);
    ~ZUNPlaceholderRichTextView() override;

    // The label and the three editing observations.
    void setupPlaceholderLabelForTextView();
    // The same (the line-fragment padding stays).
    void createPlaceholderLabel();

    const std::shared_ptr<UILabel>& placeholderLabel() const { return placeholder_.label(); }
    bool isEditing() const { return placeholder_.isEditing(); }
    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);
    void setFont(std::shared_ptr<UIFont> font);

    void zun_text_field_updatePlaceholderLabel(bool animated);
    void zun_text_field_didBeginEditing(const NSNotification& notification);
    void zun_text_field_didEndEditing(const NSNotification& notification);
    void zun_text_field_didChanged(const NSNotification& notification);

    void willMoveToSuperview(UIView* newSuperview) override;
    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    ZUNFloatingPlaceholder placeholder_;
};
