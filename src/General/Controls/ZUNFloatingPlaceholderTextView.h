#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNFloatingPlaceholder.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class NSNotification;
class UIFont;
class UILabel;
class UIView;

// The floating placeholder of the plain and the rich placeholder text views,
// written once over their length-warning base (ZUNWarningLengthFlowTextView or
// ZUNWarningLengthFlowRichTextView): a ZUNFloatingPlaceholder that follows the
// view's own begin, end and change notifications. Only the two concrete
// classes make one (ZUNPlaceholderTextView, ZUNPlaceholderRichTextView),
// through their initWithFrame. Main thread only.
template <class WarningTextView>
class ZUNFloatingPlaceholderTextView : public WarningTextView {
public:
    ~ZUNFloatingPlaceholderTextView() override;

    // The label and the three editing observations.
    void setupPlaceholderLabelForTextView();
    // The same; the plain view also drops its line-fragment padding (text
    // starts at the left edge like the placeholder), the rich one keeps it.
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

protected:
    explicit ZUNFloatingPlaceholderTextView(CGRect frame);

private:
    ZUNFloatingPlaceholder placeholder_;
};
