#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"

class NSNotification;

// Everything the user bookmarked ("my_bookmark" entries), ten a page from
// GET "/bookmarks/?start=&span=" (answer key "items"), drawn by the article
// cells without the visited look. A swipe removes a bookmark: DELETE
// "/bookmarks/<type>/<target>" under "删除收藏", the row goes once the server
// agrees; a refusal, or an item without a type or a target, says "删除失败"
// and keeps the row.
//
// Bookmarks removed elsewhere ("ZUNBookmarkDidChangeNotification" with
// "ZUNBookmarkIdentify" and "ZUNBookmarkAction" 0) are remembered by their
// target and their rows leave, without animation, when the list shows again;
// bookmarking the item again before that forgets it. Any number of items can
// wait this way, each row found again by its target when the list shows.
//
// The empty list says "还没任何收藏哦" with the button "发现有趣内容", which
// opens the discovery tab (the root tab bar's second tab) and pops this stack
// to its root. Main thread; request callbacks hold the screen weakly.
class ZUNMyBookmarksViewController : public ZUNArticleListViewController {
public:
    static constexpr const char* kEmptyTitle = "还没任何收藏哦";
    static constexpr const char* kEmptyButtonTitle = "发现有趣内容";
    static constexpr const char* kDeletingMessage = "删除收藏";
    static constexpr const char* kDeleteFailedMessage = "删除失败";
    static constexpr const char* kDeleteButtonTitle = "删除";

    ZUNMyBookmarksViewController();
    ~ZUNMyBookmarksViewController() override;
    // Registers "ZUNMyBookmarksViewController" (no arguments).
    static void registerScreen();

    // The targets whose rows leave when the list shows again.
    const std::set<std::string>& targetsToBeDeleted() const { return targetsToBeDeleted_; }

    void registerBookmarksNotification();
    void bookmarksNotifcationAction(const NSNotification& notification);
    void markItemTarget(const std::string& target, bool remove);
    void deleteItemAtIndexPath(NSIndexPath indexPath);
    void resetLoadingViewForEmpty();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void queryDataWithStart(std::uint64_t start, std::uint64_t span) override;
    void loadingViewClickButton(ZUNLoadingView& loadingView, UIButton& button) override;

    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return true; }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, NSIndexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }

private:
    // Removes the rows of the remembered targets.
    void deleteMarkedItems();

    std::set<std::string> targetsToBeDeleted_;
};
