#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNFloatingPlaceholder.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"

// A length-warning text view with a floating placeholder: it rests over the
// first line while the view is empty and idle and floats at 67 % above the
// text while the user edits or text is present. The placeholder label lives
// in the view's superview, so it does not scroll with the text; the view's
// top content inset leaves it room. Make it with initWithFrame. Main thread
// only.
class ZUNPlaceholderTextView : public ZUNWarningLengthFlowTextView {
public:
    static std::shared_ptr<ZUNPlaceholderTextView> initWithFrame(CGRect frame);
    explicit ZUNPlaceholderTextView(CGRect frame);
    ~ZUNPlaceholderTextView() override;

    // The label and the three editing observations.
    void setupPlaceholderLabelForTextView();
    // The same, and no line-fragment padding (text starts at the left edge
    // like the placeholder).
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
