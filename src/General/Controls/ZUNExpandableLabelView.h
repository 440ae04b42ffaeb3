#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "General/Controls/ZUNExpandableFadeMask.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UITapGestureRecognizer;
class ZUNDropdownButton;
class ZUNExpandableLabelView;

// The label inside a ZUNExpandableLabelView: text set on it from outside
// becomes the control's full text.
class ZUNExpandableLabelViewLabel : public UILabel {
public:
    std::shared_ptr<ZUNExpandableLabelView> owner() const { return owner_.lock(); }
    void setOwner(const std::shared_ptr<ZUNExpandableLabelView>& owner) { owner_ = owner; }
    bool suppressUpdateOwner() const { return suppressUpdateOwner_; }
    void setSuppressUpdateOwner(bool suppress) { suppressUpdateOwner_ = suppress; }

    void setText(std::optional<std::string> text);
    void setAttributedText(std::shared_ptr<NSAttributedString> text);

private:
    void passTextToOwner();

    std::weak_ptr<ZUNExpandableLabelView> owner_;
    bool suppressUpdateOwner_ = false;
};

// Long attributed text cut to a few lines (whitespace squeezed) with a
// "展开" button and arrow at the end of the last line, which fades out
// towards the button. The button expands (cross-dissolving over 0.5 s);
// with tapToContract a tap on the view toggles. Class methods estimate the
// height a cell's text will take before any view exists. Make it with
// initWithFrame. Main thread only.
class ZUNExpandableLabelView : public UIView {
public:
    using ExpandedChangedBlock = std::function<void()>;

    static std::shared_ptr<ZUNExpandableLabelView> initWithFrame(CGRect frame);
    ZUNExpandableLabelView(PassKey<ZUNExpandableLabelView>, CGRect frame);

    void createComponents();

    const std::shared_ptr<ZUNExpandableLabelViewLabel>& label() const { return label_; }
    const std::shared_ptr<ZUNDropdownButton>& button() const { return button_; }
    const std::shared_ptr<NSAttributedString>& text() const { return text_; }
    // Stores a copy and the collapsed form; the layout follows at the next
    // layout pass.
    void setText(const std::shared_ptr<NSAttributedString>& text);
    const std::shared_ptr<NSAttributedString>& collapsedText() const { return collapsedText_; }

    CGSize expandButtonMinimumSize() const { return expandButtonMinimumSize_; }
    void setExpandButtonMinimumSize(CGSize size);
    bool mustShowButtonWhenNotExpanded() const { return mustShowButtonWhenNotExpanded_; }
    void setMustShowButtonWhenNotExpanded(bool must);
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // Animated: inside a 0.5 s cross-dissolve of the superview.
    void setExpanded(bool expanded, bool animate);
    bool keepWhitespaceAtEndsWhenNotExpanded() const { return keepWhitespaceAtEnds_; }
    void setKeepWhitespaceAtEndsWhenNotExpanded(bool keep) { keepWhitespaceAtEnds_ = keep; }
    bool compressWhenCollapsed() const { return compressWhenCollapsed_; }
    void setCompressWhenCollapsed(bool compress) { compressWhenCollapsed_ = compress; }
    std::int64_t minimumNumberOfLinesToBeExpandable() const { return minimumLines_; }
    void setMinimumNumberOfLinesToBeExpandable(std::int64_t lines);
    std::int64_t numberOfLinesWhenNotExpanded() const { return collapsedLines_; }
    void setNumberOfLinesWhenNotExpanded(std::int64_t lines);
    bool tapToContract() const { return tapToContract_; }
    void setTapToContract(bool tapToContract);
    const ExpandedChangedBlock& expandedChangedBlock() const { return expandedChangedBlock_; }
    void setExpandedChangedBlock(ExpandedChangedBlock block) { expandedChangedBlock_ = std::move(block); }
    const ZUNExpandableFadeMask& fadeMask() const { return fadeMask_; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    // Whether the collapsed text shows now.
    bool isCollapsed() const { return collapsed_; }

    void touchButton();
    void onTapGesture();
    void updateUI();
    void updateLayout();
    void updateButtonTitle();
    void updateButtonEdgeInsets();
    void setMaskLayerWithGradientFrame(CGRect gradientFrame);
    CGFloat estimateHeightWithWidth(CGFloat width) const;
    CGRect labelContentFrame() const;
    void layoutSubviews() override;
    // The height the control shows at the width: the estimate below for the
    // text, the line counts and the expanded state (0 without a text).
    CGSize sizeThatFits(CGSize size) const override;
    // No width of its own; the height sizeThatFits answers at the label's
    // preferredMaxLayoutWidth (its own width while that is 0), so a cell
    // that lays it out at its natural height gets what its row counted.
    CGSize intrinsicContentSize() const override;

    static CGFloat estimatedHeightForAttributedString(const NSAttributedString& text, CGFloat width,
                                                      std::int64_t minimumNumberOfLinesToBeExpandable,
                                                      std::int64_t numberOfLinesWhenNotExpanded, bool expanded);
    static CGFloat estimatedHeightWithDefaultSettingForAttributedString(const NSAttributedString& text, CGFloat width,
                                                                        bool expanded);

private:
    std::shared_ptr<ZUNExpandableLabelViewLabel> label_;
    std::shared_ptr<ZUNDropdownButton> button_;
    std::shared_ptr<NSAttributedString> text_;
    std::shared_ptr<NSAttributedString> collapsedText_;
    CGSize expandButtonMinimumSize_ = CGSizeZero;
    bool mustShowButtonWhenNotExpanded_ = false;
    bool expanded_ = false;
    bool keepWhitespaceAtEnds_ = false;
    bool compressWhenCollapsed_ = true;
    std::int64_t minimumLines_ = 6;
    std::int64_t collapsedLines_ = 3;
    bool tapToContract_ = false;
    ExpandedChangedBlock expandedChangedBlock_;
    ZUNExpandableFadeMask fadeMask_;
    std::shared_ptr<UITapGestureRecognizer> tapGesture_;
    bool collapsed_ = false;
};
