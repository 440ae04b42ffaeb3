#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Controls/ZUNExpandableFadeMask.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UIButton;
class UIColor;
class UIFont;
class UILabel;

// The simple expandable label (game page, line-up cells): a label cut to a
// few lines with a blue "展开" button and arrow at the end of its last line,
// which fades out towards the button. A tap expands it for good (the owner
// may set expanded either way). Line counts are taken at preferredWidth.
// Make it with initWithFrame. Main thread only.
class ZUNExpandableLabel : public UIView {
public:
    using ExpandedChangedBlock = std::function<void()>;

    static std::shared_ptr<ZUNExpandableLabel> initWithFrame(CGRect frame);
    static std::shared_ptr<ZUNExpandableLabel> initWithFrame(CGRect frame, CGFloat preferredWidth);
    ZUNExpandableLabel(PassKey<ZUNExpandableLabel>, CGRect frame);

    void createComponents();

    bool expandButtonFillLabel() const { return expandButtonFillLabel_; }
    void setExpandButtonFillLabel(bool fill) { expandButtonFillLabel_ = fill; }
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    std::int64_t minimumNumberOfLinesToBeExpandable() const { return minimumLines_; }
    void setMinimumNumberOfLinesToBeExpandable(std::int64_t lines) { minimumLines_ = lines; }
    std::int64_t numberOfLinesWhenNotExpanded() const { return collapsedLines_; }
    void setNumberOfLinesWhenNotExpanded(std::int64_t lines) { collapsedLines_ = lines; }
    const ExpandedChangedBlock& expandedChangedBlock() const { return expandedChangedBlock_; }
    void setExpandedChangedBlock(ExpandedChangedBlock block) { expandedChangedBlock_ = std::move(block); }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIButton>& expandButton() const { return expandButton_; }
    const ZUNExpandableFadeMask& fadeMask() const { return fadeMask_; }

    // Forwarded to the label.
    std::optional<std::string> text() const;
    void setText(std::optional<std::string> text);
    std::shared_ptr<NSAttributedString> attributedText() const;
    // Also gives the button's title the font of the text's last character.
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    std::shared_ptr<UIColor> textColor() const;
    void setTextColor(std::shared_ptr<UIColor> color);
    CGFloat preferredWidth() const;
    void setPreferredWidth(CGFloat width);

    void expandButtonTouched();
    void updateLayout();
    void updateButton();
    void setMaskLayerWithGradientFrame(CGRect gradientFrame);

    CGSize intrinsicContentSize() const override;
    // The label's: its text at the width in the current line count.
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    // Without expandButtonFillLabel the button keeps only touches near its
    // title (the title's frame and a 44-point square around its centre);
    // elsewhere the view takes them.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    bool expandButtonFillLabel_ = true;
    bool expanded_ = false;
    std::int64_t minimumLines_ = 6;
    std::int64_t collapsedLines_ = 3;
    ExpandedChangedBlock expandedChangedBlock_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIButton> expandButton_;
    ZUNExpandableFadeMask fadeMask_;
};
