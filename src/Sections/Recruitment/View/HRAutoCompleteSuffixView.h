#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"

class HRAutoCompleteSuffixView;
class NSNotification;
class UITextField;

class HRAutoCompleteSuffixViewDelegate {
public:
    virtual ~HRAutoCompleteSuffixViewDelegate() = default;
    // The whole address chosen.
    virtual void autoCompleteSuffixViewDidSelectItemWithSuffix(HRAutoCompleteSuffixView&, const std::string&) {}
};

// The drop-down list under an e-mail field offering whole addresses: the part
// typed before the first "@" joined with each mail domain of suffixs, kept
// when it begins with the typed text (case-sensitive; an empty text offers
// nothing). It follows the bound field's text changes (rebuild, then open:
// 0.1 s, linear, to rows × 40 capped at maxDisplayHeight) and closes on a
// keyboard will-hide while open and not animating (0.1 s to height 0, alpha
// 0.2). No offers, or a single offer equal to the text, hide it. Choosing a
// row fills the field, hides the list, ends the field's editing and tells the
// delegate. Made only through initWithInputField. Main thread only.
class HRAutoCompleteSuffixView : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kRowHeight = 40;

    static std::shared_ptr<HRAutoCompleteSuffixView> initWithInputField(const std::shared_ptr<UITextField>& field);
    ~HRAutoCompleteSuffixView() override;

    // The nine mail domains offered, in order.
    static const std::vector<std::string>& defaultSuffixs();

    std::weak_ptr<UITextField> bindedTextField;
    std::vector<std::string> suffixs;
    std::vector<std::string> suggestions;
    double cellLeftPadding = 10;
    double maxDisplayHeight = 150;
    bool isOpen = false;
    bool isAnimating = false;
    std::weak_ptr<HRAutoCompleteSuffixViewDelegate> autoCompleteSuffixViewdelegate;

    bool roundedBorder() const { return roundedBorder_; }
    void setRoundedBorder(bool rounded);

    void updateSuggestionList(const std::string& text);
    void openAutoSuffixViewOn();
    void closeAutoSuffixView();

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    explicit HRAutoCompleteSuffixView(CGRect frame);
    void textDidChange(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);

    bool roundedBorder_ = true;
};
