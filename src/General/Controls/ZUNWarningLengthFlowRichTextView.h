#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNLengthWarningBadge.h"
#include "Support/RichText/TextView.h"

// The rich-text twin of ZUNWarningLengthFlowTextView: the same "-N" badge
// and state block, counting the plain string of the attributed text (each
// inline emoji counts one). Pasting and copying carry plain text only. Make
// it with initWithFrame. Main thread only.
class ZUNWarningLengthFlowRichTextView : public TextView {
public:
    static std::shared_ptr<ZUNWarningLengthFlowRichTextView> initWithFrame(CGRect frame);
    explicit ZUNWarningLengthFlowRichTextView(CGRect frame);
    ~ZUNWarningLengthFlowRichTextView() override;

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
    void contentOffsetDidChange() override;

private:
    std::unique_ptr<ZUNLengthWarningBadge> badge_;
};
