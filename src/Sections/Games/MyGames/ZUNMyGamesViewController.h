#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"

class NSNotification;
class ZUNSAGameModel;

// The player's own games: the zones the current-player manager keeps, one
// game row each (no button), following the manager's
// "ZUNCurrentPlayerManagerZonesRefreshNotification" so that every refresh of
// the zones, whoever started it, redraws the rows with an animation (games
// equal by code). It loads nothing itself.
//
// A swipe deletes a game: "删除中" while DELETE "/zones/<code>" and then the
// manager's refresh run; the row goes when the refreshed zones arrive. A
// refused delete or a failed refresh leaves editing and shows "删除失败".
// A tap opens the game page. While the list is empty the empty-games page
// ("ZUNMyGameEmptyViewController") lies over the screen and the table does
// not scroll; scrolling comes back once that page has left.
//
// Created by the entry router for "my_zone" (plain style). Main thread only;
// the request callbacks hold the screen until they have run.
class ZUNMyGamesViewController : public ZUNUITableViewController {
public:
    using Games = std::vector<std::shared_ptr<ZUNSAGameModel>>;

    static constexpr const char* kEmptyPageClass = "ZUNMyGameEmptyViewController";
    static constexpr const char* kDeletingStatus = "删除中";
    static constexpr const char* kDeleteFailedStatus = "删除失败";
    static constexpr const char* kDeleteButtonTitle = "删除";

    explicit ZUNMyGamesViewController(UITableViewStyle style = UITableViewStylePlain);
    ~ZUNMyGamesViewController() override;
    // Registers "ZUNMyGamesViewController" (arguments {"style": "plain" or
    // "grouped"}) with the screen registry. At start-up.
    static void registerScreen();

    const Games& dataSource() const { return dataSource_; }
    // The empty-games page while it lies over the screen.
    std::shared_ptr<UIViewController> emptyViewController() const { return emptyViewController_.lock(); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void receiveZonesRefreshNotification(const NSNotification& notification);
    void addEmptyViewController();

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
                                                                                 NSIndexPath indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }

private:
    void setupDataSource();
    void restoreScrollingWhenTheEmptyPageHasLeft();

    Games dataSource_;
    std::weak_ptr<UIViewController> emptyViewController_;
    bool emptyPageShown_ = false;
};
