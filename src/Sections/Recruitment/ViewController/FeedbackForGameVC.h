#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/HRAutoCompleteSuffixView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/FeedbackMainVC.h"
#include "Sections/Recruitment/ViewController/FeedbacksVC.h"

class ListItemObj;
class NSNotification;
class UIButton;
class UILabel;
class UIScrollView;
class UITapGestureRecognizer;
class UITouch;
class ZUNPlaceholderTextView;
class ZUNTextField;

// The feedback container of the game community host: FeedbackMainVC with
// FeedbackForGameVC as its form.
class FeedbackForGameMainVC : public FeedbackMainVC {
public:
    using FeedbackMainVC::FeedbackMainVC;

protected:
    std::shared_ptr<UIViewController> makeInputPage() override;
};

// The feedback form of the game community host, laid out in code: a scroll
// view holding the category button, a floating-label e-mail input (starting as
// AppInfo passport, with the e-mail completion list while it is edited), a
// floating-label text view and "提交". A tap or an up or down swipe outside a
// suggestion ends editing (the tap refuses a touch on a row of the open
// completion list while the e-mail is edited, so the row is chosen). While the keyboard is up the form scrolls by 80 on
// screens of 568 to 666 points, by 130 (e-mail) or 155 (text) below 568, not
// at all from 667 on. Checks, in order, on the inputs as typed (blanks are not
// removed): a category whose value is not -1 ("请选择问题类型"), an e-mail
// ("请输入您的邮箱", "邮箱格式不正确"), a text ("请输入要反馈的问题或建议").
// Success clears the text, posts RefreshFeddbacksNotification and says
// "反馈成功", after the answer's handling has returned. Main thread only.
class FeedbackForGameVC : public BaseVC, public HRAutoCompleteSuffixViewDelegate, public UIGestureRecognizerDelegate {
public:
    ~FeedbackForGameVC() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void questionTypeHandle();
    void commitBtnHandle();
    void endEditing();
    void autoCompleteSuffixViewDidSelectItemWithSuffix(HRAutoCompleteSuffixView& list,
                                                       const std::string& suffix) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& recognizer,
                                             const std::shared_ptr<UITouch>& touch) override;

    const std::shared_ptr<UIScrollView>& scrollviewContentView() const { return scroll_; }
    const std::shared_ptr<UIButton>& questionTypeBtn() const { return questionTypeBtn_; }
    const std::shared_ptr<ZUNTextField>& emailInput() const { return emailInput_; }
    const std::shared_ptr<ZUNPlaceholderTextView>& suggestionInput() const { return suggestionInput_; }
    const std::shared_ptr<UIButton>& commitBtn() const { return commitBtn_; }
    const std::shared_ptr<UILabel>& tipsLab() const { return tipsLab_; }
    const std::shared_ptr<ListItemObj>& curSelectedType() const { return curSelectedType_; }
    const std::shared_ptr<HRAutoCompleteSuffixView>& autoCompleteSuffixView() const { return suggestions_; }
    double contentHeight() const { return contentHeight_; }

private:
    void selectType(const std::shared_ptr<ListItemObj>& type);
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void emailDidBeginEditing();

    std::shared_ptr<UIScrollView> scroll_;
    std::shared_ptr<UILabel> questionTypeTitleLabel_;
    std::shared_ptr<UIButton> questionTypeBtn_;
    std::shared_ptr<ZUNTextField> emailInput_;
    std::shared_ptr<ZUNPlaceholderTextView> suggestionInput_;
    std::shared_ptr<UIButton> commitBtn_;
    std::shared_ptr<UILabel> tipsLab_;
    std::shared_ptr<ListItemObj> curSelectedType_;
    std::shared_ptr<HRAutoCompleteSuffixView> suggestions_;
    std::shared_ptr<UITapGestureRecognizer> tapGusture_;
    std::shared_ptr<NSObject> beginObserver_;
    double contentHeight_ = 472;
};

// A read-only row of the game community host's feedback detail: the title
// (grey, at (15, 5), the cell's titleWidth by 20) above the value (grey,
// left-aligned, moved to x 15, y 30), clear backgrounds, no lines.
class FeedbackDetailCorvaneGameCell : public FeedbackDetailCell {
public:
    FeedbackDetailCorvaneGameCell(const std::string& identifier, const std::string& title, const std::string& value);
    void layoutSubviews() override;
};

// The text row of the game community host's feedback detail: clear, the
// title at (15, 0, 150, 50), the text in contentTv at (11, 35) and the cell's
// width − 25 by its height − 50.
class FBDTextViewCorvaneGameCell : public FBDTextViewCell {
public:
    explicit FBDTextViewCorvaneGameCell(const std::string& identifier);
    void layoutSubviews() override;

protected:
    CGRect contentFrame(CGRect bounds) const override;
};

// "详情": one feedback record in the game community host, title above value,
// five rows in one section (the state last); the text row is its measured
// height + 85 points. Set data before the view loads. Main thread only.
class FeedbackDetailCorvaneGameVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    Json data;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    double textHeight() const { return textHeight_; }

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 5; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        return indexPath.row == 3 ? textHeight_ + 85 : 65;
    }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 15; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;

private:
    std::shared_ptr<UITableView> tableView_;
    double textHeight_ = 0;
};
