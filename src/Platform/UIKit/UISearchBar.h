#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIImage;
class UISearchBar;
class UITextField;

// Optional methods answer their defaults.
class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(const std::shared_ptr<UISearchBar>&) { return true; }
    virtual void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>&) {}
    virtual void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>&) {}
    virtual void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&, const std::string&) {}
    virtual void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>&) {}
    virtual void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) {}
};

// A search field in a bar. Typing goes to its text field (searchField());
// each typed change tells the delegate textDidChange, the return key
// searchButtonClicked, clickCancelButton cancelButtonClicked. Setting text
// from code tells nobody.
class UISearchBar : public UIView {
public:
    UISearchBar();
    explicit UISearchBar(CGRect frame);

    std::string text() const;
    void setText(std::optional<std::string> text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder);
    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows, bool /*animated*/ = false) { showsCancelButton_ = shows; }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }
    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }

    std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UISearchBarDelegate>& delegate);
    const std::shared_ptr<UITextField>& searchField() const { return field_; }

    // The cancel button's tap (only while it is shown).
    bool clickCancelButton();

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponderOrEditing() const;
    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, 44); }

private:
    void wireField();

    std::shared_ptr<UITextField> field_;
    std::optional<std::string> placeholder_;
    bool showsCancelButton_ = false;
    bool wired_ = false;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIColor> barTintColor_;
    std::weak_ptr<UISearchBarDelegate> delegate_;
};
