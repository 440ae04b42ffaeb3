#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/ButtonCell.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class BindedAccountVC;
class FieldObj;
class InputTableView;

// The passport and password rows of BindAccountVC: white, no selection, no
// content border.
class BATextFieldCell : public TextFieldCell {
public:
    BATextFieldCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    void layoutSubviews() override;
};

// The "关联" row: a themed button filling the cell inset by 10, and a
// hairline at the bottom.
class BAButtonCell : public ButtonCell {
public:
    BAButtonCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    const std::shared_ptr<UIView>& bottomLine() const { return bottomLine_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> bottomLine_;
};

// "关联通行证": binds a passport to the token-app account, either one of the
// user's other passports the server offers (a tap, a confirmation, type 1)
// or one typed with its password ("关联", type 2; checked in order: a
// passport, an e-mail address, a password). The offered passports are
// AppInfo userPassports less the bound one, taken when the view loads; without
// any the screen shows only the typing section.
//
// A successful bind sets the binding state to 2 at once, pops the screen, says
// "关联通行证成功" and asks the server for the binding again (updateBindState):
// its answer posts "UpdatePositionListNotification" and reloads the table of
// bindedAccountVC while that screen lives. A failure says the message and
// keeps everything. A tap on a row while the keyboard is up only ends the
// typing. Main thread only.
class BindAccountVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::weak_ptr<BindedAccountVC> bindedAccountVC;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void updateBindState();
    void onTouchBindButton();

    const std::shared_ptr<InputTableView>& tableView() const { return tableView_; }
    const std::vector<std::string>& unbindedPassports() const { return unbindedPassports_; }
    const std::shared_ptr<FieldObj>& passportField() const { return passportField_; }
    const std::shared_ptr<FieldObj>& passwordField() const { return passwordField_; }

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    // The section of the typing rows: 1 with offered passports, else 0.
    NSInteger entrySection() const;
    void bind(std::int64_t type, const std::string& passport, const std::string& password);

    std::shared_ptr<InputTableView> tableView_;
    std::shared_ptr<FieldObj> passportField_;
    std::shared_ptr<FieldObj> passwordField_;
    std::vector<std::string> unbindedPassports_;
};

// The end of a bind or unbind on the screen that asked: the HUD goes; on
// success the binding state becomes newState, the screen pops and says
// successTips (answers true, the caller then asks the server again); on
// failure the message shows as a failure tip (answers false).
bool finishPassportOperation(UIViewController& screen, bool success, const std::optional<std::string>& message,
                             std::int32_t newState, const std::string& successTips);
