#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNLengthWarningBadge.h"
#include "Platform/UIKit/UITextView.h"

class NSNotification;

// A text view that lets the user write past a length threshold and shows,
// in its visible bottom-right corner, a red "-N" badge while the text is N
// characters too long (composed character sequences; white space only counts
// 0). Nothing is refused. Make it with initWithFrame (the set-up needs the
// object's shared pointer). Main thread only.
class ZUNWarningLengthFlowTextView : public UITextView {
public:
    static std::shared_ptr<ZUNWarningLengthFlowTextView> initWithFrame(CGRect frame);
    explicit ZUNWarningLengthFlowTextView(CGRect frame);
    ~ZUNWarningLengthFlowTextView() override;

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
    // Scrolling moves the bounds: the badge follows the visible corner.
    void contentOffsetDidChange() override;

private:
    std::unique_ptr<ZUNLengthWarningBadge> badge_;
};
