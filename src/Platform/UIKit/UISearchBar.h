#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;
class UISearchBar;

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

// The search controller running a search on the bar (a search display
// controller or a search controller) hears of what the user does there,
// after the bar's delegate.
class PlatformSearchBarController {
public:
    virtual ~PlatformSearchBarController() = default;
    // The bar took the keyboard (before the delegate's textDidBeginEditing).
    virtual void searchBarDidBeginEditing(const std::shared_ptr<UISearchBar>&) {}
    // The user changed the text (after the delegate's textDidChange).
    virtual void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&) {}
    // The cancel button was tapped (after the delegate's cancelButtonClicked).
    virtual void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) {}
};

// The text field of a search bar, as the device draws it: a white rounded
// field with a magnifying glass before the text or placeholder.
class PlatformSearchField : public UITextField {
public:
    CGRect textRectForBounds(CGRect bounds) const override;
    void drawRect(CGRect rect) override;
    // Where the magnifying glass is drawn.
    static CGRect glassRectForBounds(CGRect bounds);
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
    // The cancel button ("取消" on a Chinese device, "Cancel" otherwise) is a
    // button at the bar's right end while shown: a finger on it, or
    // clickCancelButton, taps it.
    void setShowsCancelButton(bool shows, bool animated = false);
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }
    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color) { barTintColor_ = std::move(color); }
    // The background image stretched over the bar, else the bar tint, else
    // the device's light grey; the field is drawn over it.
    void drawRect(CGRect rect) override;

    std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UISearchBarDelegate>& delegate);
    const std::shared_ptr<UITextField>& searchField() const { return field_; }
    // Held weakly; the latest one set runs the bar's search.
    std::shared_ptr<PlatformSearchBarController> platformSearchController() const { return controller_.lock(); }
    void platformSetSearchController(const std::shared_ptr<PlatformSearchBarController>& controller);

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
    std::shared_ptr<UIButton> cancelButton_;
    std::optional<std::string> placeholder_;
    bool showsCancelButton_ = false;
    bool wired_ = false;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIColor> barTintColor_;
    std::weak_ptr<UISearchBarDelegate> delegate_;
    std::weak_ptr<PlatformSearchBarController> controller_;
};
