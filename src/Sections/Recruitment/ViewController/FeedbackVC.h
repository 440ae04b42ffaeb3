#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/View/CellTextField.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class FieldObj;
class InputTableView;

// The posted name after every successful feedback submission; the list of
// earlier feedback reloads on it.
inline constexpr const char* kRefreshFeddbacksNotification = "RefreshFeddbacksNotification";
// The category value that means none is chosen.
inline constexpr std::int64_t kFeedbackNoCategory = -1;

// What keeps a feedback from being sent, in the order the form asks it
// (`missingType` when no category is chosen), or nothing.
std::optional<std::string> feedbackProblem(std::int64_t type, const std::string& missingType, const std::string& email,
                                           const std::string& content);
// Sends a feedback under the progress HUD. A failure shows "反馈失败"; a
// success runs `sent` (the form empties its text), tells the list of earlier
// feedback and thanks the user. Main thread only; so is `sent`.
void submitFeedback(std::int64_t type, const std::string& email, const std::string& content,
                    std::function<void()> sent);

// The category row of the feedback form: a white rounded card with the value
// button, no title, no disclosure, no bottom line.
class FeedbackButtonCell : public ListCell {
public:
    FeedbackButtonCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    void layoutSubviews() override;
};

// The e-mail row: a white rounded card holding the text input only.
class FeedbackTextFieldCell : public TextFieldCell {
public:
    FeedbackTextFieldCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    void layoutSubviews() override;
};

// The feedback text row: a white rounded card holding a text view that writes
// its text into field when editing ends.
class FeedbackTextViewCell : public UITableViewCell, public TextViewObserver {
public:
    FeedbackTextViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    // Made by the screen (the view observes the cell, which must be shared).
    void observeTextView(const std::shared_ptr<FeedbackTextViewCell>& self);
    const std::shared_ptr<CellTextView>& textView() const { return textView_; }
    std::shared_ptr<FieldObj> field() const { return field_.lock(); }
    void setField(const std::shared_ptr<FieldObj>& field);
    void textViewDidEndEditing(const std::shared_ptr<CellTextView>& view) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<CellTextView> textView_;
    std::weak_ptr<FieldObj> field_;
};

// "反馈意见": one feedback (category, contact e-mail, text) sent to the
// recruitment server. The category starts as the first of BaseData
// feedbackTypes (none: value 0, no text), the e-mail as AppInfo
// bindedPassport. "提交" checks, in order: a category (value -1 is none,
// "请选择问题类别"), an e-mail ("请输入您的邮箱", then "邮箱格式不正确") and a
// text ("请输入要反馈的问题或建议"). Success clears the text, posts
// RefreshFeddbacksNotification and says "反馈成功"; a failure says "反馈失败"
// and keeps everything. Main thread only.
class FeedbackVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void onTouchSubmit();

    const std::shared_ptr<FieldObj>& typeField() const { return typeField_; }
    const std::shared_ptr<FieldObj>& emailField() const { return emailField_; }
    const std::shared_ptr<FieldObj>& contentField() const { return contentField_; }
    const std::shared_ptr<InputTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& submitBtn() const { return bar_.button; }

    NSInteger numberOfSectionsInTableView(UITableView&) override { return 4; }
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override { return section == 0 ? 15 : 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;

    // The note under the form, with the contact e-mail when there is one.
    static std::string informationText();

private:
    std::shared_ptr<FieldObj> typeField_;
    std::shared_ptr<FieldObj> emailField_;
    std::shared_ptr<FieldObj> contentField_;
    std::shared_ptr<InputTableView> tableView_;
    BottomButtonBar bar_;
};
