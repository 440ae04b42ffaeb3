#pragma once
#include <memory>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class noDataTipsView;

// "我的反馈": the user's earlier feedback (feedback/list), loaded with the HUD
// when the view loads and again, without it, on every
// RefreshFeddbacksNotification until the screen goes. A row shows
// "问题编号：<code>" over the text (two lines at most); a tap opens the record's
// detail page (FeedbackDetailCorvaneGameVC in the "corvaneGame" host, else
// FeedbackDetailVC). A failed load and an empty list show the placeholder and
// no message. Main thread only.
class FeedbacksVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    ~FeedbacksVC() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void reload(bool showHUD);

    // The records of the last answer; null before one and after a failure.
    const Json& feedbacks() const { return feedbacks_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<noDataTipsView>& noDataTips() const { return noDataTips_; }

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    Json feedbacks_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<noDataTipsView> noDataTips_;
    std::shared_ptr<NSObject> observer_;
};

// A read-only row of a feedback detail page: the title and the value in the
// disabled input of a TextFieldCell, no required mark, on a white card with
// square corners and the bottom line shown. The cell keeps the field it shows.
class FeedbackDetailCell : public TextFieldCell {
public:
    FeedbackDetailCell(const std::string& identifier, const std::string& title, const std::string& value);

private:
    std::shared_ptr<FieldObj> shownField_;  // TextFieldCell holds its field weakly
};

// The text row of a feedback detail page: the title "内容" over the text in
// contentTv (the theme's font, grey, unlimited lines) at (12, 35) and the
// cell's width − 22 by its height − 45.
class FBDTextViewCell : public TitleValueCell {
public:
    explicit FBDTextViewCell(const std::string& identifier);
    const std::shared_ptr<UILabel>& contentTv() const { return contentTv_; }
    void layoutSubviews() override;

protected:
    // Where contentTv lies in bounds.
    virtual CGRect contentFrame(CGRect bounds) const;

private:
    std::shared_ptr<UILabel> contentTv_;
};

// "反馈详情": one feedback record as read-only rows: number, category (its
// title among BaseData feedbackTypes, empty when none has the value), e-mail,
// the text (at least 75 points high) and, apart, the state ("已提交" for 0,
// else "已处理"). Set data before the view loads. Main thread only.
class FeedbackDetailVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    Json data;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    double contextHeight() const { return contextHeight_; }

    NSInteger numberOfSectionsInTableView(UITableView&) override { return 2; }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override { return section == 0 ? 4 : 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override { return section == 0 ? 0 : 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;

    // The shown values of a record: its category's title and its state's text.
    static std::string categoryTitle(const Json& record);
    static std::string stateText(const Json& record);

private:
    std::shared_ptr<UITableView> tableView_;
    double contextHeight_ = 75;
};
