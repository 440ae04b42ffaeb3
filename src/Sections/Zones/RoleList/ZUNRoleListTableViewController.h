#pragma once

#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"

class ZUNSpecialAreaRoleModel;

// The player's roles in one game ("角色列表"), one row each in server order:
// picture, name, level and server, and an arrow on rows whose entry the
// entry router can open; a tap on such a row pushes that screen, other rows
// ignore taps. It only shows roles: it chooses, stores and announces nothing.
//
// Loads once when its view loads: GET "/games/<game code>/roles/". The
// placeholder shows while loading; an answer whose "roles" is not a
// non-empty array leaves the rows as they were (nothing on the first load)
// and hides the placeholder all the same; a failure shows the placeholder's
// failed look, whose tap loads again. Main thread only; answers hold the page
// weakly.
class ZUNRoleListTableViewController : public ZUNUITableViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kTitle = "角色列表";
    static constexpr const char* kCellIdentifier = "ZUNRoleListTableViewCell";

    ZUNRoleListTableViewController(PassKey<ZUNRoleListTableViewController>, std::string gameCode);
    static std::shared_ptr<ZUNRoleListTableViewController> initWithGameCode(const std::string& gameCode);
    // Registers "ZUNRoleListTableViewController" (arguments {"game_code": text}).
    static void registerScreen();

    const std::string& gameCode() const { return gameCode_; }
    const std::vector<std::shared_ptr<ZUNSpecialAreaRoleModel>>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;
    void loadData();
    void loadingViewDidTap(ZUNLoadingView& view) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::string gameCode_;
    std::vector<std::shared_ptr<ZUNSpecialAreaRoleModel>> dataSource_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
