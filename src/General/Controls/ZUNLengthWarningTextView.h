#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNLengthWarningBadge.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/UIGeometry.h"

class NSAttributedString;
class NSNotification;
class UIFont;
class UILabel;

// The length warning of the plain and the rich length-warning text views,
// written once over their base (UITextView or the rich TextView): a
// ZUNLengthWarningBadge kept in the visible bottom-right corner and up to date
// as the text, the font, the insets, the bounds and the scroll position change.
// The plain view counts its text, the rich one the plain string of its
// attributed text; the rich one also carries plain text only when pasting and
// copying. Only the two concrete classes make one (ZUNWarningLengthFlowTextView,
// ZUNWarningLengthFlowRichTextView), through their initWithFrame. Main thread
// only.
template <class TextViewBase>
class ZUNLengthWarningTextView : public TextViewBase {
public:
    ~ZUNLengthWarningTextView() override;

    // The badge and the text-changed observation.
    void createComponents();

    const std::shared_ptr<UILabel>& warningLabel() const { return badge_->label(); }
    std::int64_t lengthThreshold() const { return badge_->lengthThreshold(); }
    // 0 or below is ignored.
    void setLengthThreshold(std::int64_t threshold);
    const ZUNLengthWarningBadge::WarningStateChangedBlock& warningStateChangedBlock() const {
        return badge_->warningStateChangedBlock();
    }
    void setWarningStateChangedBlock(ZUNLengthWarningBadge::WarningStateChangedBlock block) {
        badge_->setWarningStateChangedBlock(std::move(block));
    }

    void setText(std::optional<std::string> text);
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    void setFont(std::shared_ptr<UIFont> font);
    void setBounds(CGRect bounds);
    void setTextContainerInset(UIEdgeInsets inset);

    void textViewTextChanged(const NSNotification& notification);
    void updateUI();
    void updateWarningLabelFrame();

    void layoutSubviews() override;

protected:
    explicit ZUNLengthWarningTextView(CGRect frame);
    // Scrolling moves the bounds: the badge follows the visible corner.
    void contentOffsetDidChange() override;

private:
    std::unique_ptr<ZUNLengthWarningBadge> badge_;
};
