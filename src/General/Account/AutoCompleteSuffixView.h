#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class NSNotification;
class UITextField;
class AutoCompleteSuffixView;

// Told when the user chose a suggested address.
class AutoCompleteSuffixViewDelegate {
public:
    virtual ~AutoCompleteSuffixViewDelegate() = default;
    virtual void autoCompleteSuffixViewDidSelectItemWithSuffix(AutoCompleteSuffixView& view,
                                                               const std::string& suggestion) {
        (void)view;
        (void)suggestion;
    }
};

// A row whose text starts leftPadding points from the cell's left edge.
class AutoCompleteSuffixCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;

    CGFloat leftPadding() const { return leftPadding_; }
    void setLeftPadding(CGFloat padding);
    void layoutSubviews() override;

private:
    CGFloat leftPadding_ = 0;
};

// A drop-down list under an e-mail field: the name typed so far joined to
// each mail domain, narrowed as the user types; choosing a row puts the
// address into the field. The owner adds it to the field's parent view,
// above what it may cover. It observes the field's text changes until it is
// released. Make it with initWithInputField. Main thread only.
class AutoCompleteSuffixView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "SuggestionTableViewCell";
    static constexpr CGFloat kRowHeight = 33;

    static std::shared_ptr<AutoCompleteSuffixView> initWithInputField(const std::shared_ptr<UITextField>& field,
                                                                      std::vector<std::string> suffixs);
    AutoCompleteSuffixView(PassKey<AutoCompleteSuffixView>, CGRect frame);

    std::shared_ptr<UITextField> bindedTextField() const { return bindedTextField_.lock(); }
    const std::vector<std::string>& suffixs() const { return suffixs_; }
    void setSuffixs(std::vector<std::string> suffixs) { suffixs_ = std::move(suffixs); }
    // The rows shown (every reader goes through this).
    virtual std::vector<std::string>& suggestions() { return suggestions_; }
    std::shared_ptr<AutoCompleteSuffixViewDelegate> autoCompleteSuffixViewdelegate() const { return delegate_.lock(); }
    void setAutoCompleteSuffixViewdelegate(const std::shared_ptr<AutoCompleteSuffixViewDelegate>& delegate) {
        delegate_ = delegate;
    }
    bool roundedBorder() const { return roundedBorder_; }
    // Corner radius 8 pt, or 0.
    void setRoundedBorder(bool rounded);
    CGFloat cellLeftPadding() const { return cellLeftPadding_; }
    void setCellLeftPadding(CGFloat padding) { cellLeftPadding_ = padding; }
    // No limit when 0 or below.
    CGFloat maxDisplayHeight() const { return maxDisplayHeight_; }
    void setMaxDisplayHeight(CGFloat height) { maxDisplayHeight_ = height; }

    void handleTextChange(const NSNotification& notification);
    void updateSuggestionList(const std::string& text);
    // Each layout pass also moves the list back under the field, at the
    // field's width (its height kept).
    void layoutSubviews() override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    // For subclasses, whose factories finish the set-up.
    explicit AutoCompleteSuffixView(CGRect frame);
    void setupWithInputField(const std::shared_ptr<UITextField>& field, std::vector<std::string> suffixs);

private:
    std::weak_ptr<UITextField> bindedTextField_;
    std::vector<std::string> suffixs_;
    std::vector<std::string> suggestions_;
    std::weak_ptr<AutoCompleteSuffixViewDelegate> delegate_;
    bool roundedBorder_ = true;
    CGFloat cellLeftPadding_ = 5;
    CGFloat maxDisplayHeight_ = -1;
};

// The login screen's variant: the app's look, rows of 100 design points,
// recently used accounts that match the typed text first, whitespace removed.
class ZUNLoginAutoCompleteSuffixView : public AutoCompleteSuffixView {
public:
    static std::shared_ptr<ZUNLoginAutoCompleteSuffixView> initWithInputField(const std::shared_ptr<UITextField>& field,
                                                                              std::vector<std::string> suffixs);
    ZUNLoginAutoCompleteSuffixView(PassKey<ZUNLoginAutoCompleteSuffixView>, CGRect frame);

    std::vector<std::string> recentPassmereArray;

    // The text without any whitespace or line-break characters.
    static std::string removeSpaceString(const std::string& text);
    // The recent accounts that begin with the field's text (spaces removed).
    std::vector<std::string> currentMatchRecentPassmere() const;

    // The matching recent accounts first (each once), then the generated
    // addresses not among them; changed in place.
    std::vector<std::string>& suggestions() override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
};
