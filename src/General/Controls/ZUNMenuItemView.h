#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class NSAttributedString;
class UIImageView;
class UILabel;

// What a menu asks of a row view.
class ZUNMenuItemProtocol {
public:
    virtual ~ZUNMenuItemProtocol() = default;
    virtual std::shared_ptr<NSAttributedString> attributedTitle() const = 0;
    virtual void setAttributedTitle(std::shared_ptr<NSAttributedString> title) = 0;
    virtual const std::string& title() const = 0;
    virtual void setTitle(std::string title) = 0;
    virtual bool selected() const = 0;
    virtual void setSelected(bool selected) = 0;
};

// One row of a menu: an optional left view (an icon), the title and, when
// selected, the check mark "menu_item_checked" at the right. A plain title is
// colorOfDarkerText when selected and colorOfDarkText otherwise; an
// attributed title keeps its own colours. Main thread only.
class ZUNMenuItemView : public UIView, public ZUNMenuItemProtocol {
public:
    ZUNMenuItemView();
    explicit ZUNMenuItemView(CGRect frame);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& checkedImage() const { return checkedImage_; }
    const std::shared_ptr<UIView>& leftViewContainer() const { return leftViewContainer_; }

    bool selected() const override { return selected_; }
    void setSelected(bool selected) override;
    std::shared_ptr<NSAttributedString> attributedTitle() const override { return attributedTitle_; }
    void setAttributedTitle(std::shared_ptr<NSAttributedString> title) override;
    const std::string& title() const override { return title_; }
    void setTitle(std::string title) override;
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    // Null removes it.
    void setLeftView(std::shared_ptr<UIView> view);
    CGSize leftViewSize() const { return leftViewSize_; }
    // Takes effect at the next setupUI.
    void setLeftViewSize(CGSize size) { leftViewSize_ = size; }

    void setupUI();

private:
    void createComponents();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> checkedImage_;
    std::shared_ptr<UIView> leftViewContainer_;
    bool selected_ = false;
    std::shared_ptr<NSAttributedString> attributedTitle_;
    std::string title_;
    std::shared_ptr<UIView> leftView_;
    CGSize leftViewSize_ = CGSizeZero;
};
