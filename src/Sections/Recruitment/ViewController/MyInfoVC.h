#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class FieldObj;
class InputTableView;
class UIButton;
class UIToolbar;

// "我的信息": the user's account details on the recruitment server, loaded
// once when the view loads (account/editInfo) into eight rows: the passport
// (shown, not editable, never sent), name (15 at most), sex ("男" 1, "女" 2),
// mobile number, e-mail address (140 at most), working years (BaseData
// workingYears), highest degree (the reply's "highDegreeStrList") and school
// (33 at most). No row is required. "重置" puts back the values of that load;
// "提交" checks the text rows in order (length, then, for a typed mobile
// number or address, its spaces removed and its form) and sends the seven
// others (account/update), an unchosen list as -9999. A failed check says
// its message and, once the tip closes, brings the row into view and shakes
// it. A failed load shows empty rows and no message. Main thread only.
class MyInfoVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setInfoValue();
    void onTouchSubmmit();
    void onTouchReset();

    const std::vector<std::shared_ptr<FieldObj>>& fields() const { return fields_; }
    const Json& myInfo() const { return myInfo_; }
    const std::shared_ptr<InputTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIToolbar>& toolbar() const { return bar_.toolbar; }
    const std::shared_ptr<UIButton>& submitBtn() const { return bar_.button; }
    const std::shared_ptr<UIButton>& resetBtn() const { return resetBtn_; }

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 50; }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0; }

private:
    std::shared_ptr<FieldObj> passportField_, nameField_, genderField_, mobileField_, emailField_, workingYearField_,
        eduLevelField_, schoolField_;
    std::vector<std::shared_ptr<FieldObj>> fields_;
    Json myInfo_;
    std::shared_ptr<InputTableView> tableView_;
    std::shared_ptr<UIButton> resetBtn_;
    BottomButtonBar bar_;
};
