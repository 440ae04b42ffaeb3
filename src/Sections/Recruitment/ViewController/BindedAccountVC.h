#pragma once
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class UIButton;
class UIToolbar;

// "通行证" in the security-token host: the passport the token-app account is
// bound to, a row "关联其他通行证" that pushes BindAccountVC (told this
// screen, so a bind there reloads this table), and "解除关联" in a bottom
// bar, which asks first and unbinds (type 3) the bound passport. A successful
// unbind sets the binding state to 1 at once, pops the screen, says
// "解除关联成功" and asks the server for the binding again
// (updateBindState), which posts "UpdatePositionListNotification" when it
// answers. A failure says the message and keeps the screen. Main thread only.
class BindedAccountVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void updateBindState();
    void onTouchUnbindButton();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIToolbar>& toolbar() const { return bar_.toolbar; }
    const std::shared_ptr<UIButton>& unbindBtn() const { return bar_.button; }

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<UITableView> tableView_;
    BottomButtonBar bar_;
};
