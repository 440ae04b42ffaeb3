#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "General/Controls/ZUNExpandableFadeMask.h"
#include "Platform/Foundation/PassKey.h"
#include "Support/RichText/RichTextLabel.h"

class NSAttributedString;
class RichTextLayout;
class UIFont;
class ZUNDropdownButton;
class ZUNExpandableUserLabelView;

using ZUNUserTextLayout = std::shared_ptr<const RichTextLayout>;

// The inner label of a ZUNExpandableUserLabelView: draws the layout its
// owner chose; its intrinsic size is its owner's.
class ZUNExpandableUserLabelViewLabel : public RichTextLabel {
public:
    std::shared_ptr<ZUNExpandableUserLabelView> owner() const { return owner_.lock(); }
    void setOwner(const std::shared_ptr<ZUNExpandableUserLabelView>& owner) { owner_ = owner; }
    CGSize intrinsicContentSize() const override;

private:
    std::weak_ptr<ZUNExpandableUserLabelView> owner_;
};

// User text (a comment's, a quoted parent's) shown from layouts computed
// ahead with the two class operations, never laid out by the view. A text
// whose full layout has minimumNumberOfLinesToBeExpandable rows or more (11)
// shows collapsedLayout (8 rows), its last row fading out under a "展开"
// button over its right end; a tap on the button (or within 44 × 44 points
// around its centre) expands the view for good and runs
// expandedChangedBlock, and the owner reloads the row at its new height.
// Make it with initWithFrame. Main thread only.
class ZUNExpandableUserLabelView : public UIView {
public:
    using ExpandedChangedBlock = std::function<void()>;

    static std::shared_ptr<ZUNExpandableUserLabelView> initWithFrame(CGRect frame);
    ZUNExpandableUserLabelView(PassKey<ZUNExpandableUserLabelView>, CGRect frame);
    void createComponents();

    // The text in a container of the width and unlimited height, all rows.
    static ZUNUserTextLayout layoutForText(const std::shared_ptr<const NSAttributedString>& text, CGFloat width);
    // The same for a text made for it, kept as it is (not copied): nothing may
    // change the text afterwards.
    static ZUNUserTextLayout layoutForHandedOverText(std::shared_ptr<const NSAttributedString> text, CGFloat width);
    // The full layout itself when it has fewer rows than the minimum; else
    // the text in the same container limited to the collapsed row count.
    static ZUNUserTextLayout collapsedLayoutForText(const std::shared_ptr<const NSAttributedString>& text,
                                                    CGFloat width, const ZUNUserTextLayout& layout,
                                                    std::int64_t minimumNumberOfLinesToBeExpandable,
                                                    std::int64_t numberOfLinesWhenNotExpanded);

    bool expanded() const { return expanded_; }
    // The shown layout follows at the next layout pass.
    void setExpanded(bool expanded);
    const std::shared_ptr<UIFont>& preferredTextFont() const { return preferredTextFont_; }
    void setPreferredTextFont(std::shared_ptr<UIFont> font);
    const ZUNUserTextLayout& layout() const { return layout_; }
    void setLayout(ZUNUserTextLayout layout);
    const ZUNUserTextLayout& collapsedLayout() const { return collapsedLayout_; }
    void setCollapsedLayout(ZUNUserTextLayout layout);
    const ExpandedChangedBlock& expandedChangedBlock() const { return expandedChangedBlock_; }
    void setExpandedChangedBlock(ExpandedChangedBlock block) { expandedChangedBlock_ = std::move(block); }
    std::int64_t minimumNumberOfLinesToBeExpandable() const { return minimumLines_; }
    void setMinimumNumberOfLinesToBeExpandable(std::int64_t lines) { minimumLines_ = lines; }
    std::int64_t numberOfLinesWhenNotExpanded() const { return collapsedLines_; }
    void setNumberOfLinesWhenNotExpanded(std::int64_t lines) { collapsedLines_ = lines; }

    const std::shared_ptr<ZUNExpandableUserLabelViewLabel>& label() const { return label_; }
    const std::shared_ptr<ZUNDropdownButton>& button() const { return button_; }
    const ZUNExpandableFadeMask& fadeMask() const { return fadeMask_; }

    // The full layout when expanded; else the collapsed one when there is no
    // full layout or it is long enough to collapse; else the full one.
    ZUNUserTextLayout targetTextLayout() const;
    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;
    void updateLayout();
    void updateButton();
    void updateMaskLayer();
    void touchButton();
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    bool buttonShouldShow() const;

    bool expanded_ = false;
    std::shared_ptr<UIFont> preferredTextFont_;
    ZUNUserTextLayout layout_;
    ZUNUserTextLayout collapsedLayout_;
    ExpandedChangedBlock expandedChangedBlock_;
    std::shared_ptr<ZUNExpandableUserLabelViewLabel> label_;
    std::shared_ptr<ZUNDropdownButton> button_;
    std::int64_t minimumLines_ = 11;
    std::int64_t collapsedLines_ = 8;
    ZUNExpandableFadeMask fadeMask_;
};
