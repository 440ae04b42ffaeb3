#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIControl.h"

class UIImageView;
class UILabel;

// A tappable bar: the title on the left, an optional hint view and the
// disclosure arrow "tableViewCellRightArrow" on the right, and a highlight
// over the whole bar while it is pressed or selected. Main thread only.
class ZUNTitleDisclosureBarControl : public UIControl {
public:
    ZUNTitleDisclosureBarControl();
    explicit ZUNTitleDisclosureBarControl(CGRect frame);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& disclosureImageView() const { return disclosureImageView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }
    const std::shared_ptr<UIView>& hintView() const { return hintView_; }
    // Null removes it.
    void setHintView(std::shared_ptr<UIView> view);
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

private:
    void createComponents();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> disclosureImageView_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIView> hintView_;
};
