#pragma once

#include <memory>
#include <optional>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableView.h"

class ZUNOtherHomepageGame;
class ZUNOtherHomepageHeaderView;
class ZUNOtherHomepageShowVennAndGamesLogic;

// One tab of a homepage (0 games, 1 photos, 2 posts) as the homepage screen
// hosts it: a table screen with the tab's own header on top, built
// from the homepage record the screen hands to every tab. The header is the
// list's sticky parallax header: the list's top inset is the full header
// height (the rows start under it), and the header stays at the top of the
// list's visible part, in front of the rows, as high as the rows' top edge
// is low but never below the minimum height (taller than full when pulled
// down). Scrolling turns the offset into the header's ratio (1 full height,
// 0 collapsed at the minimum header height, above 1 when pulled down).
//
// This class hosts the header; the tabs (ZUNOthersGameHomepageViewController,
// ZUNOthersPhotosHomepageViewController, ZUNOtherPostHomepageViewController)
// derive from it and fill the rows under the header. On its own it has none.
//
// Main thread only.
class ZUNOtherHomepageTabViewController : public ZUNUIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
public:
    static std::shared_ptr<ZUNOtherHomepageTabViewController> initWithData(long tabIndex,
                                                                           std::shared_ptr<ZUNOtherHomepageGame> data);
    explicit ZUNOtherHomepageTabViewController(PassKey<ZUNOtherHomepageTabViewController>)
        : ZUNOtherHomepageTabViewController() {}

    long tabIndex() const { return tabIndex_; }
    const std::shared_ptr<ZUNOtherHomepageGame>& data() const { return data_; }
    // The games tab's display rules, made anew for every record; none on the
    // other tabs.
    const std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic>& showLogic() const { return showLogic_; }
    const std::shared_ptr<ZUNOtherHomepageHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

    // A new record (a second answer): the header is filled again.
    virtual void refreshWithData(std::shared_ptr<ZUNOtherHomepageGame> data);
    // The full and the collapsed height of the header.
    CGFloat fullHeaderHeight() const;
    CGFloat minimumHeaderHeight() const;
    // The ratio for a content offset (-full height at rest).
    double ratioForOffset(CGFloat offsetY) const;

    void viewDidLoad() override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

protected:
    // For the subclasses, whose factories finish the set-up.
    ZUNOtherHomepageTabViewController();
    // False for a tab that scrolls its own list and places the header itself
    // (then no table is made).
    virtual bool hostsHeaderInTable() const { return true; }
    // Stores the record and builds the header of the tab's index.
    void setUpWithData(long tabIndex, std::shared_ptr<ZUNOtherHomepageGame> data);

private:
    void fillHeader();
    void placeHeader();
    void updateHeaderFrame();

    long tabIndex_ = 0;
    std::shared_ptr<ZUNOtherHomepageGame> data_;
    std::shared_ptr<ZUNOtherHomepageShowVennAndGamesLogic> showLogic_;
    std::shared_ptr<ZUNOtherHomepageHeaderView> headerView_;
    std::shared_ptr<UITableView> tableView_;
    std::optional<CGFloat> lastOffset_;
};
