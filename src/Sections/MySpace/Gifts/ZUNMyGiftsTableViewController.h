#pragma once

#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

class ZUNHTTPInterfaceManager;
class ZUNMyGiftModel;

// The game gift packs the user received ("my_gift" entries), ten a page from
// GET "/gifts/mine/" (answer key "gifts"). The first page drives the loading
// view (loading with the table disabled, then the list, the default empty
// look or the failure look, whose tap asks again); later pages come from the
// infinite-scrolling footer (normal after a full page of 10, the end after a
// shorter one, failed with a retry of the same start). A row's button copies
// its code; a tap on the row opens the pack's detail page, the local template
// "gift_detail.html" set up with {"gift_id": the pack's id}.
// Nothing is cached: every screen starts from the first page. Main thread;
// request callbacks hold the screen weakly.
class ZUNMyGiftsTableViewController : public ZUNUITableViewController, public ZUNLoadingViewDelegate {
public:
    using Gifts = std::vector<std::shared_ptr<ZUNMyGiftModel>>;
    static constexpr long kPageSpan = 10;
    static constexpr CGFloat kRowHeight = 80;
    static constexpr const char* kDetailTitle = "礼包详情";
    static constexpr const char* kDetailTemplate = "gift_detail.html";

    ZUNMyGiftsTableViewController();
    // Registers "ZUNMyGiftsTableViewController" (no arguments).
    static void registerScreen();

    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const Gifts& gifts() const { return gifts_; }
    const std::shared_ptr<ZUNHTTPInterfaceManager>& manager() const { return manager_; }

    void loadData();
    void loadMoreData();
    void appendMoreGifts(const Gifts& gifts);

    void viewDidLoad() override;
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<ZUNLoadingView> loadingView_;
    Gifts gifts_;
    std::shared_ptr<ZUNHTTPInterfaceManager> manager_;
};
